// The bridge form: what it stores for the password, the port and the time-out.
#include "BridgeScreenFixture.h"
#include "core/bridge/BridgePassword.h"
#include "forms/bridges/BridgeDetailViewController.h"

namespace {

// Adds the steps the tests share: store a bridge, open it in the form, type into a field by its
// caption, save, and read the record back by host. Tests compare against that stored record
// instead of trusting what the form shows.
class BridgeFormTest : public BridgeScreenFixture {
protected:
    // Opens the saved bridge in the form through the toolbar's edit button.
    BridgeDetailViewController* edit(const BridgePtr& bridge) {
        // The list edits the row selected in the host, so the selection must be made before the
        // call, and the bridge must already be among the loaded rows.
        host->selectedRow = indexOf(bridge);
        list->edit(nullptr);
        return waitForForm();
    }

    // Opening the popup takes some turns of the event loop, so this keeps it running for up to
    // five seconds until the form is loaded and visible. On a time-out it records a failure and
    // returns what the last look found, which may be null; callers therefore assert the result
    // before using it.
    BridgeDetailViewController* waitForForm() {
        BridgeDetailViewController* form = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                form =
                    host->popupController
                        ? qobject_cast<BridgeDetailViewController*>(host->popupController->viewController())
                        : nullptr;
                return form && form->isViewLoaded() && form->view()->isVisible();
            },
            5000);
        EXPECT_TRUE(shown);
        return form;
    }

    // Types over the field's text as a person does; an empty text deletes it with the delete key.
    static void typeInto(ViewController* form, const QString& caption, const QString& text) {
        QLineEdit* edit = field(form, caption);
        // ASSERT leaves only this helper when the field is missing; the calling test carries on.
        ASSERT_NE(edit, nullptr) << caption.toStdString();
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        // Real key events are sent because QLineEdit emits textEdited for those but not for
        // setText, and the form must be able to tell a typed value from one that was filled in.
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
    }

    // The stored record as a new list load reads it.
    BridgePtr stored(const QString& host) {
        // Gives the first bridge with exactly this host, or null. Callers use the result at once,
        // so they must ask for a host they know is saved.
        for (const BridgePtr& bridge : Bridge::GetBridges())
            if (bridge->server() == host)
                return bridge;
        return nullptr;
    }

    BridgePtr sealedBridge() {
        BridgePtr bridge = savedBridge(QStringLiteral("bridge.local"));
        bridge->setPort(9000);
        bridge->setTimeout(20);
        bridge->setPassword(BridgePassword::protect(QStringLiteral("old")));
        EXPECT_TRUE(bridge->Save());
        // Loads the rows again after saving, so that edit() can find the bridge's index.
        list->loadData(nullptr);
        return bridge;
    }
};

TEST_F(BridgeFormTest, thePasswordIsStoredSealedAndOnlyATypedOneChangesIt) {
    openBridges();
    const BridgePtr bridge = sealedBridge();
    const QString before = bridge->password();

    BridgeDetailViewController* form = edit(bridge);
    ASSERT_NE(form, nullptr);
    // Saves without touching any field. The stored text must match to the last character; sealing
    // it a second time would make the password unusable.
    form->onSave(nullptr);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
    EXPECT_EQ(stored(QStringLiteral("bridge.local"))->password(), before)
        << "untouched field keeps the stored value";

    form = edit(bridge);
    ASSERT_NE(form, nullptr);
    typeInto(form, QStringLiteral("Password"), QStringLiteral("n3w"));
    form->onSave(nullptr);
    const QString sealed = stored(QStringLiteral("bridge.local"))->password();
    EXPECT_NE(sealed, QStringLiteral("n3w"));
    EXPECT_NE(sealed, md5(QStringLiteral("n3w"))) << "the digest is sealed too";
    // md5ForWire undoes the sealing and yields the digest of what was typed. The two checks before
    // it show that neither the plain text nor its bare digest is what gets stored.
    EXPECT_EQ(BridgePassword::md5ForWire(sealed), md5(QStringLiteral("n3w")));
}

TEST_F(BridgeFormTest, aClearedPasswordIsRefusedNotHashedAsTheEmptyText) {
    openBridges();
    const BridgePtr bridge = sealedBridge();
    const QString before = bridge->password();

    BridgeDetailViewController* form = edit(bridge);
    ASSERT_NE(form, nullptr);
    // Erasing the field is an edit, unlike leaving it alone, so the old password is not silently
    // kept. The save is refused instead of storing a digest of the empty text.
    typeInto(form, QStringLiteral("Password"), QString());
    form->onSave(nullptr);

    EXPECT_EQ(alerts, QStringList{QStringLiteral("Password is invalid.")});
    EXPECT_EQ(host->popupController ? host->popupController->viewController() : nullptr, form)
        << "stays open";
    // A refused save leaves the form open, so it is closed by hand before the store is read.
    host->dismissPopup();
    EXPECT_EQ(stored(QStringLiteral("bridge.local"))->password(), before);
}

TEST_F(BridgeFormTest, aTypedPortIsStoredAndADeletedOneIsRefused) {
    openBridges();
    const BridgePtr bridge = sealedBridge();

    BridgeDetailViewController* form = edit(bridge);
    ASSERT_NE(form, nullptr);
    typeInto(form, QStringLiteral("Port"), QStringLiteral("8080"));
    form->onSave(nullptr);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" / ").toStdString();
    EXPECT_EQ(stored(QStringLiteral("bridge.local"))->port(), 8080);

    form = edit(bridge);
    ASSERT_NE(form, nullptr);
    // Starts from the 8080 saved just before. The refused save must leave that number in the
    // store, not 0 and not the 9000 the bridge began with.
    typeInto(form, QStringLiteral("Port"), QString());
    form->onSave(nullptr);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Port is invalid.")});
    host->dismissPopup();
    EXPECT_EQ(stored(QStringLiteral("bridge.local"))->port(), 8080);
}

TEST_F(BridgeFormTest, valuesWithoutPortOrTimeOutTakeTheFormsDefaults) {
    openBridges();
    list->add(nullptr);
    BridgeDetailViewController* form = waitForForm();
    ASSERT_NE(form, nullptr);
    // Taken before saving: the shared pointer refers to the record the form edits, so the values
    // written by Save can be read from it even though Save fails.
    const BridgePtr record = form->currentRow().value<BridgePtr>();

    // Only the server is given. Port and time-out fall back to 12345 and 30 and pass their checks,
    // so the alert names just the user and the password.
    EXPECT_FALSE(form->Save(QVariantMap{{QStringLiteral("server"), QStringLiteral("only.host")}}));

    EXPECT_EQ(record->server(), QStringLiteral("only.host"));
    EXPECT_EQ(record->port(), 12345);
    EXPECT_EQ(record->timeout(), 30.0);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("User is invalid.\r\nPassword is invalid.")});
}

} // namespace
