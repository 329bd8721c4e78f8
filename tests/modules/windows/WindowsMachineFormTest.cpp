// The machine form's save: the password row, the domain and the list's checks.
#include "WindowsFixture.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Server.h"
#include "core/utilities/Util.h"
#include "modules/windows/WindowsDataController.h"
#include "modules/windows/WindowsDetailViewController.h"
#include "shell/controllers/BaseViewController.h"

namespace {

// Drives the machine form against a real list controller: each test puts a record in the form,
// sets the list's last clicked button, 1 for add or 2 for edit, and calls Save with the fields as
// typed. The outcome is read back from the same record, or from the alerts when the save is
// refused.
class WindowsMachineFormTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        list = std::make_shared<WindowsDataController>();
        screen.dataController = list;
        list->setViewController(&screen);
        form.callingViewController = &screen;
    }

    // Reloads the list after saving, so the record is among its rows before the form edits it.
    // Type 6 is what the Windows list selects on.
    ServerPtr stored(const QString& domain) {
        ServerPtr record = Server::Add();
        record->setType(6);
        record->setName(QStringLiteral("fs"));
        record->setServer(QStringLiteral("fs01"));
        record->setUser(QStringLiteral("administrator"));
        record->setPassword(CryptoHelper::encrypt(QStringLiteral("old")));
        record->setDomain(domain);
        EXPECT_TRUE(record->Save());
        list->loadData(nullptr);
        return record;
    }

    // Declared first and so destroyed last, because the list and the form are given its address.
    BaseViewController screen;
    std::shared_ptr<WindowsDataController> list;
    WindowsDetailViewController form;
};

TEST_F(WindowsMachineFormTest,
       anUntouchedPasswordRowKeepsTheStoredEnvelopeAndAMachineWithoutDomainTakesItsMachine) {
    const ServerPtr record = stored(QString());
    const QString envelope = record->password();
    form.setCurrentRow(QVariant::fromValue(record));
    list->lastClickedButton = 2;

    // No domain is passed and the stored one is empty, so the save has to fill it in.
    EXPECT_TRUE(
        form.Save({{"name", "fs"}, {"server", "fs02"}, {"user", "administrator"}, {"password", envelope}}));

    EXPECT_EQ(record->password(), envelope);
    EXPECT_EQ(record->domain(), QStringLiteral("fs01")) << "the machine as it stood before the save";
    EXPECT_EQ(record->server(), QStringLiteral("fs02"));
}

TEST_F(WindowsMachineFormTest, aTypedPasswordIsStoredSealedAndAClearedOneIsRefused) {
    const ServerPtr record = stored(QStringLiteral("CORP"));
    form.setCurrentRow(QVariant::fromValue(record));
    list->lastClickedButton = 2;

    EXPECT_TRUE(form.Save({{"password", "n3w"}}));
    EXPECT_NE(record->password(), QStringLiteral("n3w"));
    EXPECT_EQ(CryptoHelper::decrypt(record->password()).value_or(QString()), QStringLiteral("n3w"));

    // An empty password is a typed value, not an untouched row: it differs from the stored
    // envelope.
    EXPECT_FALSE(form.Save({{"password", ""}}));
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Password is invalid."));
}

TEST_F(WindowsMachineFormTest, aNewMachineWithoutDomainIsRefused) {
    ServerPtr record = Server::Add();
    Util::initObjectWithEmptyString(record.get());
    form.setCurrentRow(QVariant::fromValue(record));
    list->lastClickedButton = 1;

    // Unlike the edit above, the record has no earlier machine to take the domain from.
    EXPECT_FALSE(form.Save({{"name", "new"}, {"server", "srv"}, {"user", "u"}, {"password", "p"}}));

    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Domain is invalid."));
}

} // namespace
