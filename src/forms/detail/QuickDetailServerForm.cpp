// The standard connection form that the modules' connection forms start from.
#include "core/strings/LocalizedStrings.h"
#include "forms/binding/FmClassRegistry.h"
#include "forms/detail/QuickDetailViewController.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

#include <QDebug>

namespace {

// A row of a kind the toolkit registers by name, made as the label row's initWithTitle:Value: with no
// value makes it: every input trait 0, kept selected.
FmElementPtr makeRow(const char* kind, const QString& title, const QString& bind) {
    const auto row = std::dynamic_pointer_cast<FmElement>(FmClassRegistry::create(QLatin1String(kind)));
    if (!row) {
        qWarning().noquote() << "No row kind" << kind << "for the connection form";
        return nullptr;
    }
    row->setValueForKey(QStringLiteral("title"), title);
    row->setBind(bind);
    if (!bind.isEmpty()) {
        row->setValueForKey(QStringLiteral("autocapitalizationType"), 0);
        row->setValueForKey(QStringLiteral("keyboardType"), 0);
        row->setValueForKey(QStringLiteral("keepSelected"), true);
    }
    return row;
}

void add(const FmSectionPtr& section, const FmElementPtr& row) {
    if (row)
        section->addElement(row);
}

} // namespace

FmRootElementPtr QuickDetailViewController::createServerFormWithTitle(const QString& title,
                                                                      const QString& controllerName) {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(title);
    root->setControllerName(controllerName);

    auto server = std::make_shared<FmSection>();
    for (const auto& [kind, caption, bind] :
         {std::tuple{"FmEntryElement", LocalizedStrings::Name(), QStringLiteral("textValue:name")},
          std::tuple{"FmEntryElement", LocalizedStrings::Server(), QStringLiteral("textValue:server")},
          std::tuple{"FmDecimalElement", LocalizedStrings::Port(), QStringLiteral("numberValue:port")}}) {
        const FmElementPtr row = makeRow(kind, caption, bind);
        if (row)
            row->setValueForKey(QStringLiteral("autocorrectionType"), 1);
        add(server, row);
    }
    root->addSection(server);

    auto login = std::make_shared<FmSection>(LocalizedStrings::LoginInfo());
    const FmElementPtr user =
        makeRow("FmEntryElement", LocalizedStrings::User(), QStringLiteral("textValue:user"));
    if (user)
        user->setValueForKey(QStringLiteral("autocorrectionType"), 1);
    add(login, user);
    const FmElementPtr password =
        makeRow("FmEntryElement", LocalizedStrings::Password(), QStringLiteral("textValue:password"));
    if (password)
        password->setValueForKey(QStringLiteral("secureTextEntry"), true);
    add(login, password);
    root->addSection(login);

    auto save = std::make_shared<FmSection>();
    const FmElementPtr button = makeRow("FmButtonElement", LocalizedStrings::Save(), QString());
    if (button)
        button->setControllerAction(QStringLiteral("onSave:"));
    add(save, button);
    root->addSection(save);
    return root;
}
