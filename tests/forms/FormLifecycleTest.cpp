#include "FormWindowFixture.h"
#include "core/store/ManagedObjectContextHelper.h"
#include "forms/appearance/FmAppearance.h"
#include "shell/theme/Theme.h"

#include <QSignalSpy>

namespace {

using FormLifecycleTest = FormWindowFixture;

// The shell opens the form built on the pool; the record is bound on the main thread; typed values and
// the record's are fetched by their binds into a new dictionary without the unset ones; the form saves
// and closes: popped on a phone, the screen's popover closed on a tablet, the screen marked for refresh.
TEST_F(FormLifecycleTest, opensBindsSavesAndClosesInBothIdioms) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        const ServerPtr record = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
        ConnectionForm::builtOnMain = true;
        ConnectionForm* form = openForm(QVariant::fromValue<QObject*>(record.get()));
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(ConnectionForm::builtOnMain);
        EXPECT_EQ(form->thread(), QThread::currentThread());
        EXPECT_EQ(form->title(), QStringLiteral("Connection"));
        EXPECT_EQ(form->view(), form->fenmarchTableView());
        EXPECT_EQ(form->callingViewController, host);
        EXPECT_EQ(data->lastDetailViewController, form);
        EXPECT_EQ(form->currentRow().value<QObject*>(), record.get());
        EXPECT_EQ(fieldOf(form, "name")->text(), QStringLiteral("Sales"));
        EXPECT_EQ(fieldOf(form, "server")->text(), QStringLiteral("db1"));
        if (idiom.idiom == Device::Idiom::Pad) {
            EXPECT_EQ(host->popupController->contentSize(), QSizeF(600, 450));
        }

        type(fieldOf(form, "server"), QStringLiteral("db2"));
        const QPointer<ConnectionForm> guard(form);
        const int loads = data->loads;
        tap(form, "save");
        ASSERT_EQ(form->saved.size(), 1);
        // The domain was never set and is left out; the kind's row has no value either.
        EXPECT_EQ(form->saved.first(), (QVariantMap{{"name", "Sales"}, {"server", "db2"}}));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        // Saved and committed: leaving the form rolled nothing back.
        EXPECT_EQ(record->server(), QStringLiteral("db2"));
        EXPECT_EQ(navigation()->topViewController(), host);
        EXPECT_EQ(host->popupController, nullptr);
        // The screen was marked for refresh and reloaded its rows.
        EXPECT_GT(data->loads, loads);
        EXPECT_TRUE(alerts.isEmpty());
    }
}

// A tablet screen may ask for the form to be pushed; saving then pops it, as there is no popup to close.
TEST_F(FormLifecycleTest, aFormPushedOnATabletIsPoppedAfterSaving) {
    openWindow(kPad, Device::Idiom::Pad);
    const ServerPtr record = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
    ConnectionForm* form = openForm(QVariant::fromValue<QObject*>(record.get()), 2, QString(), true);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(navigation()->topViewController(), form);
    EXPECT_EQ(host->popupController, nullptr);
    const QPointer<ConnectionForm> guard(form);
    tap(form, "save");
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
    EXPECT_EQ(navigation()->topViewController(), host);
}

// A failed check of the required texts tells the person once and keeps the form open with its values.
TEST_F(FormLifecycleTest, aFailedCheckShowsOneMessageAndKeepsTheForm) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        alerts.clear();
        const ServerPtr record = savedServer(QString(), QString());
        ConnectionForm* form = openForm(QVariant::fromValue<QObject*>(record.get()));
        ASSERT_NE(form, nullptr);
        // Typed and erased: the key comes with the empty text; the server was never set.
        type(fieldOf(form, "name"), QStringLiteral("x"));
        type(fieldOf(form, "name"), QString());
        const int loads = data->loads;
        tap(form, "save");
        ASSERT_EQ(form->saved.size(), 1);
        EXPECT_EQ(form->saved.first(), (QVariantMap{{"name", ""}}));
        EXPECT_EQ(alerts, (QStringList{"Please enter valid data."}));
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->view()->isVisible());
        EXPECT_EQ(data->loads, loads);
    }
}

// A form that hands its record to the data controller stays open until the controller answers.
TEST_F(FormLifecycleTest, aRecordSavedByTheDataControllerClosesTheFormWhenItAnswers) {
    for (const Idiom& idiom : kIdioms) {
        SCOPED_TRACE(idiom.name);
        openWindow(idiom.size, idiom.idiom);
        data->answer = false;
        const ServerPtr record = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
        auto* form = openForm<RemoteConnectionForm>(QVariant::fromValue<QObject*>(record.get()), 2,
                                                    QStringLiteral("Remote"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->title(), QStringLiteral("Remote"));
        const QPointer<RemoteConnectionForm> guard(form);
        tap(form, "save");
        ASSERT_EQ(data->savedRows.size(), 1);
        EXPECT_EQ(data->savedRows.first().toMap(), (QVariantMap{{"name", "Sales"}, {"server", "db1"}}));
        QCoreApplication::processEvents();
        EXPECT_FALSE(guard.isNull());

        data->answer = true;
        const int loads = data->loads;
        tap(form, "save");
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        EXPECT_GT(data->loads, loads);
    }
}

// An add or edit left without saving leaves no trace in the store: Back on a phone, Close on a tablet.
// A form opened by another button keeps what was changed.
TEST_F(FormLifecycleTest, leavingAnAddOrEditUnsavedRollsTheStoreBack) {
    struct Case {
        quint64 button;
        qint64 serversLeft;
    };
    for (const Idiom& idiom : kIdioms) {
        for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{4, 1}}) {
            SCOPED_TRACE(std::string(idiom.name) + " button " + std::to_string(c.button));
            openWindow(idiom.size, idiom.idiom);
            StoreStack::shared().resetForTesting(storeFolder.path());
            ConnectionForm* form = openForm(QVariant(), c.button);
            ASSERT_NE(form, nullptr);
            // What the add or edit changed in the store while the form was open.
            Server::Add()->setName(QStringLiteral("unsaved"));
            const QPointer<ConnectionForm> guard(form);
            if (idiom.idiom == Device::Idiom::Phone) {
                ASSERT_TRUE(navigation()->popViewControllerAnimated(true));
            } else {
                ASSERT_NE(host->popupController->closeButton(), nullptr);
                QTest::mouseClick(host->popupController->closeButton(), Qt::LeftButton);
            }
            QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
            EXPECT_EQ(Server::Count(), c.serversLeft);
            StoreStack::shared().rollbackContext();
        }
    }
}

// A form that continues adding stays open after a save and takes a new row from the data controller.
TEST_F(FormLifecycleTest, continuingAddLoadsAFreshRow) {
    openWindow(kPhone, Device::Idiom::Phone);
    ConnectionForm::stayForNextRow = true;
    const ServerPtr first = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
    const ServerPtr next = savedServer(QStringLiteral("Next"), QStringLiteral("db9"));
    data->nextRow = next.get();
    ConnectionForm* form = openForm(QVariant::fromValue<QObject*>(first.get()), 1);
    ASSERT_NE(form, nullptr);
    tap(form, "save");
    EXPECT_EQ(data->newRows, 1);
    EXPECT_EQ(navigation()->topViewController(), form);
    EXPECT_EQ(form->currentRow().value<QObject*>(), next.get());
    EXPECT_EQ(fieldOf(form, "name")->text(), QStringLiteral("Next"));
}

// Fields made when the view loads know the caller and are bound to the row like the others; the form
// is told to disable before its table exists.
TEST_F(FormLifecycleTest, fieldsMadeWhenTheViewLoadsAreBoundToo) {
    openWindow(kPhone, Device::Idiom::Phone);
    const ServerPtr record = savedServer(QStringLiteral("Sales"), QStringLiteral("db1"));
    record->setUser(QStringLiteral("admin"));
    auto* form = openForm<RemoteConnectionForm>(QVariant::fromValue<QObject*>(record.get()));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->fieldsMadeWithCaller);
    EXPECT_EQ(form->enableDisableCalls, (QList<bool>{false}));
    EXPECT_EQ(fieldOf(form, "user")->text(), QStringLiteral("admin"));
}

// Every form restyles the one appearance all rows share from the theme of the moment it loads, and
// paints its table in the theme's background without bouncing.
TEST_F(FormLifecycleTest, eachFormTakesTheThemeOfTheMomentItOpens) {
    openWindow(kPad, Device::Idiom::Pad);
    const auto themed = [](int size) {
        auto theme = std::make_shared<Theme>(*Theme::getDefaultTheme());
        QFont font = theme->labelFont();
        font.setPixelSize(size);
        theme->setLabelFont(font);
        theme->setInputFont(font);
        theme->setBackColor(QColor(10, size, 30));
        return theme;
    };
    for (int size : {13, 21}) {
        SCOPED_TRACE(size);
        Theme::setCurrent(themed(size));
        ConnectionForm* form = openForm(QVariant(), 2);
        ASSERT_NE(form, nullptr);
        const FmAppearancePtr shared = FmElement::appearanceForClass();
        EXPECT_EQ(shared->labelFont->pixelSize(), size);
        EXPECT_EQ(shared->entryFont->pixelSize(), size);
        EXPECT_EQ(shared->buttonAlignment, FmAppearance::Center);
        EXPECT_EQ(shared->valueAlignment, FmAppearance::Left);
        EXPECT_EQ(cellOf(form, "name")->textLabel()->font().pixelSize(), size);
        EXPECT_EQ(form->fenmarchTableView()->backgroundColor().color(), QColor(10, size, 30));
        EXPECT_FALSE(form->fenmarchTableView()->bounces());
        EXPECT_EQ(form->fenmarchTableView()->backgroundView(), nullptr);
        host->dismissPopup();
    }
    Theme::setCurrent(nullptr);
}

TEST_F(FormLifecycleTest, answersItsPrefixAndPopupHeights) {
    openWindow(kPad, Device::Idiom::Pad);
    ConnectionForm* form = openForm(QVariant(), 1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getAddEditPrefix(), QStringLiteral("Add"));
    data->lastClickedButton = 2;
    EXPECT_EQ(form->getAddEditPrefix(), QStringLiteral("Edit"));
    data->lastClickedButton = 7;
    EXPECT_EQ(form->getAddEditPrefix(), QString());
    form->SetParentDirty();
    EXPECT_TRUE(hostRefresh());
    hostRefresh() = false;

    // Landscape tablet first, then a portrait one.
    EXPECT_EQ(QuickDetailViewController::calculateHeight(5), 400);
    EXPECT_EQ(QuickDetailViewController::calculateHeight(12), 480);
    EXPECT_EQ(QuickDetailViewController::calculateActualHeight(12), 675);
    Device::setOverrideForTesting(QSizeF(768, 1024), Device::Idiom::Pad);
    EXPECT_EQ(QuickDetailViewController::calculateHeight(12), 650);
    EXPECT_EQ(QuickDetailViewController::calculateActualHeight(20), 900);
}

} // namespace
