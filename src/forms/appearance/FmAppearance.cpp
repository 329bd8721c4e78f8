/*
 * Supplies the base look of form rows: copying it, answering for a section's header and footer,
 * and restyling the appearance that rows share. copy() makes its object through the virtual
 * newInstance(), so a subclass comes back as its own class with its defaults set, and then
 * overwrites the plain values. The header and footer builders here make no view, and the height
 * methods measure the view a section already has. restyleSharedAppearance works at once on the
 * main thread and otherwise queues the same work there.
 */
#include "forms/appearance/FmAppearance.h"

#include "forms/model/FmElement.h"
#include "forms/model/FmSection.h"
#include "platform/Dispatch.h"
#include "shell/theme/Theme.h"

#include <QDebug>
#include <QWidget>

namespace {

double viewHeight(QWidget* view) {
    // A view nobody sized yet has no frame of its own; its preferred height stands for it.
    return view->testAttribute(Qt::WA_Resized) ? view->height() : view->sizeHint().height();
}

} // namespace

// setDefaults is not virtual, so each constructor in the chain names its own version; a subclass's
// values land after its base's.
FmAppearance::FmAppearance() {
    FmAppearance::setDefaults();
}

FmAppearancePtr FmAppearance::newInstance() const {
    return std::make_shared<FmAppearance>();
}

// Fields are carried over one by one. A colour, font or alignment added to the class needs a line
// here too, or copies keep the class default for it.
FmAppearancePtr FmAppearance::copy() const {
    FmAppearancePtr made = newInstance();
    made->labelColorDisabled = labelColorDisabled;
    made->labelColorEnabled = labelColorEnabled;
    made->actionColorDisabled = actionColorDisabled;
    made->actionColorEnabled = actionColorEnabled;
    made->labelFont = labelFont;
    made->labelAlignment = labelAlignment;
    made->backgroundColorDisabled = backgroundColorDisabled;
    made->backgroundColorEnabled = backgroundColorEnabled;
    made->tableSeparatorColor = tableSeparatorColor;
    made->entryTextColorDisabled = entryTextColorDisabled;
    made->entryTextColorEnabled = entryTextColorEnabled;
    made->entryAlignment = entryAlignment;
    made->entryFont = entryFont;
    made->buttonAlignment = buttonAlignment;
    made->valueColorEnabled = valueColorEnabled;
    made->valueColorDisabled = valueColorDisabled;
    made->valueFont = valueFont;
    made->valueAlignment = valueAlignment;
    made->tableBackgroundColor = tableBackgroundColor;
    made->tableGroupedBackgroundColor = tableGroupedBackgroundColor;
    made->sectionTitleColor = sectionTitleColor;
    made->sectionTitleShadowColor = sectionTitleShadowColor;
    made->sectionTitleFont = sectionTitleFont;
    made->sectionFooterColor = sectionFooterColor;
    made->sectionFooterFont = sectionFooterFont;
    return made;
}

QWidget* FmAppearance::buildHeaderForSection(FmSection& section, FmTableViewProtocol* tableView,
                                             qint64 index) {
    Q_UNUSED(section);
    Q_UNUSED(tableView);
    Q_UNUSED(index);
    return nullptr;
}

QWidget* FmAppearance::buildFooterForSection(FmSection& section, FmTableViewProtocol* tableView,
                                             qint64 index) {
    Q_UNUSED(section);
    Q_UNUSED(tableView);
    Q_UNUSED(index);
    return nullptr;
}

// Uses the view the section holds and builds none; without one the answer is -1, which leaves the
// size to the table.
double FmAppearance::heightForHeaderInSection(FmSection& section, FmTableViewProtocol* tableView,
                                              qint64 index) {
    Q_UNUSED(tableView);
    Q_UNUSED(index);
    QWidget* view = section.headerView();
    return view ? viewHeight(view) : AutomaticDimension;
}

double FmAppearance::heightForFooterInSection(FmSection& section, FmTableViewProtocol* tableView,
                                              qint64 index) {
    Q_UNUSED(tableView);
    Q_UNUSED(index);
    QWidget* view = section.footerView();
    return view ? viewHeight(view) : AutomaticDimension;
}

void FmAppearance::cell(TableViewCell* cell, FmElement& element, const FmIndexPath& indexPath) {
    Q_UNUSED(cell);
    Q_UNUSED(element);
    Q_UNUSED(indexPath);
}

// Touches six fields, so row colours and section fonts stay as the class set them. It also moves
// values to the left, where the classic and flat defaults have them on the right.
void FmAppearance::applyFormStyle(const Theme& theme) {
    buttonAlignment = Center;
    tableBackgroundColor = theme.BackColor();
    labelFont = theme.labelFont();
    entryFont = theme.inputFont();
    valueFont = theme.inputFont();
    valueAlignment = Left;
}

void FmAppearance::restyleSharedAppearance(const Theme& theme) {
    const FmAppearancePtr shared = FmElement::appearanceForClass();
    if (Dispatch::isMainThread()) {
        shared->applyFormStyle(theme);
        return;
    }
    qWarning() << "The form appearance is restyled on the main thread, not while a form is built";
    // The theme is captured by value because the caller's reference may be gone when the main loop
    // runs this; the shared pointer keeps the appearance alive until then.
    Dispatch::dispatchMain([shared, theme] { shared->applyFormStyle(theme); });
}

Qt::Alignment FmAppearance::qtAlignment(qint32 alignment) {
    switch (alignment) {
    case Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    // A number outside the enum is treated as left.
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
