// The real application against a bridge that misbehaves on the wire: every call must end with a message
// that says what happened, and the screen must work again afterwards (bars enabled, nothing lost).
#include "AppFixture.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "platform/net/HttpClient.h"
#include "support/Packing.h"
#include "support/ScriptedHttpServer.h"

#include <QJsonDocument>

namespace {

using Answer = ScriptedHttpServer::Answer;

const QString kMachineLogon = QStringLiteral("GetToken");
const QString kServicesLoad = QStringLiteral("GetServices");

// The saved bridge's time-out: a trickle ends once it has passed and a window of it was too slow.
constexpr double kTimeout = 1;

const QString kBack = QStringLiteral("Back to FileServer");

// What a failure after a call went out adds to its reason.
const QString kMayHaveRun = QStringLiteral(
    " The call had gone out, so the bridge may have carried the call out. Check before trying it "
    "again.");

const QString kTooSlow =
    QStringLiteral("The transfer with the server ran slower than 2048 bytes a second for 1 "
                   "second, so it was ended.") +
    kMayHaveRun;

// An error alert shows the error's whole description, its domain and code first, then its sentence.
bool tells(const QString& message, const QString& sentence) {
    return message.endsWith(QLatin1Char('"') + sentence + QLatin1Char('"'));
}

QString methodOf(const ScriptedHttpServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object().value("Method").toString();
}
QString typeOf(const ScriptedHttpServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object().value("Type").toString();
}

QByteArray servicesReply() {
    return R"({"Success":true,"Message":"","Tables":[{"Name":"Services","CurrentPage":1,"TotalPages":1,
        "Columns":[{"Name":"Name","Header":"Name","Order":1,"Hide":"N","Length":30},
                   {"Name":"Status","Header":"Status","Order":2,"Hide":"N","Length":10}],
        "Rows":[{"Order":0,"Columns":[{"Column":1,"Value":"Spooler"},{"Column":2,"Value":"Running"}]}]}]})";
}

// A services table of those names, each "Running"; the names are JSON text as the bridge writes it.
QByteArray servicesOf(const QList<QByteArray>& names) {
    QByteArray text =
        R"({"Success":true,"Message":"","Tables":[{"Name":"Services","CurrentPage":1,"TotalPages":1,
        "Columns":[{"Name":"Name","Header":"Name","Order":1,"Hide":"N","Length":30},
                   {"Name":"Status","Header":"Status","Order":2,"Hide":"N","Length":10}],"Rows":[)";
    for (qsizetype n = 0; n < names.size(); ++n) {
        if (n)
            text += ',';
        text += R"({"Order":)" + QByteArray::number(n) + R"(,"Columns":[{"Column":1,"Value":)" + names[n] +
                R"(},{"Column":2,"Value":"Running"}]})";
    }
    return text + "]}]}";
}

Answer trickled(const QByteArray& body) {
    Answer answer = Answer::json(body);
    answer.trickleMs = 200;
    return answer;
}

class HostileBridgeRoadTest : public AppFixture {
protected:
    void prepare() override {
        ASSERT_TRUE(hostile.start());
        ASSERT_TRUE(elsewhere.start());
        hostile.setScript([this](const ScriptedHttpServer::Request& request) {
            const QString method = methodOf(request);
            if (misbehaving && method == misbehavingMethod &&
                (misbehavingType.isEmpty() || typeOf(request) == misbehavingType))
                return *misbehaving;
            if (method == QStringLiteral("VersionCheck"))
                return Answer::json(R"({"Success":true,"Message":"","Rows":["1.6.0"]})");
            if (method == kMachineLogon && typeOf(request) == kAuthType)
                return Answer::json(R"({"Success":true,"Message":"","Rows":[")" + kSessionToken.toLatin1() +
                                    R"("]})");
            if (method == kMachineLogon)
                return Answer::json(R"({"Success":true,"Message":"","Rows":["token-42"]})");
            if (method == kServicesLoad)
                return Answer::json(servicesReply());
            return Answer::json(R"({"Success":true,"Message":"","Rows":[]})");
        });

        BridgePtr saved = Bridge::Add();
        saved->setServer(QStringLiteral("127.0.0.1"));
        saved->setPort(hostile.port());
        saved->setTimeout(kTimeout);
        saved->setSsl(false);
        saved->setUserid(QStringLiteral("admin"));
        saved->setPassword(md5(QStringLiteral("s3cret")));
        ASSERT_TRUE(saved->Save());
        saveMachine();
    }

    // type empty: any call of that method.
    void misbehaveOn(const QString& method, const Answer& answer, const QString& type = {}) {
        misbehavingMethod = method;
        misbehavingType = type;
        misbehaving = answer;
    }
    void behave() { misbehaving.reset(); }

    // Waits for the next alert and answers its message; empty when none came.
    QString nextAlert(int withinMs = kWait) {
        const int before = seenAlerts;
        if (!QTest::qWaitFor([&] { return alerts.count() > before; }, withinMs))
            return {};
        seenAlerts = alerts.count();
        const QString message = alerts.shown()[before].message;
        alerts.answer(before, 0);
        return message;
    }

    // The named button shows and can be pressed.
    bool usable(const QString& name) {
        return QTest::qWaitFor(
            [&] {
                QAccessibleInterface* button = AccessibleTree::find(window.get(), name, QAccessible::Button);
                return button && !button->state().disabled;
            },
            kWait);
    }

    void toServicesMenu() {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("FileServer")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString() << said();
    }

    // What the bridge was asked and the user was told, for a failure message.
    std::string said() const {
        QStringList lines;
        for (const ScriptedHttpServer::Request& request : hostile.requests())
            lines << QString::fromUtf8(request.body.left(300));
        for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
            lines << shown.message;
        return "\n" + lines.join("\n").toStdString();
    }

    bool servicesShown() {
        return QTest::qWaitFor(
            [&] {
                return AccessibleTree::findSaying(window.get(), QStringLiteral("Spooler"),
                                                  QAccessible::ListItem) != nullptr;
            },
            kWait);
    }

    // Opens Services while the bridge misbehaves on its load; answers the message the user got. The
    // screen must come back: Back usable, and the list loads once the bridge behaves.
    QString loadServicesAgainst(const Answer& answer, const QString& picture) {
        misbehaveOn(kServicesLoad, answer);
        open(QStringLiteral("Services"));
        const QString message = nextAlert();
        EXPECT_FALSE(message.isEmpty()) << picture.toStdString() << ": no message";
        if (!picture.isEmpty())
            shoot(QStringLiteral("hostile"), picture);
        EXPECT_TRUE(usable(kBack)) << picture.toStdString();
        behave();
        return message;
    }

    ScriptedHttpServer hostile;
    ScriptedHttpServer elsewhere;
    QString misbehavingMethod;
    QString misbehavingType;
    std::optional<Answer> misbehaving;
    int seenAlerts = 0;
};

TEST_P(HostileBridgeRoadTest, aTricklingLogOnEndsBelowTheMinimumRateAndTheListWorksAgain) {
    misbehaveOn(QStringLiteral("VersionCheck"),
                trickled(R"({"Success":true,"Message":"","Rows":["1.6.0"]})"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    open(QStringLiteral("127.0.0.1"));

    const QString message = nextAlert(int(kTimeout * 3000) + kWait);
    EXPECT_TRUE(tells(message, kTooSlow)) << message.toStdString();
    shoot(QStringLiteral("hostile"), QStringLiteral("logon-trickle"));
    EXPECT_EQ(topTitle(), QStringLiteral("Bridges"));
    EXPECT_TRUE(usable(QStringLiteral("Add")));

    behave();
    open(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
}

TEST_P(HostileBridgeRoadTest, aTricklingListLoadEndsBelowTheMinimumRateAndBackWorks) {
    ASSERT_NO_FATAL_FAILURE(toServicesMenu());
    const QString message = loadServicesAgainst(trickled(servicesReply()), QStringLiteral("list-trickle"));
    EXPECT_TRUE(tells(message, kTooSlow)) << message.toStdString();
}

// Log-on and list load alike: the user is told where the redirect pointed, and nothing goes there.
TEST_P(HostileBridgeRoadTest, aRedirectIsNotFollowedOnLogOnOrListLoad) {
    const QString message =
        QStringLiteral(
            "The bridge answered with a redirect to %1; calls go only to the bridge's own address.")
            .arg(elsewhere.url().toString());
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        misbehaveOn(kMachineLogon, Answer::redirect(status, elsewhere.url().toEncoded()), kAuthType);
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        open(QStringLiteral("127.0.0.1"));
        const QString told = nextAlert();
        EXPECT_TRUE(tells(told, message)) << told.toStdString();
        EXPECT_EQ(topTitle(), QStringLiteral("Bridges"));
        EXPECT_TRUE(usable(QStringLiteral("Add")));
    }
    behave();
    ASSERT_NO_FATAL_FAILURE(toServicesMenu());
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        const QString told = loadServicesAgainst(Answer::redirect(status, elsewhere.url().toEncoded()),
                                                 status == 307 ? QStringLiteral("list-redirect") : QString());
        EXPECT_TRUE(tells(told, message)) << told.toStdString();
        if (topTitle() == QStringLiteral("Services"))
            press(kBack);
        ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString() << said();
    }

    EXPECT_EQ(elsewhere.connections(), 0);
    EXPECT_EQ(elsewhere.bytesReceived(), 0);
}

// Replies a broken bridge sends: each is told in words, and the list loads once the bridge behaves.
TEST_P(HostileBridgeRoadTest, aBrokenListReplyIsToldAndTheScreenWorksAgain) {
    Answer html;
    html.status = 500;
    html.headers.emplaceBack("Content-Type", "text/html");
    html.body = "<html><body><h1>Internal Server Error</h1></body></html>";
    const QByteArray bomb = Packing::pack(QByteArray(64 * 1024 * 1024, ' '));
    struct Case {
        const char* name;
        Answer answer;
        QString expected; // empty: any message with words after its last colon
    };
    const Case cases[] = {
        {"html-500", html, QStringLiteral("The server answered with HTTP status 500.") + kMayHaveRun},
        {"bad-gzip", Answer::json(servicesReply(), "gzip"),
         QStringLiteral("The server's reply could not be decompressed: incorrect header check.") +
             kMayHaveRun},
        {"gzip-bomb", Answer::json(bomb, "gzip"), {}},
        {"array", Answer::json("[1,2,3]"), {}},
        {"string", Answer::json(R"("hello")"),
         QStringLiteral("The server's reply could not be read: The reply is not a JSON object.") +
             kMayHaveRun},
        {"rows-not-a-list",
         Answer::json(R"({"Success":true,"Message":"","Tables":[{"Name":"S","Columns":[],"Rows":"x"}]})"),
         {}},
        {"tables-with-null", Answer::json(R"({"Success":true,"Message":"","Tables":[null]})"), {}},
    };
    ASSERT_NO_FATAL_FAILURE(toServicesMenu());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = loadServicesAgainst(c.answer, QStringLiteral("list-") + c.name);
        if (!c.expected.isEmpty())
            EXPECT_TRUE(tells(message, c.expected)) << message.toStdString();
        else
            EXPECT_FALSE(message.endsWith(QStringLiteral(":\"")) || message.endsWith(QStringLiteral(":.\"")))
                << message.toStdString();
        if (topTitle() == QStringLiteral("Services"))
            press(kBack);
        ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString() << said();
    }

    open(QStringLiteral("Services"));
    EXPECT_TRUE(servicesShown());
}

// A single reply of the wrong shape on a machine's log-on: told, and the saved machines still open.
TEST_P(HostileBridgeRoadTest, aMachineLogOnReplyOfTheWrongShapeIsToldAndTheListWorksAgain) {
    const QString windowsLogon = QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
    const struct {
        const char* name;
        QByteArray reply;
    } cases[] = {
        {"array", "[1,2,3]"},
        {"string", R"("token")"},
        {"rows-not-a-list", R"({"Success":true,"Message":"","Rows":"x"})"},
        {"rows-empty", R"({"Success":true,"Message":"","Rows":[]})"},
        {"rows-null", R"({"Success":true,"Message":"","Rows":[null]})"},
    };
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    open(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        misbehaveOn(kMachineLogon, Answer::json(c.reply), windowsLogon);
        open(QStringLiteral("FileServer"));
        EXPECT_FALSE(nextAlert().isEmpty());
        EXPECT_NE(BridgeCaller::AppToken(), QStringLiteral("x"));
        if (topTitle() == QStringLiteral("FileServer"))
            press(QStringLiteral("Back to Windows"));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString() << said();
        EXPECT_TRUE(usable(QStringLiteral("Add")));
    }
    behave();
    open(QStringLiteral("FileServer"));
    EXPECT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();
}

// What a bridge may put in a cell: each row shows, and is heard with the columns after the odd value.
TEST_P(HostileBridgeRoadTest, oddValuesInACellShowAndAreHeard) {
    const QByteArray huge = '"' + QByteArray(50 * 1024 * 1024, 'w') + '"';
    struct Case {
        const char* name;
        QByteArray value; // as written in the reply
        QString heard;    // the start of the row's spoken name
    };
    const Case cases[] = {
        {"nul", R"("a\u0000b")", QStringLiteral("a\u2400b")},
        {"beyond-a-double", "1e400", QStringLiteral("1e400")},
        {"below-a-double", "-1e-400", QStringLiteral("-1e-400")},
        {"long-integer", "123456789012345678901234567890", QStringLiteral("123456789012345678901234567890")},
        {"negative-zero", "-0", QStringLiteral("-0")},
        {"fifty-megabytes", huge, QString(4096, QLatin1Char('w')) + QStringLiteral("\u2026")},
    };
    ASSERT_NO_FATAL_FAILURE(toServicesMenu());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        misbehaveOn(kServicesLoad, Answer::json(servicesOf({c.value})));
        open(QStringLiteral("Services"));
        QAccessibleInterface* row = waitSaying(QStringLiteral("Running"), QAccessible::ListItem);
        ASSERT_NE(row, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").left(400).toStdString();
        const QString name = row->text(QAccessible::Name);
        EXPECT_TRUE(name.startsWith(c.heard)) << name.left(200).toStdString();
        EXPECT_FALSE(name.contains(QChar(0)));
        EXPECT_LT(name.size(), 4200);
        EXPECT_EQ(alerts.count(), seenAlerts);
        if (c.value.size() < 100)
            shoot(QStringLiteral("hostile"), QStringLiteral("cell-") + c.name);
        press(kBack);
        ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString() << said();
    }
}

// A million rows, about a hundred megabytes. The saved time-out is an ordinary one here: how fast the reply
// comes on a loaded machine is no part of what this shows (the platform's tests show a large fast reply is
// not cut by the limits).
TEST_P(HostileBridgeRoadTest, aMillionRowsShow) {
    for (const BridgePtr& bridge : Bridge::GetBridges()) {
        bridge->setTimeout(TransferLimits::DefaultTimeoutSeconds);
        ASSERT_TRUE(bridge->Save());
    }
    QList<QByteArray> names;
    constexpr int kRows = 1000000;
    names.reserve(kRows);
    for (int n = 0; n < kRows; ++n)
        names.append('"' + QByteArray("service number ") + QByteArray::number(n) + '"');
    misbehaveOn(kServicesLoad, Answer::json(servicesOf(names)));
    names.clear();
    ASSERT_NO_FATAL_FAILURE(toServicesMenu());
    open(QStringLiteral("Services"));
    // Reading and laying out a million rows takes its time on a loaded machine.
    ASSERT_NE(AccessibleTree::waitForSaying(window.get(), QStringLiteral("service number 0"),
                                            QAccessible::ListItem, 6 * kWait),
              nullptr);
    auto* grid = qobject_cast<CollectionViewController*>(window->navigationController()->topViewController());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->collectionView()->numberOfItems(), kRows);
    EXPECT_EQ(alerts.count(), seenAlerts);
    EXPECT_TRUE(usable(kBack));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, HostileBridgeRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
