#pragma once

#include "core/FakeBridgeSession.h"
#include "core/app/AppDelegateRegistry.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/bridge/BridgeCaller.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/screens/BridgeScreenData.h"
#include "platform/Device.h"
#include "platform/Dispatch.h"
#include "platform/MailComposer.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/Storyboard.h"
#include "reports/ReportController.h"
#include "reports/ReportsRegistration.h"
#include "shell/GridScreenState.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/presentation/FileBrowserDialog.h"
#include "support/FakeBridge.h"

#include <QAccessible>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

// Stands for the save dialog: records what the opener set and lets the test answer as the user.
class SaveDialogDouble : public BaseViewController, public FileBrowserDialog {
    Q_OBJECT
public:
    explicit SaveDialogDouble(QObject* parent = nullptr) : BaseViewController(parent) {}
    void initProperties() override {
        // The real dialog's data controller lists folders; this one shows nothing.
        if (screen)
            screen->dataController.clear();
        BaseViewController::initProperties();
    }
};

// A machine that can send mail; keeps every draft instead of opening a composer.
class DraftRecorder : public MailComposer {
public:
    DraftRecorder() : previous_(MailComposer::setCurrent(this)) {}
    ~DraftRecorder() override { MailComposer::setCurrent(previous_); }
    bool canSendMail() override { return ready; }
    void compose(const MailDraft& draft, Completion completion) override {
        drafts.append(draft);
        if (completion)
            completion(MailComposeResult::Cancelled, ErrorInfo{});
    }
    bool ready = true;
    QList<MailDraft> drafts;

private:
    MailComposer* previous_;
};

// Sets an environment variable for a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A grid titled "Services" in a main window on a fake bridge, with the export registered as the
// application does. The table has four columns: Name, an image column, Size (a number) and a hidden
// Note; `cells` chooses the rows (by default `rowCount` generated ones).
class ExportFixture : public ::testing::Test {
protected:
    static inline const QString kType =
        QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");
    static inline const QString kMethod = QStringLiteral("GetServices");
    static constexpr int kWait = 15000;

    void SetUp() override {
        startGridScreenTest();
        Storyboard::main().registerScene(QStringLiteral("FileBrowserViewController"),
                                         [] { return new SaveDialogDouble; });
        ASSERT_TRUE(startFakeBridgeSession(bridge));
        bridge.setHandler(kType, kMethod, [this](const QJsonObject&) { return reply(); });
        AppDelegateRegistry::setScreenLookup([](const QString& id, const std::shared_ptr<void>&) {
            return id == QLatin1String("SCREEN_SERVICES") ? std::shared_ptr<void>(servicesScreen())
                                                          : std::shared_ptr<void>();
        });
        registerReports();
    }

    void TearDown() override {
        window.reset();
        // Pool work of an export may still hold the controller; let it finish before the next test.
        Dispatch::backgroundPool()->waitForDone();
        QCoreApplication::processEvents();
        ReportController::setTemplatePathForTesting(QString());
        Device::clearOverrideForTesting();
        endGridScreenTest();
    }

    static std::shared_ptr<BridgeScreenData> servicesScreen() {
        auto screen = columnGridScreen(QStringLiteral("SCREEN_SERVICES"), QStringLiteral("Services"), kType,
                                       kMethod, QStringLiteral("TableDataController"));
        screen->buttonBits.setBit(40);
        return screen;
    }

    static QJsonObject column(const char* key, const char* header, int length, int order, const char* hide) {
        return QJsonObject{
            {"Name", key}, {"Header", header}, {"Length", length}, {"Order", order}, {"Hide", hide}};
    }

    // One row: Name, image state, Size and Note; an invalid value leaves the cell out.
    static QJsonObject row(int order, const QJsonValue& name, const QJsonValue& size,
                           const QJsonValue& note) {
        QJsonArray cells{QJsonObject{{"Column", 2}, {"Value", "running"}}};
        if (!name.isUndefined())
            cells.append(QJsonObject{{"Column", 1}, {"Value", name}});
        if (!size.isUndefined())
            cells.append(QJsonObject{{"Column", 3}, {"Value", size}});
        if (!note.isUndefined())
            cells.append(QJsonObject{{"Column", 4}, {"Value", note}});
        return QJsonObject{{"Order", order}, {"Columns", cells}};
    }

    QJsonObject reply() {
        QJsonArray rows;
        if (cells.isEmpty()) {
            for (int i = 0; i < rowCount; ++i)
                rows.append(
                    row(i, QStringLiteral("Service %1").arg(i), i * 10, QStringLiteral("note %1").arg(i)));
        } else {
            for (const QJsonObject& cell : cells)
                rows.append(cell);
        }
        const QJsonObject table{
            {"Name", "Services"},
            {"CurrentPage", 1},
            {"TotalPages", totalPages},
            {"Columns",
             QJsonArray{column("name", "Name", 12, 1, "N"), column("QDGUDPstate", "State", 0, 2, "N"),
                        column("size", "Size", 6, 3, "N"), column("note", "Note", 8, 4, "Y")}},
            {"Rows", rows}};
        return QJsonObject{{"Success", true}, {"Id", "R1"}, {"Tables", QJsonArray{table}}};
    }

    // Opens the grid as the root of a main window in that idiom and waits for its rows.
    MainCollectionViewController* open(Device::Idiom idiom) {
        const QSize size = idiom == Device::Idiom::Phone ? QSize(390, 700) : QSize(1024, 768);
        Device::setOverrideForTesting(QSizeF(size), idiom);
        window = std::make_unique<MainWindow>();
        window->resize(size);
        grid = new MainCollectionViewController;
        grid->setScreen(servicesScreen());
        window->navigationController()->setRootViewController(grid);
        window->show();
        const qsizetype expected = cells.isEmpty() ? rowCount : cells.size();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return grid->dataController && grid->dataController->table &&
                       grid->dataController->table->Rows.size() == expected && grid->hudCount == 0;
            },
            kWait));
        return grid;
    }

    // Presses the grid's share button; the application delegate keeps the export it made.
    ReportController* share() {
        grid->dataController->share(nullptr);
        return static_cast<ReportController*>(delegate.reportController().get());
    }

    // Opens the menu and chooses its row: a save opens the dialog, a mail starts at once.
    ReportController* choose(qint64 row) {
        ReportController* report = share();
        auto* list = qobject_cast<ListSelectViewController*>(
            Device::isPhone() ? window->navigationController()->topViewController() : menuInPopup());
        EXPECT_NE(list, nullptr);
        if (!list)
            return report;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return list->collectionView() && list->collectionView()->numberOfItems() == 6; }, kWait));
        list->tapOnDisclosure(row);
        return report;
    }

    ViewController* menuInPopup() const {
        SimplePopupViewController* popup = grid->simplepopupController.data();
        auto* stack = popup ? qobject_cast<NavigationViewController*>(popup->viewController()) : nullptr;
        return stack ? stack->rootViewController() : nullptr;
    }

    // Answers the open save dialog as the user would: it closes itself, then hands over the file.
    static void saveAs(ReportController* report, const QString& path) {
        auto file = std::make_shared<FileInfo>();
        file->fullName = path;
        file->name = QFileInfo(path).fileName();
        report->dismissPopup(nullptr);
        report->fileBrowseCompleted(file, nullptr);
    }

    // Waits until the export's pool work and overlay are done.
    bool settled(ReportController* report) {
        return QTest::qWaitFor(
            [&] {
                return Dispatch::backgroundPool()->activeThreadCount() == 0 && !report->hudViewController &&
                       grid->hudCount == 0;
            },
            kWait);
    }

    // Every name in the window's accessible tree, and the controls a person can use that have none.
    static void walkAccessible(QAccessibleInterface* node, QStringList& names, QStringList& unnamed,
                               int depth = 0) {
        static const QList<QAccessible::Role> interactive = {
            QAccessible::Button,   QAccessible::CheckBox, QAccessible::EditableText,
            QAccessible::ListItem, QAccessible::Cell,     QAccessible::MenuItem,
            QAccessible::Link,     QAccessible::PageTab,  QAccessible::ComboBox};
        if (!node || depth > 40 || node->state().invisible)
            return;
        const QString name = node->text(QAccessible::Name).trimmed();
        if (!name.isEmpty())
            names.append(name);
        else if (interactive.contains(node->role()))
            unnamed.append(node->object() ? QString::fromLatin1(node->object()->metaObject()->className())
                                          : QStringLiteral("?"));
        for (int i = 0; i < node->childCount(); ++i)
            walkAccessible(node->child(i), names, unnamed, depth + 1);
    }

    FakeBridge bridge;
    PellorinAppDelegate delegate;
    RecordingAlertPresenter alerts;
    DraftRecorder mail;
    std::unique_ptr<MainWindow> window;
    MainCollectionViewController* grid = nullptr;
    QList<QJsonObject> cells;
    int rowCount = 5;
    int totalPages = 1;
};
