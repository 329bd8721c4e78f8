// The TFS road in the real application against a bridge on loopback that answers from the TFS fixtures:
// bridge log-on, the home screen's TFS tile, a saved connection's log-on, collection, project and source
// control down to a file, which is checked out, edited and checked in with a comment; then a new work
// item.
#include "AppFixture.h"
#include "core/helpers/DeviceHelper.h"
#include "framework/factory/ScreenFactory.h"

#include "shell/popover/TrevaneTouchView.h"
#include "support/ReviewPictures.h"

#include <QPlainTextEdit>

namespace {

const QString kConnectionType = QStringLiteral("Quorral.Bridge.TFS.Connection, Quorral.Bridge.TFS");

class TFSRoadTest : public AppFixture {
protected:
    void prepare() override {
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        // The TFS server knows one password; the first row of the reply is the connection token.
        bridge.setHandler(kConnectionType, QStringLiteral("GetToken"), [](const QJsonObject& body) {
            const QJsonArray p = body[QStringLiteral("Parameters")].toArray();
            if (p.size() == 4 &&
                CryptoHelper::decrypt(p[2].toString(), kSessionToken.left(16)) == QStringLiteral("Pa55word"))
                return QJsonObject{
                    {"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"tfs-connection-token"}}};
            return QJsonObject{{"Success", false}, {"Message", "Log-on failed."}};
        });
        saveLoopbackBridge();
        ServerPtr connection = Server::Add();
        connection->setType(7);
        connection->setName(QStringLiteral("Phoenix TFS"));
        connection->setServer(QStringLiteral("https://tfs.corp/tfs"));
        connection->setUser(QStringLiteral("dev"));
        connection->setPassword(CryptoHelper::encrypt(QStringLiteral("Pa55word")));
        ASSERT_TRUE(connection->Save());
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting({});
    }

    void screenshot(const QString& what) { namedPicture(QStringLiteral("tfs-") + what); }

    // Opens the form's long-text row, types the text over what it holds and goes back to the form.
    void writeLong(const QString& row, const QString& text) {
        QAccessibleInterface* opened = waitFor(row, QAccessible::ListItem);
        ASSERT_NE(opened, nullptr) << row.toStdString();
        ASSERT_TRUE(AccessibleTree::press(opened));
        QAccessibleInterface* editor = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                editor = AccessibleTree::find(window.get(), row, QAccessible::EditableText);
                return editor && qobject_cast<QPlainTextEdit*>(editor->object());
            },
            kWait))
            << AccessibleTree::names(window.get(), QAccessible::EditableText).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::typeInto(editor, text));
        // No code: Tab moves on and types nothing, and the text needs no announced way out.
        auto* view = qobject_cast<QPlainTextEdit*>(editor->object());
        view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view, Qt::Key_Tab);
        EXPECT_EQ(view->toPlainText(), text);
        EXPECT_TRUE(editor->text(QAccessible::Description).isEmpty());
        // Pushed on a phone, it goes back; in a tablet's popover, a tap beside it closes it.
        if (QAccessibleInterface* back = AccessibleTree::find(
                window.get(), QStringLiteral("Back to Add WorkItem"), QAccessible::Button)) {
            ASSERT_TRUE(AccessibleTree::press(back));
        } else {
            const QPoint beside(4, window->height() / 2);
            QWidget* hit = window->childAt(beside);
            while (hit && !qobject_cast<TrevaneTouchView*>(hit))
                hit = hit->parentWidget();
            ASSERT_NE(hit, nullptr);
            QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window.get(), beside));
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* shown =
                    AccessibleTree::find(window.get(), row, QAccessible::EditableText);
                return shown && !qobject_cast<QPlainTextEdit*>(shown->object());
            },
            kWait));
    }

    // Opens the form's pick list and chooses the entry; the form is back once the list has gone.
    void pick(const QString& row, const QString& entry) {
        QAccessibleInterface* opened = waitFor(row, QAccessible::ListItem);
        ASSERT_NE(opened, nullptr) << row.toStdString();
        ASSERT_TRUE(AccessibleTree::press(opened));
        QAccessibleInterface* choice = waitFor(entry, QAccessible::ListItem);
        ASSERT_NE(choice, nullptr)
            << entry.toStdString() << " among "
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(choice));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !AccessibleTree::find(window.get(), entry, QAccessible::ListItem); }, kWait));
        ASSERT_NE(waitFor(QStringLiteral("Save"), QAccessible::Button), nullptr);
    }

    // Presses the toolbar button once no call is out, answers its question with OK and waits for the
    // outcome's alert.
    void pressAndConfirm(const QString& button, const QString& outcome) {
        QAccessibleInterface* pressed = waitFor(button, QAccessible::Button);
        ASSERT_NE(pressed, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed->state().disabled; }, kWait));
        const int before = alerts.count();
        ASSERT_TRUE(AccessibleTree::press(pressed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == before + 1; }, kWait));
        ASSERT_TRUE(alerts.answer(before, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == before + 2; }, kWait));
        EXPECT_EQ(alerts.shown()[before + 1].message, outcome);
    }

    // Fills the open connection form and saves it; returns once the form has gone and the list shows it.
    void fillAndSave(const QString& name, const QString& password) {
        for (const auto& [field, text] : {std::pair{QStringLiteral("Name"), name},
                                          {QStringLiteral("TFS Url"), QStringLiteral("https://tfs.corp/tfs")},
                                          {QStringLiteral("User"), QStringLiteral("dev")},
                                          {QStringLiteral("Password"), password}}) {
            QAccessibleInterface* edit = waitFor(field, QAccessible::EditableText);
            ASSERT_NE(edit, nullptr)
                << field.toStdString() << " among "
                << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
            ASSERT_TRUE(AccessibleTree::typeInto(edit, text)) << field.toStdString();
        }
        press(QStringLiteral("Save"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return AccessibleTree::findSaying(window.get(), name, QAccessible::ListItem) &&
                       !AccessibleTree::find(window.get(), QStringLiteral("Password"),
                                             QAccessible::EditableText);
            },
            kWait))
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    }

    // Goes back screen by screen with the navigation bar's back button.
    void goBackTo(const QString& title) {
        while (topTitle() != title) {
            QString name;
            for (const QString& shown : AccessibleTree::names(window.get(), QAccessible::Button))
                if (shown.startsWith(QStringLiteral("Back to ")))
                    name = shown;
            ASSERT_FALSE(name.isEmpty()) << topTitle().toStdString();
            QAccessibleInterface* back = waitFor(name, QAccessible::Button);
            ASSERT_NE(back, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !back->state().disabled; }, kWait));
            const QString before = topTitle();
            ASSERT_TRUE(AccessibleTree::press(back));
            ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() != before; }, kWait));
        }
    }
};

TEST_P(TFSRoadTest, walksToAFileChecksItOutEditsChecksItInThenAddsAWorkItem) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("TFS")));

    open(QStringLiteral("Phoenix TFS"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Phoenix TFS"))) << topTitle().toStdString();
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("tfs-connection-token"));
    open(QStringLiteral("DefaultCollection"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("DefaultCollection"))) << topTitle().toStdString();
    open(QStringLiteral("Projects"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Projects"))) << topTitle().toStdString();
    open(QStringLiteral("Phoenix"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Phoenix"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("SourceControl"), QAccessible::ListItem), nullptr);
    screenshot(QStringLiteral("project-menu"));

    open(QStringLiteral("SourceControl"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("SourceControl"))) << topTitle().toStdString();
    open(QStringLiteral("src"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("src"))) << topTitle().toStdString();
    open(QStringLiteral("Program.cs"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Program.cs"))) << topTitle().toStdString();
    QAccessibleInterface* source = waitFor(QStringLiteral("Source"), QAccessible::EditableText);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->text(QAccessible::Value).contains("Phoenix"); }, kWait));

    // Read-only, Tab moves past the text and assistive tools cannot write into it; checked out, the code
    // takes Tab, and Escape is its way out.
    EXPECT_TRUE(source->text(QAccessible::Description).isEmpty());
    EXPECT_TRUE(AccessibleTree::refusesText(source));
    pressAndConfirm(QStringLiteral("Check Out"), QStringLiteral("File checked out successfully."));
    EXPECT_TRUE(source->state().editable);
    EXPECT_TRUE(source->text(QAccessible::Description).contains(QStringLiteral("Escape")))
        << source->text(QAccessible::Description).toStdString();
    ASSERT_TRUE(AccessibleTree::typeInto(source, QStringLiteral("class Program { }")));
    QAccessibleInterface* comment = waitFor(QStringLiteral("Comment"), QAccessible::EditableText);
    ASSERT_NE(comment, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(comment, QStringLiteral("Shorter program")));
    // The keyboard's bar comes up under the comment, never over it.
    QAccessibleInterface* done = waitFor(QStringLiteral("Done"), QAccessible::Button);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return comment->rect().bottom() < done->rect().top(); }, kWait))
        << comment->rect().bottom() << " " << done->rect().top();
    screenshot(QStringLiteral("checked-out-viewer"));
    pressAndConfirm(QStringLiteral("Check In"), QStringLiteral("File checked in successfully."));
    EXPECT_EQ(lastParametersOf(QStringLiteral("CheckIn")),
              (QJsonArray{"tfs-connection-token", "c-1", DeviceHelper::deviceName(),
                          "$/Phoenix/src/Program.cs", "class Program { }", "Shorter program"}));

    goBackTo(QStringLiteral("Phoenix"));
    open(QStringLiteral("WorkItems"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("WorkItems"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Cart loses items"), QAccessible::ListItem), nullptr);
    QAccessibleInterface* add = waitFor(QStringLiteral("Add"), QAccessible::Button);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !add->state().disabled; }, kWait));
    ASSERT_TRUE(AccessibleTree::press(add));
    QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_NE(save, nullptr)
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    screenshot(QStringLiteral("work-item-form"));

    pick(QStringLiteral("Type"), QStringLiteral("Bug"));
    writeLong(QStringLiteral("Title"), QStringLiteral("Coupon field missing"));
    writeLong(QStringLiteral("Detail"), QStringLiteral("The cart has no coupon field"));
    pick(QStringLiteral("State"), QStringLiteral("Active"));
    pick(QStringLiteral("Reason"), QStringLiteral("Fixed"));
    pick(QStringLiteral("Assigned to"), QStringLiteral("bob"));
    screenshot(QStringLiteral("work-item-form-filled"));
    ASSERT_TRUE(AccessibleTree::press(waitFor(QStringLiteral("Save"), QAccessible::Button)));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !alerts.shown().isEmpty() && alerts.shown().last().message == "Work item 101 created.";
        },
        kWait))
        << (alerts.shown().isEmpty() ? std::string() : alerts.shown().last().message.toStdString());
    const QJsonArray created = lastParametersOf(QStringLiteral("CreateWorkItem"));
    ASSERT_EQ(created.size(), 3);
    EXPECT_EQ(created[1].toString(), QStringLiteral("c-1"));
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(created[2].toObject()).toJson(QJsonDocument::Compact)),
              QString::fromUtf8(QJsonDocument(QJsonObject{{"Type", "Bug"},
                                                          {"Title", "Coupon field missing"},
                                                          {"Description", "The cart has no coupon field"},
                                                          {"AreaPath", "Phoenix"},
                                                          {"IterationPath", "Phoenix"},
                                                          {"State", "Active"},
                                                          {"Reason", "Fixed"},
                                                          {"AssignedTo", "bob"},
                                                          {"Project", "Phoenix"}})
                                    .toJson(QJsonDocument::Compact)));
    EXPECT_TRUE(waitForTitle(QStringLiteral("WorkItems")));
}

// A refused log-on, its alert answered at once while the list that was just saved to is still settling:
// the list stays usable and the next log-on goes through.
TEST_P(TFSRoadTest, aRefusedLogOnAnsweredWhileTheListLoadsLeavesTheListUsable) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("TFS")));

    press(QStringLiteral("Add"));
    press(QStringLiteral("Save"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message,
              QStringLiteral(
                  "Name is invalid.\r\nTFS Url is invalid.\r\nUser is invalid.\r\nPassword is invalid."));
    ASSERT_TRUE(alerts.answer(0, 0));
    // The refused form is still open and takes the good connection.
    ASSERT_NO_FATAL_FAILURE(fillAndSave(QStringLiteral("Build TFS"), QStringLiteral("Pa55word")));
    press(QStringLiteral("Add"));
    ASSERT_NO_FATAL_FAILURE(fillAndSave(QStringLiteral("Locked TFS"), QStringLiteral("wrong")));

    open(QStringLiteral("Locked TFS"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 2; }, kWait));
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("Log-on failed."));
    ASSERT_TRUE(alerts.answer(1, 0));
    EXPECT_EQ(topTitle(), QStringLiteral("TFS"));
    EXPECT_TRUE(BridgeCaller::AppToken().isEmpty());

    open(QStringLiteral("Build TFS"));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Build TFS"))) << topTitle().toStdString();
    EXPECT_EQ(BridgeCaller::AppToken(), QStringLiteral("tfs-connection-token"));
    EXPECT_EQ(alerts.count(), 2);
    EXPECT_EQ(requestsOf(QStringLiteral("GetToken")), 3) << "the bridge log-on and the two connections'";
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, TFSRoadTest, ::testing::Values(AppFixture::kTablet, AppFixture::kPhone),
                         AppFixture::idiomName);

} // namespace
