// State changes of services, sites, application pools, computers and virtual machines.
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "core/strings/StringFormat.h"
#include "forms/modules/ModuleAction.h"
#include "forms/modules/ModuleScreen.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "platform/AlertView.h"

#include <QPointer>

#include <array>

namespace {

// These numbers travel twice: confirmChange stores the pressed button's number as the alert's tag,
// and changeState turns the tag back into a word. They must therefore match the numbers of the
// toolbar buttons.
constexpr quint64 kStart = 14;
constexpr quint64 kStop = 15;
constexpr quint64 kPause = 22;
constexpr quint64 kRestart = 23;
constexpr quint64 kSuspend = 24;

// One screen whose selected row can change state.
struct StateScreen {
    const char* id;
    // The column whose value tells the server which row is meant: Path for the ESX screen, Name
    // for the others.
    const char* keyColumn;
    QString (*word)(quint64);
    const char* type;
    const char* method;
    // A function and not a text, so the message is looked up when the call is made rather than
    // when the table is built.
    QString (*message)();
    // Lets clickedButtonAtIndex start the change without knowing the screen; the method then comes
    // back to the same table row through changeState.
    void (WindowsBridgeDataController::*change)(AlertView*);
};

// Built on first use and kept for the whole run, so pointers into it stay valid. A new screen
// needs its row here and a change method that passes the same id.
const std::array<StateScreen, 6>& stateScreens() {
    static const std::array<StateScreen, 6> table{{
        {"SCREEN_WIN_SERVICE_ID", "Name", &WindowsBridgeDataController::getServiceAction,
         "Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows", "ChangeServiceStatus",
         &LocalizedStrings::OperationSuccessful, &WindowsBridgeDataController::changeServiceStatus},
        {"SCREEN_WIN_IIS_SITE_ID", "Name", &WindowsBridgeDataController::getServiceAction,
         "Quorral.Bridge.Windows.Sites, Quorral.Bridge.Windows", "ChangeStatus",
         &LocalizedStrings::OperationSuccessful, &WindowsBridgeDataController::changeSiteStatus},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID", "Name", &WindowsBridgeDataController::getServiceAction,
         "Quorral.Bridge.Windows.Computer, Quorral.Bridge.Windows", "ChangeMachineState",
         &LocalizedStrings::MachineStateChanged, &WindowsBridgeDataController::changeComputerState},
        {"SCREEN_WIN_IIS_APPLICATION_POOL_ID", "Name", &WindowsBridgeDataController::getApplicationPoolAction,
         "Quorral.Bridge.Windows.ApplicationPools, Quorral.Bridge.Windows", "ChangeStatus",
         &LocalizedStrings::OperationSuccessful, &WindowsBridgeDataController::changeApplicationPoolStatus},
        {"SCREEN_WIN_HYPERVISOR_ID", "Name", &WindowsBridgeDataController::getHyperVisorAction,
         "Quorral.Bridge.Windows.HyperVisor, Quorral.Bridge.Windows", "ChangeVirtualMachineState",
         &LocalizedStrings::MachineStateChanged,
         &WindowsBridgeDataController::changeHyperVisorVirtualMachineState},
        {"SCREEN_WIN_ESX_ID", "Path", &WindowsBridgeDataController::getESXAction,
         "Quorral.Bridge.Windows.VmxHost, Quorral.Bridge.Windows", "ChangeGuestState",
         &LocalizedStrings::MachineStateChanged, &WindowsBridgeDataController::changeESXVirtualMachineState},
    }};
    return table;
}

// Null means the screen has no state changes; clickedButtonAtIndex uses that to tell the state
// questions from the directory ones.
const StateScreen* stateScreen(const QString& id) {
    for (const StateScreen& screen : stateScreens())
        if (id == QLatin1String(screen.id))
            return &screen;
    return nullptr;
}

} // namespace

// Words for services, sites and computers, and also for the question about virtual machines. An
// unknown number gives an empty text, which changeState refuses to send.
QString WindowsBridgeDataController::getServiceAction(quint64 button) {
    switch (button) {
    case kStart:
        return QStringLiteral("Start");
    case kStop:
        return QStringLiteral("Stop");
    case kPause:
        return QStringLiteral("Pause");
    case kRestart:
        return QStringLiteral("Restart");
    case kSuspend:
        return QStringLiteral("Suspend");
    default:
        return {};
    }
}

// Only three buttons have a word here: 23 becomes Recycle, while 22 and 24 give an empty text.
QString WindowsBridgeDataController::getApplicationPoolAction(quint64 button) {
    switch (button) {
    case kStart:
        return QStringLiteral("Start");
    case kStop:
        return QStringLiteral("Stop");
    case kRestart:
        return QStringLiteral("Recycle");
    default:
        return {};
    }
}

// The same buttons as for services but with other words: 14 sends Enabled and 15 sends ShutDown.
QString WindowsBridgeDataController::getHyperVisorAction(quint64 button) {
    switch (button) {
    case kStart:
        return QStringLiteral("Enabled");
    case kStop:
        return QStringLiteral("ShutDown");
    case kPause:
        return QStringLiteral("Paused");
    case kRestart:
        return QStringLiteral("Reboot");
    case kSuspend:
        return QStringLiteral("Suspended");
    default:
        return {};
    }
}

// Pause (22) and restart (23) have no word on this screen, so changeState answers them with the
// failure message.
QString WindowsBridgeDataController::getESXAction(quint64 button) {
    switch (button) {
    case kStart:
        return QStringLiteral("Enabled");
    case kStop:
        return QStringLiteral("Disabled");
    case kSuspend:
        return QStringLiteral("Suspended");
    default:
        return {};
    }
}

void WindowsBridgeDataController::showServiceAction(QObject* button) {
    confirmChange(button, QStringLiteral("%@ the Service?"), &getServiceAction);
}

void WindowsBridgeDataController::showSiteAction(QObject* button) {
    confirmChange(button, QStringLiteral("%@ the Site?"), &getServiceAction);
}

void WindowsBridgeDataController::showApplicationPoolAction(QObject* button) {
    confirmChange(button, QStringLiteral("%@ the Application Pool?"), &getApplicationPoolAction);
}

// On the Hyper-V screen, button 14 asks "Start the Computer?" and then sends Enabled.
void WindowsBridgeDataController::showComputerAction(QObject* button) {
    // Virtual machines are asked with the service words; the call sends their own word.
    confirmChange(button, QStringLiteral("%@ the Computer?"), &getServiceAction);
}

// Only asks the question; nothing is sent until clickedButtonAtIndex gets the answer. Without a
// selected row there is no question.
void WindowsBridgeDataController::confirmChange(QObject* button, const QString& format,
                                                QString (*word)(quint64)) {
    if (!isRowSelected())
        return;
    const quint64 number = ModuleScreen::buttonNumber(button, lastClickedButton);
    // The tag carries the button over to the answer: 23 with the service format asks "Restart the
    // Service?" under tag 23.
    ModuleAction::confirm(StringFormat::fill(format, {word(number)}), this, static_cast<int>(number));
}

// Routes an alert's answer by screen first and by tag second. On a state screen the tag is a
// button number, so the directory tags are looked at only elsewhere.
void WindowsBridgeDataController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    if (!alertView)
        return;
    // The password entries hear Cancel as well: it ends the flow and forgets the first entry.
    if (!stateScreen(ModuleScreen::currentId(this)) &&
        (alertView->tag() == kPasswordTag || alertView->tag() == kRetypePasswordTag)) {
        changeUserPassword(alertView, buttonIndex);
        return;
    }
    // Index 1 is the confirming button; other answers end here, so the branches below act only on
    // a yes.
    if (buttonIndex != 1)
        return;
    if (const StateScreen* screen = stateScreen(ModuleScreen::currentId(this))) {
        (this->*screen->change)(alertView);
        return;
    }
    if (alertView->tag() == kUserStateTag) {
        changeUserState(alertView, buttonIndex);
        return;
    }
    if (alertView->tag() == kUnlockTag) {
        unlockUser(alertView, buttonIndex);
        return;
    }
    TableDataController::clickedButtonAtIndex(alertView, buttonIndex);
}

void WindowsBridgeDataController::changeServiceStatus(AlertView* alertView) {
    changeState(QStringLiteral("SCREEN_WIN_SERVICE_ID"), alertView);
}

void WindowsBridgeDataController::changeSiteStatus(AlertView* alertView) {
    changeState(QStringLiteral("SCREEN_WIN_IIS_SITE_ID"), alertView);
}

void WindowsBridgeDataController::changeApplicationPoolStatus(AlertView* alertView) {
    changeState(QStringLiteral("SCREEN_WIN_IIS_APPLICATION_POOL_ID"), alertView);
}

void WindowsBridgeDataController::changeComputerState(AlertView* alertView) {
    changeState(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID"), alertView);
}

void WindowsBridgeDataController::changeHyperVisorVirtualMachineState(AlertView* alertView) {
    changeState(QStringLiteral("SCREEN_WIN_HYPERVISOR_ID"), alertView);
}

void WindowsBridgeDataController::changeESXVirtualMachineState(AlertView* alertView) {
    changeState(QStringLiteral("SCREEN_WIN_ESX_ID"), alertView);
}

// Shared end of the change methods: the table row gives the word, the key column, the server
// method and the message for that screen.
void WindowsBridgeDataController::changeState(const QString& stateScreenId, AlertView* alertView) {
    const StateScreen* screen = stateScreen(stateScreenId);
    const GridViewControllerProtocol* grid = mainGridViewController();
    if (!screen || !grid || !alertView)
        return;
    const QString word = screen->word(static_cast<quint64>(alertView->tag()));
    // Read when the answer arrives, not when the question was asked, so the key is that of the row
    // selected by then.
    const QVariant key =
        getColumnValueInScreen(stateScreenId, QString::fromLatin1(screen->keyColumn), grid->parentLink());
    // Without a word or a key the server would get a shorter call it cannot read; nothing is sent.
    if (word.isEmpty() || !key.isValid() || key.toString().isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::OperationFailed(), true);
        return;
    }
    QPointer<WindowsBridgeDataController> self(this);
    // The server gets the key first and the word second, for example {Spooler, Stop} for button 15
    // on the services screen. The list is requested again afterwards to show the new state.
    ModuleAction::call(QString::fromLatin1(screen->type), QString::fromLatin1(screen->method), {key, word},
                       viewController(), screen->message(), this, [self] {
                           if (self)
                               self->refreshView();
                       });
}
