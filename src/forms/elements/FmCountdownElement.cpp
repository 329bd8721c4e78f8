/*
 * Keeps a duration as whole seconds and derives the date from the clock at each read, so reading
 * it twice a minute apart gives dates a minute apart. Writing goes through the seconds alone.
 */
#include "forms/elements/FmCountdownElement.h"

#include "core/mapping/KeyValueCoding.h"

#include <QDebug>

FmCountdownElement::FmCountdownElement() {
    setMode(3);
}

TableViewCell* FmCountdownElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                       FmControllerProtocol* controller) {
    // The mode can be changed after construction, so it is put back before the base builds the
    // cell.
    setMode(3);
    return FmDateTimeInlineElement::getCellForTableView(tableView, controller);
}

QDateTime FmCountdownElement::dateValue() const {
    return QDateTime::currentDateTime().addSecs(ticks_);
}

void FmCountdownElement::setDateValue(const QDateTime& date) {
    Q_UNUSED(date);
    qWarning() << "Don't set the date on the FmCountdownElement";
}

void FmCountdownElement::setTicksValue(const QVariant& ticks) {
    if (KeyValueCoding::isNil(ticks)) {
        ticks_ = 0;
        return;
    }
    // Fractions are cut off, so 90.7 is kept as 90; a value that cannot be converted leaves the
    // old seconds.
    if (const std::optional<QVariant> seconds =
            convertedFor("ticksValue", ticks, QMetaType::fromType<double>()))
        ticks_ = qint64(seconds->toDouble());
}
