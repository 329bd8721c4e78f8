// Directory users: create, remove, group membership, enable or disable, unlock.
#include "core/bridge/BridgeCaller.h"
#include "core/crypto/StringEncryption.h"
#include "core/messages/AlertViewHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "forms/modules/ModuleAction.h"
#include "forms/modules/ModuleScreen.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/registry/Invocation.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsUser.h"
#include "platform/AlertView.h"

#include <QPointer>

namespace {

const QString kDirectory = QStringLiteral("Quorral.Bridge.Windows.ActiveDirectory, Quorral.Bridge.Windows");
const QString kUsers = QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID");
const QString kMemberOf = QStringLiteral("SCREEN_WIN_USER_MEMBEROF_ID");
const QString kGroupPicker = QStringLiteral("SCREEN_WIN_USER_GROUP_SELECTION_ID");

} // namespace

// Reads the users list even when a screen above it, such as the group picker, is in front: the
// lookup names the screen and is given the grid's parent link. A missing value gives an empty
// text, which callDirectory turns into a failure.
QString WindowsBridgeDataController::userColumn(const QString& column) const {
    const GridViewControllerProtocol* grid = mainGridViewController();
    return getColumnValueInScreen(kUsers, column, grid ? grid->parentLink() : nullptr).toString();
}

// The common way out for actions on an existing user. The first parameter must be the DN; an empty
// one ends in a failure message and done is not run.
void WindowsBridgeDataController::callDirectory(const QString& method, const QVariantList& parameters,
                                                const QString& message, std::function<void()> done,
                                                QObject* delegate) {
    // Every user call starts with the user's name in the directory; without it nothing can be sent.
    if (parameters.isEmpty() || parameters.first().toString().isEmpty()) {
        MessageHelper::ShowMessage(LocalizedStrings::OperationFailed(), true);
        return;
    }
    ModuleAction::call(kDirectory, method, parameters, delegate ? delegate : viewController(), message, this,
                       std::move(done));
}

// Both callers take an empty result as a failure and send nothing.
QString WindowsBridgeDataController::sealForBridge(const QString& text) {
    return StringEncryption::EncryptString(text, BridgeCaller::AppToken());
}

// What is added depends on the list in front: a membership through the group picker or a new user
// through the detail form. Other screens do nothing.
void WindowsBridgeDataController::addRow() {
    GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return;
    if (screen->id == kMemberOf) {
        // From now on this list's rows lead to the group picker.
        screen->childscreen = kGroupPicker;
        // Comes after childscreen is set, so the segue already leads to the picker.
        grid->performSegueWithIdentifier(screen->toSegue, viewController());
        return;
    }
    if (screen->id != kUsers)
        return;
    auto user = std::make_shared<WindowsUser>();
    Util::initObjectWithEmptyString(user.get());
    grid->ShowDetail(QVariant::fromValue(user));
}

// Collects the errors of all four fields before showing them together, so the user is not told of
// them one at a time. Only emptiness is tested here.
void WindowsBridgeDataController::saveUser(const QVariant& record, QObject* sender) {
    const WindowsUserPtr user = record.value<WindowsUserPtr>();
    if (!user)
        return;
    QStringList errors;
    if (user->firstName.isEmpty())
        errors.append(LocalizedStrings::FirstNameIsInvalid());
    if (user->lastName.isEmpty())
        errors.append(LocalizedStrings::LastNameIsInvalid());
    if (user->logonName.isEmpty())
        errors.append(LocalizedStrings::LogonNameIsInvalid());
    if (user->password.isEmpty())
        errors.append(LocalizedStrings::PasswordInvalid());
    if (!errors.isEmpty()) {
        MessageHelper::ShowMultipleMessage(errors, false);
        return;
    }
    // Sealed afresh at each save, the password never matches a save under way: the names tell it.
    const QVariantList names{user->logonName, user->firstName, user->lastName};
    // The same delegate has to serve the running check and the call, since the check looks for a
    // call made for it.
    QObject* delegate = sender ? sender : viewController();
    if (BridgeCaller::isRunning(delegate, kDirectory, QStringLiteral("CreateUser"), names, true))
        return;
    const QString sealed = sealForBridge(user->password);
    if (sealed.isEmpty()) {
        // Never sent in the clear.
        MessageHelper::ShowMessage(LocalizedStrings::OperationFailed(), true);
        return;
    }
    // The form may be closed while the call runs; the QPointer then reads null and afterSave is
    // skipped.
    const QPointer<QObject> form(sender);
    ModuleAction::call(kDirectory, QStringLiteral("CreateUser"), names + QVariantList{sealed}, delegate,
                       LocalizedStrings::UserCreated(), this, [form] {
                           if (form)
                               Invocation::invoke(form, QStringLiteral("afterSave"));
                       });
}

// The same action removes a user or a membership, depending on the screen in front; on other
// screens nothing happens.
bool WindowsBridgeDataController::deleteRow() {
    const QString id = ModuleScreen::currentId(this);
    if (id == kUsers)
        removeUser();
    else if (id == kMemberOf)
        removeGroup();
    return false;
}

void WindowsBridgeDataController::removeUser() {
    QPointer<WindowsBridgeDataController> self(this);
    callDirectory(QStringLiteral("RemoveUser"), {userColumn(QStringLiteral("DN"))},
                  LocalizedStrings::UserRemoved(), [self] { self->refreshView(); });
}

// Shows the failure itself when no group is found, so callers just return on an empty text.
QString WindowsBridgeDataController::chosenGroup(const QString& screenId) {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const QString group =
        getColumnValueInScreen(screenId, QStringLiteral("DN"), grid ? grid->parentLink() : nullptr)
            .toString();
    if (group.isEmpty())
        MessageHelper::ShowMessage(LocalizedStrings::OperationFailed(), true);
    return group;
}

void WindowsBridgeDataController::removeGroup() {
    const QString group = chosenGroup(kMemberOf);
    if (group.isEmpty())
        return;
    QPointer<WindowsBridgeDataController> self(this);
    // One server method serves both directions: the third parameter Yes removes the user from the
    // group, and No, sent by saveGroup, adds it.
    callDirectory(QStringLiteral("AddRemoveUserToGroup"),
                  {userColumn(QStringLiteral("DN")), group, QStringLiteral("Yes")},
                  LocalizedStrings::UserRemovedFromGroup(), [self] {
                      // The selection goes before the reload: with row 2 removed, index 2 could
                      // otherwise stand for another membership, and a second delete would hit that
                      // one.
                      if (GridViewControllerProtocol* list = self->mainGridViewController())
                          list->setSelectedIndex(-1);
                      self->refreshView();
                  });
}

void WindowsBridgeDataController::saveGroup() {
    const QString group = chosenGroup(kGroupPicker);
    if (group.isEmpty())
        return;
    QPointer<WindowsBridgeDataController> self(this);
    callDirectory(QStringLiteral("AddRemoveUserToGroup"),
                  {userColumn(QStringLiteral("DN")), group, QStringLiteral("No")},
                  LocalizedStrings::UserAddedToGroup(),
                  [self] { ModuleScreen::reloadBelowTop(self, false); });
}

// The title offers the opposite of the current state. Anything but Yes in IsActive, an empty value
// included, counts as inactive and offers Enable.
void WindowsBridgeDataController::showEanbleDisableUser() {
    const bool active = userColumn(QStringLiteral("IsActive")) == QStringLiteral("Yes");
    AlertViewHelper::showAlertWithTitle(active ? QStringLiteral("Disable") : QStringLiteral("Enable"),
                                        QStringLiteral("User %1?").arg(userColumn(QStringLiteral("Name"))),
                                        this, kUserStateTag);
}

void WindowsBridgeDataController::changeUserState(AlertView* alertView, int buttonIndex) {
    Q_UNUSED(alertView);
    if (buttonIndex != 1)
        return;
    // Read again at the answer and inverted: an IsActive of Yes sends No as the new state,
    // anything else sends Yes.
    const bool active = userColumn(QStringLiteral("IsActive")) == QStringLiteral("Yes");
    QPointer<WindowsBridgeDataController> self(this);
    callDirectory(QStringLiteral("ChangeUserState"),
                  {userColumn(QStringLiteral("DN")), active ? QStringLiteral("No") : QStringLiteral("Yes")},
                  LocalizedStrings::UserStateChanged(), [self] { ModuleScreen::reloadBelowTop(self, true); });
}

void WindowsBridgeDataController::showUnlockUser() {
    // Only an exact No stops here; an empty or other value still leads to the question.
    if (userColumn(QStringLiteral("IsLocked")) == QStringLiteral("No")) {
        MessageHelper::ShowMessage(LocalizedStrings::UserAlreadyUnlocked(), false);
        return;
    }
    AlertViewHelper::showAlertWithTitle(QStringLiteral("Unlock"),
                                        QStringLiteral("User %1?").arg(userColumn(QStringLiteral("Name"))),
                                        this, kUnlockTag);
}

void WindowsBridgeDataController::unlockUser(AlertView* alertView, int buttonIndex) {
    Q_UNUSED(alertView);
    if (buttonIndex != 1)
        return;
    QPointer<WindowsBridgeDataController> self(this);
    callDirectory(QStringLiteral("UnlockUser"), {userColumn(QStringLiteral("DN"))},
                  LocalizedStrings::UserUnlocked(), [self] { ModuleScreen::reloadBelowTop(self, true); });
}

// Wipes what an earlier, unfinished flow may have left before the first question is asked.
void WindowsBridgeDataController::setUserPassword() {
    forgetPassword();
    promptPassword(false);
}

// Asks one of the two questions. They differ in title and tag, and changeUserPassword knows by the
// tag which entry it has received.
void WindowsBridgeDataController::promptPassword(bool retype) {
    auto* alert =
        new AlertView(retype ? LocalizedStrings::RetypePassword() : LocalizedStrings::NewPassword(),
                      QStringLiteral("\n"), this, LocalizedStrings::Cancel(), {LocalizedStrings::OK()});
    alert->setAlertViewStyle(AlertView::Style::SecureTextInput);
    alert->setTag(retype ? kRetypePasswordTag : kPasswordTag);
    alert->show();
}

// Runs once for each entry. The first is kept in password_ and starts the second question; the
// second is compared with it and, if equal, sealed and sent. For the entries abc and abd the
// answer is the mismatch message and no call.
void WindowsBridgeDataController::changeUserPassword(AlertView* alertView, int buttonIndex) {
    if (buttonIndex != 1 || !alertView) {
        forgetPassword();
        return;
    }
    if (alertView->tag() == kPasswordTag) {
        forgetPassword();
        // An own copy of the characters, so wiping it overwrites them in place.
        const QString typed = alertView->textFieldText();
        password_ = QString(typed.constData(), typed.size());
        promptPassword(true);
        return;
    }
    // Compared before forgetPassword, which empties password_; from there on, no way out leaves
    // the first entry behind.
    const bool same = alertView->textFieldText() == password_;
    forgetPassword();
    if (!same) {
        MessageHelper::ShowMessage(LocalizedStrings::PasswordNotMatch(), false);
        return;
    }
    // The text comes from the alert, since password_ is empty by now; the two were found equal
    // above.
    const QString sealed = sealForBridge(alertView->textFieldText());
    if (sealed.isEmpty()) {
        // Never sent in the clear.
        MessageHelper::ShowMessage(LocalizedStrings::OperationFailed(), true);
        return;
    }
    callDirectory(QStringLiteral("ChangeUserPassword"), {userColumn(QStringLiteral("DN")), sealed},
                  LocalizedStrings::PasswordChanged(), [] {});
}

void WindowsBridgeDataController::forgetPassword() {
    // Must come before clear, which only lets the buffer go. QString overwrites in place only
    // while its buffer is not shared, hence the own copy made in changeUserPassword.
    password_.fill(QChar());
    password_.clear();
}
