// The connection form as a module's table drives it: its rows, its secrets and its defaults.
#include "GadgetModule.h"
#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmButtonElement.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "shell/controllers/BaseViewController.h"

namespace {

// Opens a stored connection in the detail form and saves edits through it. The list controller and
// the screen point at each other, and the form reaches the list through the screen it was called
// from, so SetUp must join all three before a record is set or saved.
class SavedConnectionFormTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        list = std::make_shared<GadgetDataController>();
        screen.dataController = list;
        list->setViewController(&screen);
        form.callingViewController = &screen;
    }

    // A saved connection with both secrets stored sealed, open in the form.
    ServerPtr editing() {
        const ServerPtr record = saveConnection(gadget::kType, QStringLiteral("lab"),
                                                {{"port", 1}, {"database", CryptoHelper::encrypt("vault")}});
        list->loadData(nullptr);
        list->lastClickedButton = 2;
        form.setCurrentRow(QVariant::fromValue(record));
        return record;
    }

    // The list and the form are both given this object's address. Members are destroyed in reverse
    // order, so declaring it first keeps it alive until the form is gone.
    BaseViewController screen;
    std::shared_ptr<GadgetDataController> list;
    GadgetDetailViewController form;
};

TEST_F(SavedConnectionFormTest, theFormHasTheTablesRowsTitleAndSize) {
    const FmRootElementPtr root = GadgetDetailViewController::createForm();

    EXPECT_EQ(root->title(), QStringLiteral("Gadget Server"));
    EXPECT_EQ(root->controllerName(), QStringLiteral("GadgetDetailViewController"));
    ASSERT_EQ(root->sections().size(), 3);
    struct Row {
        const char* title;
        const char* bind;
        bool secure;
    };
    // Holds only the first two of the three sections. The loop is bounded by this list, so the
    // third section, with the save button, is checked on its own further down.
    const QList<QList<Row>> expected{{{"Name", "textValue:name", false},
                                      {"Port", "numberValue:port", false},
                                      {"SSL", "boolValue:ssl", false}},
                                     {{"User", "textValue:user", false},
                                      {"Password", "textValue:password", true},
                                      {"Vault", "textValue:database", true}}};
    for (qsizetype s = 0; s < expected.size(); ++s) {
        const auto& elements = root->sections()[s]->elements();
        // This has to stop the test on a mismatch, because the inner loop runs to the form's row
        // count and uses the same index in the expected list.
        ASSERT_EQ(elements.size(), expected[s].size());
        for (qsizetype r = 0; r < elements.size(); ++r) {
            SCOPED_TRACE(expected[s][r].title);
            EXPECT_EQ(elements[r]->caption(), QString::fromLatin1(expected[s][r].title));
            EXPECT_EQ(elements[r]->bind(), QString::fromLatin1(expected[s][r].bind));
            // A row whose element is of another kind skips this check, so its secure value in the
            // table above is not compared.
            if (const auto entry = std::dynamic_pointer_cast<FmEntryElement>(elements[r])) {
                EXPECT_EQ(entry->secureTextEntry, expected[s][r].secure);
            }
        }
    }
    EXPECT_NE(std::dynamic_pointer_cast<FmDecimalElement>(root->sections()[0]->elements()[1]), nullptr);
    const auto flag = std::dynamic_pointer_cast<FmBooleanElement>(root->sections()[0]->elements()[2]);
    ASSERT_NE(flag, nullptr);
    EXPECT_FALSE(flag->boolValue());
    EXPECT_EQ(root->sections()[1]->title(), QStringLiteral("Login Info"));
    const auto save = std::dynamic_pointer_cast<FmButtonElement>(root->sections()[2]->elements()[0]);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->controllerAction(), QStringLiteral("onSave:"));
    EXPECT_EQ(form.popupContentSize(), QSizeF(600, 430));
}

TEST_F(SavedConnectionFormTest, eachSecretIsSealedOnlyWhenItsRowChangedAndAClearedOneIsNone) {
    const ServerPtr record = editing();
    // Both sealed texts are copied before saving, because Save writes into this same record.
    const QString password = record->password();
    const QString vault = record->database();

    // The password goes in as the stored envelope, as an untouched row would give it. Sealing it
    // again would wrap one envelope in another, so it must come back unchanged, while the new
    // vault text must be sealed.
    EXPECT_TRUE(form.Save({{"name", "lab"}, {"password", password}, {"database", "n3w vault"}}));
    EXPECT_EQ(record->password(), password) << "untouched: the same envelope, byte for byte";
    EXPECT_NE(record->database(), vault);
    // A text that cannot be decrypted becomes an empty string here, which fails the comparison.
    EXPECT_EQ(CryptoHelper::decrypt(record->database()).value_or(QString()), QStringLiteral("n3w vault"));

    EXPECT_TRUE(form.Save({{"password", "s3cret"}, {"database", ""}}));
    EXPECT_EQ(CryptoHelper::decrypt(record->password()).value_or(QString()), QStringLiteral("s3cret"));
    EXPECT_TRUE(record->database().isEmpty()) << "no envelope of an empty text";
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(SavedConnectionFormTest, aFieldTheFormLeftOutTakesItsDefaultAndAGivenOneWins) {
    const ServerPtr record = editing();
    // The record was saved with port 1. Resetting it leaves the next save, which names no port, to
    // supply one itself, so the 4242 must be the default.
    record->resetPort();

    EXPECT_TRUE(form.Save({{"name", "lab"}}));
    EXPECT_EQ(record->port(), 4242);

    EXPECT_TRUE(form.Save({{"name", "lab"}, {"port", 7}}));
    EXPECT_EQ(record->port(), 7);

    // The list's checks still decide: a port of 0 given by the form is refused.
    EXPECT_FALSE(form.Save({{"port", 0}}));
    // A given 0 counts as given and is not replaced by 4242. The count of one also shows that the
    // two saves before raised no alert.
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("Port is invalid."));
}

} // namespace
