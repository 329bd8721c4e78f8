// The standard connection form that the modules' connection forms start from.
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/detail/QuickDetailViewController.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"

namespace {

// A row made as the label row's initialiser makes it, with no value: every input trait 0, kept selected
// after a tap. A number row so made holds no number until the record gives it one.
template <typename Row> std::shared_ptr<Row> field(const QString& title, const QString& bind) {
    auto row = std::make_shared<Row>(title, QVariant());
    row->setBind(bind);
    return row;
}

} // namespace

FmRootElementPtr QuickDetailViewController::createServerFormWithTitle(const QString& title,
                                                                      const QString& controllerName) {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(title);
    root->setControllerName(controllerName);

    auto server = std::make_shared<FmSection>();
    const std::shared_ptr<FmEntryElement> rows[] = {
        field<FmEntryElement>(LocalizedStrings::Name(), QStringLiteral("textValue:name")),
        field<FmEntryElement>(LocalizedStrings::Server(), QStringLiteral("textValue:server")),
        field<FmDecimalElement>(LocalizedStrings::Port(), QStringLiteral("numberValue:port"))};
    for (const auto& row : rows) {
        row->autocorrectionType = 1;
        server->addElement(row);
    }
    root->addSection(server);

    auto login = std::make_shared<FmSection>(LocalizedStrings::LoginInfo());
    const auto user = field<FmEntryElement>(LocalizedStrings::User(), QStringLiteral("textValue:user"));
    user->autocorrectionType = 1;
    login->addElement(user);
    const auto password =
        field<FmEntryElement>(LocalizedStrings::Password(), QStringLiteral("textValue:password"));
    password->secureTextEntry = true;
    login->addElement(password);
    root->addSection(login);

    auto save = std::make_shared<FmSection>();
    save->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(save);
    return root;
}
