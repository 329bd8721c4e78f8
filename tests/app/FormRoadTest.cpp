// Roads through the saved-connection forms in the real application against a bridge on loopback, from
// the home screen that lists every module: a MySQL connection filled in through the accessibility
// interface (as assistive tools and voice input fill a field), a TFS connection whose form lives through
// the window crossing between phone and tablet width, and a pushed form left with Escape.
#include "DatabaseRoadFixture.h"
#include "core/helpers/DeviceHelper.h"

#include <QApplication>

namespace {

const QString kFormRoadMySqlToken = QStringLiteral("mysql-connection-9");

// Sets the field's whole text as a screen reader's or a voice tool's "set text contents" does.
void setWholeTextOf(QAccessibleInterface* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    QAccessibleEditableTextInterface* editable = field->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(0, field->textInterface()->characterCount(), text);
}

class FormRoadTest : public DatabaseRoadFixture {
protected:
    void prepareModule() override {
        bridge.addReply(QStringLiteral("Quorral.Bridge.MySql.Connection, Quorral.Bridge.MySql"),
                        QStringLiteral("GetToken"), rowsReply({kFormRoadMySqlToken}));
    }

    // The module's saved connections of that name as on disk; only while no form is open, as reading
    // them rolls back what is unsaved.
    static QList<ServerPtr> savedNamed(qint64 type, const QString& name) {
        QList<ServerPtr> found;
        for (const ServerPtr& server : Server::GetServer(type))
            if (server->name() == name)
                found << server;
        return found;
    }

    QAccessibleInterface* field(const QString& name) {
        QAccessibleInterface* found = waitFor(name, QAccessible::EditableText);
        EXPECT_NE(found, nullptr)
            << name.toStdString() << " among "
            << AccessibleTree::names(window.get(), QAccessible::EditableText).join(" | ").toStdString();
        return found;
    }

    // The form on top of the stack (a phone's way) or in a popover (a tablet's).
    bool formPushed(const QString& title) const { return topTitle() == title; }
};

// Text set through the accessibility interface is what the form saves, checks included: an emptied
// Charset is refused as one emptied by keys is, and the charset set instead is the one the log-on sends.
TEST_P(FormRoadTest, aConnectionFilledThroughTheAccessibilityInterfaceSavesWhatWasSet) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("MySql")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    for (const auto& [name, text] : {std::pair{"Name", "Bad MySQL"}, std::pair{"Server", "mysql-lab-02"},
                                     std::pair{"User", "root"}, std::pair{"Password", "Pa55word"}}) {
        QAccessibleInterface* shown = field(QString::fromLatin1(name));
        ASSERT_NE(shown, nullptr);
        shown->setText(QAccessible::Value, QString::fromLatin1(text));
        // A password field reads out masked.
        if (QString::fromLatin1(name) != QStringLiteral("Password")) {
            EXPECT_EQ(shown->text(QAccessible::Value), QString::fromLatin1(text)) << name;
        }
    }
    QAccessibleInterface* charset = field(QStringLiteral("Charset"));
    ASSERT_NE(charset, nullptr);
    EXPECT_EQ(charset->text(QAccessible::Value), QStringLiteral("latin1"));
    EXPECT_FALSE(charset->state().readOnly);
    ASSERT_NO_FATAL_FAILURE(setWholeTextOf(charset, QString()));
    EXPECT_EQ(charset->text(QAccessible::Value), QString());

    const int asked = alerts.count();
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > asked; }, kWait));
    EXPECT_EQ(alerts.shown()[asked].message, QStringLiteral("Charset invalid."));

    ASSERT_NO_FATAL_FAILURE(setWholeTextOf(field(QStringLiteral("Charset")), QStringLiteral("utf8")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("MySql"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Bad MySQL"), QAccessible::ListItem), nullptr);
    const QList<ServerPtr> saved = savedNamed(1, QStringLiteral("Bad MySQL"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first()->database(), QStringLiteral("utf8"));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Bad MySQL")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_MYSQL_HOME"))) << topScreenId().toStdString();
    const QJsonArray logon = lastParametersOf(QStringLiteral("GetToken"));
    EXPECT_TRUE(logon.contains(QStringLiteral("utf8"))) << QJsonDocument(logon).toJson().toStdString();
    EXPECT_TRUE(logon.contains(QStringLiteral("mysql-lab-02")));
    EXPECT_FALSE(logon.contains(QStringLiteral("latin1")));
}

// The window crosses to the other idiom while the add form is open: the form stays, in the new idiom's
// way or as it was, with what was typed, and Save stores it.
TEST_P(FormRoadTest, anAddFormKeepsWhatWasTypedWhenTheWindowCrossesToTheOtherIdiom) {
    const QString title = QStringLiteral("TFS Server");
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("TFS")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    QAccessibleInterface* name = field(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("Lab TFS")));
    EXPECT_EQ(formPushed(title), !tablet());

    window->resize(tablet() ? kPhone : kTablet);
    // Narrowed, the form moves from its popover onto the stack; widened, it stays pushed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return formPushed(title); }, kWait)) << topTitle().toStdString();
    name = field(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(QAccessible::Value), QStringLiteral("Lab TFS"));
    expectAllNamed("the form after the resize");
    shoot(QStringLiteral("tfs"), QStringLiteral("add-form-after-resize"));
    ASSERT_TRUE(
        AccessibleTree::typeInto(field(QStringLiteral("TFS Url")), QStringLiteral("https://lab/tfs")));
    ASSERT_TRUE(AccessibleTree::typeInto(field(QStringLiteral("User")), QStringLiteral("dev")));
    ASSERT_TRUE(AccessibleTree::typeInto(field(QStringLiteral("Password")), QStringLiteral("Pa55word")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save")));

    ASSERT_TRUE(waitForTitle(QStringLiteral("TFS"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Lab TFS"), QAccessible::ListItem), nullptr);
    const QList<ServerPtr> saved = savedNamed(7, QStringLiteral("Lab TFS"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first()->server(), QStringLiteral("https://lab/tfs"));
    EXPECT_EQ(saved.first()->user(), QStringLiteral("dev"));
}

// On a phone every add form is pushed; Escape leaves it as its back button does, the unsaved add rolled
// back.
TEST_P(FormRoadTest, escapeLeavesAPushedAddFormWithoutSavingIt) {
    ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("MySql")));
    if (tablet())
        window->resize(kPhone);
    ASSERT_TRUE(QTest::qWaitFor([] { return DeviceHelper::isIPHONE(); }, kWait));
    // Counted as the context sees them: an add left unsaved would be among them.
    const qint64 saved = Server::Count();
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return formPushed(QStringLiteral("MySql Server")); }, kWait))
        << topTitle().toStdString();
    ASSERT_TRUE(AccessibleTree::typeInto(field(QStringLiteral("Name")), QStringLiteral("Left unsaved")));
    ASSERT_NE(QApplication::focusWidget(), nullptr);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitForTitle(QStringLiteral("MySql"))) << topTitle().toStdString();
    EXPECT_EQ(Server::Count(), saved);
    EXPECT_EQ(AccessibleTree::findSaying(window.get(), QStringLiteral("Left unsaved"), QAccessible::ListItem),
              nullptr);
    // The list is as it was: Add opens a fresh form.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    QAccessibleInterface* name = field(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(QAccessible::Value), QString());
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, FormRoadTest, ::testing::Values(AppFixture::kTablet, AppFixture::kPhone),
                         AppFixture::idiomName);

} // namespace
