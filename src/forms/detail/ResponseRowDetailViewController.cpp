/*
 * Turns one result row into a read-only form. The row becomes a map of values by column name, each
 * shown column's value is made into text, and the measured width of header and text decides
 * whether they share a line. Width, theme and font are settled once before the loop, so the
 * columns are judged by the same measure. No state is kept between calls: the form is built from
 * the arguments, with the screen size and the current theme as fallbacks.
 */
#include "forms/detail/ResponseRowDetailViewController.h"

#include "core/helpers/Strings.h"
#include "core/mapping/KeyValueCoding.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/elements/FmLabelElement.h"
#include "forms/elements/FmTextElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "platform/Device.h"
#include "shell/theme/Theme.h"

#include <QFontMetricsF>
#include <QWidget>

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only spaces and tabs: line breaks inside a value are the value's own.
QString trimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    // Both loops stop when the bounds meet, so a text of blanks alone comes out empty and at() is
    // not asked for an index outside it. " a b " gives "a b".
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

ResponseRowDetailViewController::ResponseRowDetailViewController(QObject* parent)
    : QuickDetailViewController(parent) {}

QString ResponseRowDetailViewController::displayText(const QVariant& value) {
    if (KeyValueCoding::isNil(value))
        return QStringLiteral("(null)");
    // Lists and maps as the exports write them.
    QString text = Strings::jsonText(value);
    // Tested for null, not for empty: an empty text from jsonText is kept as the value's text.
    if (text.isNull())
        text = FmLabelElement::describe(value);
    return trimBlanks(text);
}

FmRootElementPtr ResponseRowDetailViewController::createResponseRowDetailWithTitle(
    const QString& title, const ResponseColumns& columns, const ResponseRowPtr& row,
    BaseViewController* parentController) {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setControllerName(QStringLiteral("ResponseRowDetailViewController"));
    root->setTitle(title.isNull() ? LocalizedStrings::Detail() : title);

    // Without a row the map is empty and the lookups below find nothing, yet the shown columns
    // still get their headers.
    const QVariantMap values = row ? row->ToDictionary(columns) : QVariantMap();
    const double width = parentController && parentController->isViewLoaded()
                             ? parentController->view()->width()
                             : Device::screenSize().width();
    const std::shared_ptr<Theme> style = parentController && parentController->currentStyle
                                             ? parentController->currentStyle
                                             : Theme::current();
    const QFontMetricsF metrics(style ? style->DetailRowLabelFont() : QFont());

    auto section = std::make_shared<FmSection>();
    for (const ResponseColumn& column : columns) {
        // Hide must be exactly "N" for the column to show; an empty Hide leaves it out too.
        if (column.Name.startsWith(QLatin1String(ImageColumnPrefix)) || column.Hide != QLatin1String("N"))
            continue;
        const QString value = displayText(values.value(column.Name));
        const double needed = metrics.horizontalAdvance(column.Header) + metrics.horizontalAdvance(value);
        // At a width of 320 the limit is 260: a header of 150 with a value of 110 still shares one
        // row, while a value of 111 moves to a text element under its header.
        if (needed > width - 60) {
            section->addElement(std::make_shared<FmLabelElement>(column.Header, QString()));
            section->addElement(std::make_shared<FmTextElement>(value));
        } else {
            section->addElement(std::make_shared<FmLabelElement>(column.Header, value));
        }
    }
    root->addSection(section);
    return root;
}
