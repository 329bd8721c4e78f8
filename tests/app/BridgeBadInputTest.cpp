// What a person can get wrong on the first screens of the real application: the bridge form's fields,
// a bridge that is down or answers nonsense. Each mistake gets a clear message and loses nothing.
#include "AppFixture.h"

#include <QTcpServer>

namespace {

// Drives the bridges list and the bridge form through the accessibility tree, as a person would,
// and judges the outcome by the alerts the fixture records. The helpers find a control by its
// spoken name, wait for it, then type or press. Alerts pile up over a test, so each step that
// expects one notes the count first and waits for it to grow before reading the newest message.
// Bridges needed in the list are saved straight to the store and appear there through Refresh.
class BridgeBadInputTest : public AppFixture {
protected:
    // The texts of every alert shown so far, newest last.
    QStringList messages() const {
        QStringList texts;
        for (const RecordingAlertPresenter::Shown& shown : alerts.shown())
            texts.append(shown.message);
        return texts;
    }

    // Types the fields given (the others keep what the form shows) and presses Save.
    void fillAndSave(const QList<std::pair<QString, QString>>& fields) {
        // An ASSERT in here ends only this helper, not the calling test, so the caller still has
        // to check for the effect of the save. Pressing Save does not wait for an outcome either.
        for (const auto& [name, text] : fields) {
            QAccessibleInterface* field = waitFor(name, QAccessible::EditableText);
            ASSERT_NE(field, nullptr) << name.toStdString();
            ASSERT_TRUE(AccessibleTree::typeInto(field, text)) << name.toStdString();
        }
        QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::Button);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(AccessibleTree::press(save));
    }

    QString fieldText(const QString& name) {
        QAccessibleInterface* field = waitFor(name, QAccessible::EditableText);
        // The placeholder keeps a missing field apart from an empty one: in the case that types an
        // empty User, a closed form would otherwise pass as the expected empty text.
        return field ? field->text(QAccessible::Value) : QStringLiteral("<no field>");
    }

    void openAddForm() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bridges"); }, kWait));
        QAccessibleInterface* add = waitFor(QStringLiteral("Add"), QAccessible::Button);
        ASSERT_NE(add, nullptr);
        ASSERT_TRUE(AccessibleTree::press(add));
        ASSERT_NE(waitFor(QStringLiteral("Bridge Server"), QAccessible::EditableText), nullptr);
    }

    // Skips the form and its checks. The password goes in as its md5, and the list has to be
    // refreshed before the new bridge can be used from it.
    void saveBridge(const QString& host, qint64 port) {
        BridgePtr saved = Bridge::Add();
        saved->setServer(host);
        saved->setPort(port);
        saved->setTimeout(5);
        saved->setUserid(QStringLiteral("admin"));
        saved->setPassword(md5(QStringLiteral("s3cret")));
        ASSERT_TRUE(saved->Save());
    }
};

TEST_P(BridgeBadInputTest, eachWrongFieldIsNamedAndTheFormKeepsWhatWasTyped) {
    struct Case {
        const char* field;
        const char* typed;
        const char* message;
    };
    // 70000 is a number but above the highest port, 65535; the twenty nines do not fit in 64 bits
    // either. Three spaces must count as no server at all.
    const QList<Case> cases{
        {"Bridge Server", "", "Bridge Server is invalid."},
        {"Port", "abc", "Port is invalid."},
        {"Port", "70000", "Port is invalid."},
        {"Port", "99999999999999999999", "Port is invalid."},
        {"Timeout", "abc", "Timeout invalid."},
        {"User", "", "User is invalid."},
        {"Password", "", "Password is invalid."},
        {"Bridge Server", "   ", "Bridge Server is invalid."},
    };
    // Opened once for all cases: every save is expected to fail, so the form should stay open from
    // one case to the next.
    openAddForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = '" + c.typed + "'");
        // All five fields are typed anew in each case, which wipes out the wrong value of the case
        // before. User must stay at index 3, where the last check looks for it.
        QList<std::pair<QString, QString>> fields{
            {QStringLiteral("Bridge Server"), QStringLiteral("10.1.2.3")},
            {QStringLiteral("Port"), QStringLiteral("8080")},
            {QStringLiteral("Timeout"), QStringLiteral("10")},
            {QStringLiteral("User"), QStringLiteral("admin")},
            {QStringLiteral("Password"), QStringLiteral("s3cret")}};
        // Bound by reference, so the wrong text lands in the list itself. For Port = 'abc' the
        // other four keep their valid values, and only Port can cause the message.
        for (auto& [name, text] : fields)
            if (name == QLatin1String(c.field))
                text = QString::fromLatin1(c.typed);
        const qsizetype before = alerts.shown().size();
        fillAndSave(fields);
        if (!QTest::qWaitFor([&] { return alerts.shown().size() > before; }, kWait)) {
            ADD_FAILURE() << "saved without a word";
            // ADD_FAILURE does not stop the test, and without a new alert the newest message would
            // belong to an earlier case or not exist.
            return;
        }
        EXPECT_EQ(messages().last(), QString::fromLatin1(c.message));
        // The form is still open with what was typed.
        EXPECT_EQ(fieldText(QStringLiteral("User")), fields[3].second);
    }
}

// A bridge that refuses the connection, and one that answers with something that is no bridge reply.
TEST_P(BridgeBadInputTest, aBridgeThatIsDownOrAnswersNonsenseIsReportedAndTheListStays) {
    // Listening without a port number lets the system pick a free one; once closed, nothing
    // listens there and a connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refusing = closed.serverPort();
    closed.close();

    QTcpServer nonsense;
    ASSERT_TRUE(nonsense.listen(QHostAddress::LocalHost));
    QObject::connect(&nonsense, &QTcpServer::newConnection, &nonsense, [&] {
        while (QTcpSocket* socket = nonsense.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // The reply is sound HTTP with status 200, and its length matches the 9 characters
                // of the body, so the failure comes from reading the JSON and not from the
                // transfer.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 9\r\n"
                              "Connection: close\r\n\r\n<garbage>");
                socket->disconnectFromHost();
            });
        }
    });

    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bridges"); }, kWait));
    struct Case {
        QString host;
        qint64 port;
        const char* says;
    };
    // Both servers are on this machine, but logOnTo is given only a host, so the two bridges need
    // different names for it.
    for (const auto& [host, port, says] :
         {Case{QStringLiteral("localhost"), refusing, "refused the connection"},
          Case{QStringLiteral("127.0.0.1"), nonsense.serverPort(), "not valid JSON"}}) {
        SCOPED_TRACE(host.toStdString());
        saveBridge(host, port);
        QAccessibleInterface* refresh = waitFor(QStringLiteral("Refresh"), QAccessible::Button);
        ASSERT_NE(refresh, nullptr);
        ASSERT_TRUE(AccessibleTree::press(refresh));
        // Counted after Refresh is pressed and just before the log-on, so that alerts already
        // shown do not end the wait.
        const qsizetype before = alerts.shown().size();
        logOnTo(host);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.shown().size() > before; }, kWait));
        EXPECT_TRUE(messages().last().contains(QLatin1String(says))) << messages().last().toStdString();
        EXPECT_EQ(topTitle(), QStringLiteral("Bridges"));
        // The failed log-on must leave no token behind.
        EXPECT_TRUE(BridgeCaller::Token().isEmpty());
    }
}

// The search field takes any text: case and accents are ignored, and signs are only signs.
TEST_P(BridgeBadInputTest, searchIgnoresCaseAndAccentsAndTakesOddCharactersLiterally) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bridges"); }, kWait));
    const QStringList hosts{QStringLiteral("bridge.example.com"), QStringLiteral("Zürich-01"),
                            QStringLiteral("10.0.0.17")};
    for (const QString& host : hosts)
        saveBridge(host, 8080);
    QAccessibleInterface* refresh = waitFor(QStringLiteral("Refresh"), QAccessible::Button);
    ASSERT_NE(refresh, nullptr);
    ASSERT_TRUE(AccessibleTree::press(refresh));
    QAccessibleInterface* search = waitFor(QStringLiteral("Search"), QAccessible::EditableText);
    ASSERT_NE(search, nullptr);

    // The signs would match more if read as patterns: as a regular expression "." would fit all
    // three hosts, but only two contain a dot, and "\d" would find the digits in "Zürich-01". The
    // empty text comes last and must bring the whole list back.
    const QList<std::pair<QString, QStringList>> cases{
        {QStringLiteral("BRIDGÉ"), {hosts[0]}},
        {QStringLiteral("zurich"), {hosts[1]}},
        {QStringLiteral("ZÜR"), {hosts[1]}},
        {QStringLiteral("."), {hosts[0], hosts[2]}},
        {QStringLiteral("(*"), {}},
        {QStringLiteral("\\d"), {}},
        {QStringLiteral("%"), {}},
        {QStringLiteral("[a-z]"), {}},
        {QString(), hosts},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(AccessibleTree::typeInto(search, text));
        // Polls until the list as a whole is right, since it may take a moment to follow the
        // typing.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Checks both ways: for "zurich" the second host must be listed and the other two
                // must be gone.
                for (const QString& host : hosts)
                    if ((AccessibleTree::findSaying(window.get(), host, QAccessible::ListItem) != nullptr) !=
                        expected.contains(host))
                        return false;
                return true;
            },
            kWait))
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    }
}

// Runs each test above twice, once at tablet size and once at phone size.
INSTANTIATE_TEST_SUITE_P(BothIdioms, BridgeBadInputTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
