// The saved-bridges list: checks on saving, search, columns, editing and deleting.
#include "BridgeScreenFixture.h"
#include "core/bridge/BridgePassword.h"
#include "forms/bridges/BridgeDetailViewController.h"
#include "platform/RecordingAlertPresenter.h"
#include "shell/rows/RowViewContoller.h"

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class BridgeListTest : public BridgeScreenFixture {};

TEST_F(BridgeListTest, savingReportsEveryFailedCheckInOneAlertInOrder) {
    openBridges();
    BridgePtr empty = Bridge::Add();
    empty->setServer(QString());
    empty->setUserid(QString());
    empty->setPassword(QString());
    empty->setPort(0);
    empty->setTimeout(0);
    // Button 1 marks the record as a new one; the cases further down use 2 for an edited one.
    list->lastClickedButton = 1;

    // Five fields fail, yet a single alert lists them all, joined by line breaks in the fixed
    // order server, user, password, port, time-out.
    EXPECT_FALSE(list->saveRow(QVariant::fromValue(empty)));

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0],
              QStringLiteral("Bridge Server is invalid.\r\nUser is invalid.\r\nPassword is invalid.\r\n"
                             "Port is invalid.\r\nTimeout invalid."));
    // Bridge::Add has already put the record into the context, so a refused save leaves it pending
    // there. Only the rollback removes it and brings the count back to 0.
    ManagedObjectContextHelper::rollback();
    EXPECT_EQ(Bridge::Count(), 0);
}

TEST_F(BridgeListTest, aHostAlreadySavedIsADuplicateUnlessItIsTheEditedBridgeFoundFirst) {
    openBridges();
    const BridgePtr first = savedBridge(QStringLiteral("bridge.local"));
    const BridgePtr second = savedBridge(QStringLiteral("bridge.local"), QStringLiteral("other"));
    const BridgePtr lone = savedBridge(QStringLiteral("lone.local"));
    struct Case {
        const char* name;
        quint64 button;
        BridgePtr selected; // the edited record; null for a new one
        QString host;
        bool saved;
    };
    // The check takes the first saved bridge with the same host and accepts it only if it is the
    // one being edited. With two bridges on "bridge.local", editing the first finds itself and
    // passes, while editing the second finds the first and is refused. Hosts are compared with
    // case, so "Bridge.local" counts as a different one.
    const QList<Case> cases{
        {"a new bridge on a saved host", 1, nullptr, QStringLiteral("bridge.local"), false},
        {"a new bridge on a host differing only in case", 1, nullptr, QStringLiteral("Bridge.local"), true},
        {"the edited bridge keeping its host", 2, lone, QStringLiteral("lone.local"), true},
        {"the first of two equal hosts", 2, first, QStringLiteral("bridge.local"), true},
        {"the second of two equal hosts: the first found is the other", 2, second,
         QStringLiteral("bridge.local"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        // Reloads before the selection is set, because indexOf() needs rows that match the store
        // after the previous case.
        list->loadData(nullptr);
        list->lastClickedButton = c.button;
        BridgePtr record = c.selected;
        if (!record) {
            record = Bridge::Add();
            // Fills in user and password so that the host is the only thing left that can fail.
            record->setUserid(QStringLiteral("admin"));
            record->setPassword(md5(QStringLiteral("pw")));
        }
        host->selectedRow = c.selected ? indexOf(c.selected) : -1;
        record->setServer(c.host);

        EXPECT_EQ(list->saveRow(QVariant::fromValue(record)), c.saved);
        EXPECT_EQ(alerts, c.saved ? QStringList() : QStringList{QStringLiteral("Duplicate Server.")});
        // Drops changes still pending from this case, so a refused record cannot count as a
        // duplicate in the next one.
        ManagedObjectContextHelper::rollback();
    }
}

TEST_F(BridgeListTest, searchMatchesTheHostIgnoringCaseButNotTheUser) {
    openBridges();
    savedBridge(QStringLiteral("alpha.example"), QStringLiteral("zeta"));
    savedBridge(QStringLiteral("beta.example"), QStringLiteral("zeta"));

    list->searchData(QStringLiteral("ALPHA"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->getRowData(0).value<BridgePtr>()->server(), QStringLiteral("alpha.example"));
    // Both bridges have the user "zeta", so a search that also looked at users would find two.
    list->searchData(QStringLiteral("zeta"));
    EXPECT_EQ(list->count(), 0);
    // Searching narrows count() and getRowData() but leaves "rows" complete, which is how clearing
    // the text can bring every bridge back.
    EXPECT_EQ(list->rows.size(), 2);

    // The search bar's text reaches the list; clearing it shows every bridge again.
    host->searchBarTextDidChange(QStringLiteral("Beta"));
    EXPECT_EQ(host->numberOfItems(host->collectionView()), 1);
    host->searchBarTextDidChange(QString());
    EXPECT_EQ(host->numberOfItems(host->collectionView()), 2);
}

TEST_F(BridgeListTest, columnsShowTheBridgeAndABridgeWithoutSslFlagReadsNoUntilEditedToFalse) {
    openBridges();
    const BridgePtr bridge = savedBridge(QStringLiteral("bridge.local"));
    bridge->setPort(8080);
    bridge->setTimeout(20);
    // Leaves the flag without a value, which is a different state from false although the SSL
    // column shows "No" for it.
    bridge->resetSsl();

    EXPECT_EQ(list->columnHeaders(),
              (QStringList{"QDGUDP_Image", "Server", "Port", "Timeout", "User", "SSL"}));
    EXPECT_EQ(list->columnWidths(), (QVariantList{30, 100, 60, 60, 100, 60}));
    // Headers, widths and values are matched by position, so a new column has to be added at the
    // same index in all three.
    const QVariantList values = list->columnValues(0);
    ASSERT_EQ(values.size(), 6);
    EXPECT_EQ(values[0].toString(), QStringLiteral("bridge"));
    EXPECT_EQ(values[1].toString(), QStringLiteral("bridge.local"));
    EXPECT_EQ(values[2].toLongLong(), 8080);
    EXPECT_EQ(values[3].toLongLong(), 20);
    EXPECT_EQ(values[4].toString(), QStringLiteral("admin"));
    EXPECT_EQ(values[5].toString(), QStringLiteral("No"));
    EXPECT_EQ(list->getGMGridData(0)->Menu, QStringLiteral("bridge.local"));

    // Preparing the edit turns the missing flag into a stored false, so the form starts from a
    // definite value.
    list->beforeEdit(QVariant::fromValue(bridge));
    EXPECT_FALSE(bridge->primitiveValue(QStringLiteral("ssl")).isNull());
    EXPECT_FALSE(bridge->ssl());
}

TEST_F(BridgeListTest, editAndDeleteNeedASelectedRowAndDeleteAsksFirst) {
    openBridges();
    // Created before the first alert is raised so that it records them all. Its list keeps
    // growing, which is why the waits below count 2, 3 and 4 and answer() takes the alert's index.
    RecordingAlertPresenter presenter;
    const BridgePtr bridge = savedBridge(QStringLiteral("bridge.local"));
    // -1 means that no row is selected; both actions must then show a message and touch nothing.
    host->selectedRow = -1;

    list->editTouched(nullptr);
    list->removeTouched(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.count() == 2; }, 5000));
    EXPECT_EQ(presenter.shown()[0].message, QStringLiteral("Please select a Row."));
    EXPECT_EQ(presenter.shown()[1].message, QStringLiteral("Please select a Row."));

    host->selectedRow = indexOf(bridge);
    list->removeTouched(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.count() == 3; }, 5000));
    EXPECT_EQ(presenter.shown()[2].message, QStringLiteral("Delete Record?"));
    EXPECT_EQ(presenter.shown()[2].tag, 3);
    // Answers the third alert, index 2, with button 0, which is Cancel. The later answer(3, 1)
    // confirms the fourth one, and only then is the bridge deleted.
    ASSERT_TRUE(presenter.answer(2, 0));
    EXPECT_EQ(Bridge::Count(), 1) << "Cancel keeps it";

    list->removeTouched(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.count() == 4; }, 5000));
    ASSERT_TRUE(presenter.answer(3, 1));
    EXPECT_EQ(Bridge::Count(), 0);
}

TEST_F(BridgeListTest, addOpensTheBridgeFormOnANewRecordWithEmptyTexts) {
    openBridges();
    list->lastClickedButton = 1;
    list->addTouched(nullptr);
    BridgeDetailViewController* form = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            form = host->popupController
                       ? qobject_cast<BridgeDetailViewController*>(host->popupController->viewController())
                       : nullptr;
            // Waits for the view to be visible, not just created, because its fields are looked up
            // by caption below.
            return form && form->isViewLoaded() && form->view()->isVisible();
        },
        5000));
    const BridgePtr record = form->currentRow().value<BridgePtr>();
    ASSERT_NE(record, nullptr);
    // Qt treats a null and an empty QString as equal, so this shows that the text is empty but not
    // which of the two it is.
    EXPECT_EQ(record->server(), QString(""));
    EXPECT_EQ(record->port(), 12345);
    EXPECT_EQ(form->popupContentSize(), QSizeF(600, 500));
    for (const char* caption : {"Bridge Server", "Port", "Timeout", "User", "Password"})
        EXPECT_NE(field(form, QString::fromLatin1(caption)), nullptr) << caption;
    EXPECT_EQ(field(form, QStringLiteral("Password"))->echoMode(), QLineEdit::Password);
}

} // namespace

namespace {

TEST_F(BridgeListTest, expandSwitchesBetweenTilesAndTheColumnGridAndRefreshRereadsTheStore) {
    openBridges();
    savedBridge(QStringLiteral("bridge.local"));
    // Sets the tile view explicitly, so the first switch has a known starting point and must lead
    // to the column grid.
    host->changeRowViewController(QStringLiteral("GenericRowViewController"));

    list->expandcollapse(nullptr);
    // inherits() compares class names as text, so renaming a row view class breaks this check at
    // run time and not at compile time.
    EXPECT_TRUE(host->rowViewContoller()->inherits("ModelColumnsRowViewController"));
    list->expandcollapse(nullptr);
    EXPECT_TRUE(host->rowViewContoller()->inherits("GenericRowViewController"));

    // Saved directly and not through the list, so the list learns of it only by reading the store
    // again. The rows may arrive later than the call to refresh returns, hence the wait.
    BridgePtr other = Bridge::Add();
    other->setServer(QStringLiteral("other.local"));
    ASSERT_TRUE(other->Save());
    list->refresh(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->rows.size() == 2; }, 5000));
}

} // namespace
