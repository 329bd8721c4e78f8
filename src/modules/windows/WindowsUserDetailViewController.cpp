/*
 * Builds the form for a new directory user and passes what was typed to the list that opened it.
 * The entries are bound by name to the properties of WindowsUser; Save copies the values into the
 * current row's record and then calls saveUser on the list, which takes over from there.
 */
#include "modules/windows/WindowsUserDetailViewController.h"

#include "core/mapping/DictionaryRunTime.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"
#include "modules/windows/WindowsUser.h"
#include "shell/controllers/BaseViewController.h"

WindowsUserDetailViewController::WindowsUserDetailViewController(QObject* parent)
    : QuickDetailViewController(parent) {}

FmRootElementPtr WindowsUserDetailViewController::createForm() {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(LocalizedStrings::User());
    root->setControllerName(QStringLiteral("WindowsUserDetailViewController"));

    auto user = std::make_shared<FmSection>();
    // The part after the colon has to match a property of WindowsUser exactly; the compiler does
    // not check it.
    user->addElement(FormRows::entry(LocalizedStrings::FirstName(), QStringLiteral("textValue:firstName")));
    user->addElement(FormRows::entry(LocalizedStrings::LastName(), QStringLiteral("textValue:lastName")));
    user->addElement(FormRows::entry(LocalizedStrings::LogonName(), QStringLiteral("textValue:logonName")));
    user->addElement(FormRows::secret(LocalizedStrings::Password(), QStringLiteral("textValue:password")));
    root->addSection(user);

    auto save = std::make_shared<FmSection>();
    save->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(save);
    return root;
}

void WindowsUserDetailViewController::Save(QVariantMap values, QObject* sender) {
    // Yields null when the row holds some other type. Otherwise the pointer is shared with the
    // row, so the copy below changes the row's own record.
    const WindowsUserPtr record = currentRow().value<WindowsUserPtr>();
    BaseViewController* screen = caller();
    BaseDataController* list = screen ? screen->dataController.get() : nullptr;
    // Without a record, a calling screen or its list, nothing is copied or sent.
    if (!record || !list)
        return;
    DictionaryRunTime::classFromDictionary(values, &WindowsUser::staticMetaObject,
                                           PropertyTarget(record.get()));
    // Must follow the copy, since saveUser receives the record itself and not the typed values.
    Invocation::invoke(list, QStringLiteral("saveUser"),
                       {QVariant::fromValue(record), QVariant::fromValue(sender)});
}
