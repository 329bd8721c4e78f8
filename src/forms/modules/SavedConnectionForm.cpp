/*
 * Builds a connection form's rows from a table and turns the submitted values into a record for
 * the list to store. Save finds the list through the calling screen, applyValues writes the values
 * into the current row's record, and the list's saveRow decides whether it is kept. The order
 * inside applyValues matters: typed secrets are compared with the record's old ones before the
 * final copy overwrites them.
 */
#include "forms/modules/SavedConnectionForm.h"

#include "core/crypto/CryptoHelper.h"
#include "core/mapping/DictionaryRunTime.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"
#include "shell/controllers/BaseViewController.h"

namespace {

// The binding is a value kind followed by the record's key: a Number field with key "port" gives
// "numberValue:port". Kind::Secret just picks the masked row; sealing goes by the table's secrets
// list, so a secret field has to appear in both.
FmElementPtr row(const SavedConnectionFormTable::Field& field) {
    const QString title = field.title();
    const QString key = QString::fromLatin1(field.key);
    switch (field.kind) {
    case SavedConnectionFormTable::Kind::Secret:
        return FormRows::secret(title, QStringLiteral("textValue:") + key);
    case SavedConnectionFormTable::Kind::Number:
        return FormRows::number(title, QStringLiteral("numberValue:") + key);
    case SavedConnectionFormTable::Kind::Switch:
        return FormRows::toggle(title, QStringLiteral("boolValue:") + key, false);
    case SavedConnectionFormTable::Kind::Text:
        break;
    }
    return FormRows::entry(title, QStringLiteral("textValue:") + key);
}

std::shared_ptr<FmSection> section(const std::vector<SavedConnectionFormTable::Field>& fields,
                                   const QString& title = QString()) {
    auto made = std::make_shared<FmSection>(title);
    for (const SavedConnectionFormTable::Field& field : fields)
        made->addElement(row(field));
    return made;
}

} // namespace

// The table is kept by reference, so it must outlive the form.
SavedConnectionForm::SavedConnectionForm(const SavedConnectionFormTable& table, QObject* parent)
    : QuickDetailViewController(parent), table_(table) {}

FmRootElementPtr SavedConnectionForm::formFor(const SavedConnectionFormTable& table) {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(table.title());
    root->setControllerName(QString::fromLatin1(table.controller));
    root->addSection(section(table.identity));
    root->addSection(section(table.login, LocalizedStrings::LoginInfo()));
    auto save = std::make_shared<FmSection>();
    save->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(save);
    return root;
}

ServerPtr SavedConnectionForm::applyValues(QVariantMap& values) {
    const ServerPtr record = currentRow().value<ServerPtr>();
    if (!record)
        return nullptr;
    if (table_.prepare)
        table_.prepare(*record);
    // A key that the form did send, even with an empty value, is left to the copy at the end.
    for (const ServerField& field : table_.defaults)
        if (!values.contains(QString::fromLatin1(field.key)))
            record->setProperty(field.key, field.value);
    for (const char* secret : table_.secrets) {
        const QString key = QString::fromLatin1(secret);
        if (!values.contains(key))
            continue;
        const QString typed = values.value(key).toString();
        if (typed.isEmpty()) {
            // A cleared row is no secret: the list refuses it where it must, rather than store a sealed
            // empty text.
            record->setProperty(secret, QString());
            values.insert(key, QString());
        } else if (record->property(secret).toString() != typed) {
            // The row shows the stored envelope; only a different text is newly typed.
            const QString sealed = CryptoHelper::encrypt(typed);
            if (sealed.isEmpty()) {
                MessageHelper::ShowMessage(LocalizedStrings::getLocalizedString(QStringLiteral(
                                               "The password could not be sealed; nothing was saved.")),
                                           true);
                return nullptr;
            }
            record->setProperty(secret, sealed);
            // The sealed text replaces the typed one in the values as well; otherwise the copy
            // below would put the clear text back over the envelope.
            values.insert(key, sealed);
        }
    }
    DictionaryRunTime::classFromDictionary(values, &Server::staticMetaObject, PropertyTarget(record.get()));
    return record;
}

// The map comes by value, so the changes applyValues makes to it do not reach the caller's copy.
// saveRow is called by name because the list is known here just as a BaseDataController. A missing
// list, a missing record or a failed sealing ends in false before the list is asked.
bool SavedConnectionForm::Save(QVariantMap values) {
    BaseViewController* screen = caller();
    BaseDataController* list = screen ? screen->dataController.get() : nullptr;
    if (!list)
        return false;
    const ServerPtr record = applyValues(values);
    if (!record)
        return false;
    return Invocation::invoke(list, QStringLiteral("saveRow"), {QVariant::fromValue(record)}).toBool();
}
