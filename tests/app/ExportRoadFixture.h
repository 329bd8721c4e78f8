#pragma once

#include "AppFixture.h"
#include "core/crypto/CryptoHelper.h"
#include "core/files/FileManager.h"
#include "core/store/Server.h"
#include "platform/MailComposer.h"
#include "shell/web/VantelPreviewController.h"
#include "support/PrivateHome.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QScrollBar>

// Keeps the drafts the application hands to the mail composer instead of opening one.
class RoadMailRecorder : public MailComposer {
public:
    RoadMailRecorder() : previous_(MailComposer::setCurrent(this)) {}
    ~RoadMailRecorder() override { MailComposer::setCurrent(previous_); }
    bool canSendMail() override { return true; }
    void compose(const MailDraft& draft, Completion completion) override {
        drafts.append(draft);
        if (completion)
            completion(MailComposeResult::Cancelled, ErrorInfo{});
    }
    QList<MailDraft> drafts;

private:
    MailComposer* previous_;
};

// A Windows machine on a saved bridge whose services list holds values a CSV must quote (a comma, a
// double quote, a line break) and letters beyond ASCII; the documents folder starts empty.
class ExportRoadFixture : public AppFixture {
protected:
    static inline const QString kLogonType =
        QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
    static inline const QString kServicesType =
        QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");
    static inline const QString kFolder = QStringLiteral("Exports");

    // The grid's rows as a reader of the exported file must find them, header first.
    static QList<QStringList> expectedRows() {
        return {{"Name", "Display Name", "Status"},
                {"Spooler", "Print Spooler, queue", "Running"},
                {"W32Time", "Windows \"Time\"", "Running"},
                {"wuauserv", "Windows\nUpdate", "Stopped"},
                {"bthserv", "Bluetooth Été", "Stopped"}};
    }

    static QJsonObject servicesReply() {
        const QList<QStringList> rows = expectedRows();
        return FakeBridge::textTableReply(rows.first(), rows.mid(1), QStringLiteral("Services"), 20);
    }

    void prepare() override {
        ASSERT_TRUE(FileManager::documentsDirectory().startsWith(home.path()));
        bridge.addReply(
            kLogonType, QStringLiteral("GetToken"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"machine-token"}}});
        bridge.addReply(kServicesType, QStringLiteral("GetServices"), servicesReply());

        saveLoopbackBridge();
        saveMachine();
    }

    QString documents() const { return FileManager::documentsDirectory(); }

    // Logs on to the bridge and the machine and opens its services list with its rows.
    void openServices() {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        open(QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
        open(QStringLiteral("FileServer"));
        ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer"))) << topTitle().toStdString();
        open(QStringLiteral("Services"));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();
        ASSERT_NE(waitSaying(QStringLiteral("bthserv"), QAccessible::ListItem), nullptr)
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    }

    // The file preview on top of the stack once it has loaded the file; null when none does in time.
    VantelPreviewController* loadedPreview() {
        VantelPreviewController* preview = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                preview = qobject_cast<VantelPreviewController*>(
                    window->navigationController()->topViewController());
                return preview && preview->isContentLoaded();
            },
            kWait);
        return loaded ? preview : nullptr;
    }

    // Presses the control of that name and role once it shows and can be used.
    void press(const QString& name, QAccessible::Role role) {
        QAccessibleInterface* element = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                element = AccessibleTree::find(window.get(), name, role);
                return element && !element->state().disabled;
            },
            kWait))
            << name.toStdString() << " among "
            << AccessibleTree::names(window.get(), role).join(", ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(element)) << name.toStdString();
    }

    // Waits for the n-th alert and checks its text.
    void expectAlert(int n, const QString& message) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > n; }, kWait))
            << "no alert saying " << message.toStdString();
        EXPECT_EQ(alerts.shown()[n].message, message);
    }

    // The share button's menu, then the choice that says the text.
    void chooseExport(const QString& choice) {
        press(QStringLiteral("Share"), QAccessible::Button);
        ASSERT_NE(waitSaying(choice, QAccessible::ListItem), nullptr)
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        open(choice);
    }

    // In the open save dialog: makes the folder through the folder form, answering "Folder Created.".
    void makeFolder(const QString& name) {
        press(QStringLiteral("Add"), QAccessible::Button);
        QAccessibleInterface* field = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
        ASSERT_NE(field, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::EditableText).join(", ").toStdString();
        ASSERT_TRUE(AccessibleTree::typeInto(field, name));
        const int before = alerts.count();
        press(QStringLiteral("Save"), QAccessible::Button);
        expectAlert(before, QStringLiteral("Folder Created."));
        ASSERT_TRUE(alerts.answer(before, 0));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !AccessibleTree::find(window.get(), QStringLiteral("Name"), QAccessible::EditableText);
            },
            kWait))
            << "the folder form stays open";
    }

    QString typedName() const {
        QAccessibleInterface* field =
            AccessibleTree::find(window.get(), QStringLiteral("File Name"), QAccessible::EditableText);
        return field ? field->text(QAccessible::Value) : QString();
    }

    // Answers the saved-file alert with "Close": the grid shows again (on a phone under the menu, which
    // stays until its back button is pressed).
    void closeSavedAlert() {
        ASSERT_TRUE(alerts.answer(alerts.count() - 1, 0));
        if (!tablet()) {
            ASSERT_TRUE(waitForTitle(QStringLiteral("Options"))) << topTitle().toStdString();
            press(QStringLiteral("Back to Services"), QAccessible::Button);
        }
        ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();
    }

    // Exports through the save dialog into a new folder under the default name; returns the file's path.
    QString saveThroughDialog(const QString& choice, const QString& defaultName) {
        chooseExport(choice);
        if (HasFatalFailure())
            return {};
        // A dialog closed before may still be fading out: this one shows the name it was given.
        EXPECT_TRUE(QTest::qWaitFor([&] { return typedName() == defaultName; }, kWait))
            << typedName().toStdString();
        if (!QDir(documents()).exists(kFolder)) {
            makeFolder(kFolder);
            if (HasFatalFailure())
                return {};
        }
        open(kFolder);
        if (HasFatalFailure())
            return {};
        // The folder level's back button leads to the dialog's first level, and it carries the name on.
        EXPECT_NE(waitFor(QStringLiteral("Back to ") + choice, QAccessible::Button), nullptr)
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
        EXPECT_EQ(typedName(), defaultName);
        const int before = alerts.count();
        press(QStringLiteral("Save"), QAccessible::Button);
        expectAlert(before, QStringLiteral("Successfully Saved."));
        if (alerts.count() > before) {
            EXPECT_EQ(alerts.shown()[before].title, QStringLiteral("Information"));
            EXPECT_EQ(alerts.shown()[before].buttons, (QStringList{"Close", "Open"}));
        }
        return QDir(documents()).filePath(kFolder + QLatin1Char('/') + defaultName);
    }

    // From the services list back to the bridges list, then the settings menu's file browser.
    void openFileBrowserFromServices() {
        for (const char* back : {"FileServer", "Windows", "Bridges"}) {
            press(QStringLiteral("Back to ") + QLatin1String(back), QAccessible::Button);
            ASSERT_TRUE(waitForTitle(QLatin1String(back))) << topTitle().toStdString();
        }
        press(QStringLiteral("Settings"), QAccessible::Button);
        QAccessibleInterface* entry = waitSaying(QStringLiteral("FIle Browser"), QAccessible::ListItem);
        ASSERT_NE(entry, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(entry));
        ASSERT_TRUE(waitForTitle(QStringLiteral("File Browser"))) << topTitle().toStdString();
    }

    // Runs Debian's own python (it carries python3-xlrd) on a script; its standard output.
    static QByteArray python(const QString& script, const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral("-c"), script} + arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return "python failed: " + process.readAllStandardError();
        return process.readAllStandardOutput();
    }

    // The rows Python's csv module reads from the file.
    static QList<QStringList> readCsv(const QString& path) {
        const QByteArray out =
            python(QStringLiteral("import csv, json, sys\n"
                                  "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                  "    print(json.dumps(list(csv.reader(f))))\n"),
                   {path});
        QList<QStringList> rows;
        for (const QJsonValue& row : QJsonDocument::fromJson(out).array())
            rows.append(row.toVariant().toStringList());
        if (rows.isEmpty())
            rows.append({QString::fromUtf8(out)});
        return rows;
    }

    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A scroll bar that shows with nothing to scroll; a scroll area hides such bars on its next turn of
    // the event loop, so a picture waits for that.
    QStringList idleScrollBars() const {
        QStringList idle;
        for (const QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
            if (!area->isVisible())
                continue;
            for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
                if (bar->isVisible() && bar->maximum() == bar->minimum())
                    idle.append(QString::fromLatin1(area->metaObject()->className()));
        }
        return idle;
    }

    void screenshot(const QString& what) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return idleScrollBars().isEmpty(); }, kWait))
            << idleScrollBars().join(", ").toStdString();
        const QString path = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR))
                                 .filePath(QStringLiteral("%1-%2.png").arg(what, idiom()));
        EXPECT_TRUE(window->grab().toImage().save(path)) << path.toStdString();
    }

    PrivateHome home;
};
