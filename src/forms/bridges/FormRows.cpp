/*
 * Builds form rows as shared pointers to the common element type, so callers can add them to a
 * section without knowing the concrete class. A row's bind string, such as "numberValue:tiles",
 * ends in the key under which the preferences form reads the value back on saving. Labels and
 * buttons carry no bind.
 */
#include "forms/bridges/FormRows.h"

#include "forms/elements/FmBooleanElement.h"
#include "forms/elements/FmButtonElement.h"
#include "forms/elements/FmDecimalElement.h"
#include "forms/elements/FmEntryElement.h"
#include "forms/elements/FmLabelElement.h"
#include "forms/elements/FmRadioElement.h"

namespace {
constexpr qint64 kAutocorrectionOff = 1;
}

FmElementPtr FormRows::entry(const QString& title, const QString& bind) {
    auto row = std::make_shared<FmEntryElement>(title, QVariant());
    row->setBind(bind);
    row->autocorrectionType = kAutocorrectionOff;
    return row;
}

FmElementPtr FormRows::secret(const QString& title, const QString& bind) {
    auto row = std::make_shared<FmEntryElement>(title, QVariant());
    row->setBind(bind);
    row->secureTextEntry = true;
    return row;
}

FmElementPtr FormRows::number(const QString& title, const QString& bind) {
    auto row = std::make_shared<FmDecimalElement>(title, QVariant());
    row->setBind(bind);
    row->autocorrectionType = kAutocorrectionOff;
    return row;
}

FmElementPtr FormRows::toggle(const QString& title, const QString& bind, bool on) {
    auto row = std::make_shared<FmBooleanElement>(title, on);
    row->setBind(bind);
    return row;
}

// Wraps each string in a QVariant. The call below then picks the QVariantList overload, not this
// one again.
FmElementPtr FormRows::choice(const QString& title, const QString& bind, const QStringList& items) {
    QVariantList list;
    for (const QString& item : items)
        list.append(item);
    return choice(title, bind, list);
}

FmElementPtr FormRows::choice(const QString& title, const QString& bind, const QVariantList& items) {
    // This constructor takes the items first and the title last, unlike the other rows.
    auto row = std::make_shared<FmRadioElement>(items, 0, title);
    row->setBind(bind);
    return row;
}

FmElementPtr FormRows::label(const QString& title) {
    return std::make_shared<FmLabelElement>(title, QVariant());
}

// The action is a method name with a trailing colon, such as "onSave:".
FmElementPtr FormRows::button(const QString& title, const QString& controllerAction) {
    auto row = std::make_shared<FmButtonElement>(title);
    row->setControllerAction(controllerAction);
    return row;
}
