/*
 * Styles a row's title and value labels from its appearance and divides the cell's width between
 * them. applyAppearanceForElement keeps the row, through which getMaxValueSize reaches the other
 * rows of the section; until it has run, the title column comes out as 0 for a cell with a title.
 * layoutSubviews lets the base class place its parts first and then sets both labels again,
 * starting from the value's width or from the title column, as the labeling policy says.
 */
#include "forms/appearance/FmTableViewCell.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/model/FmElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/ImageView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QtMath>

namespace {

constexpr double kDefaultFontSize = 17;

// An unset colour becomes black, while an unset font leaves the label's own in place. A missing
// label is passed over, since a cell may have no value label.
void styleLabel(QLabel* label, const QColor& color, const std::optional<QFont>& font, qint32 alignment) {
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.isValid() ? color : QColor(Qt::black));
    label->setPalette(palette);
    if (font)
        label->setFont(*font);
    label->setAlignment(FmAppearance::qtAlignment(alignment));
    label->setWordWrap(true);
    label->setAutoFillBackground(false);
}

// A font with neither a pixel nor a point size gets the default size before it is measured.
double singleLineWidth(const QString& text, QFont font) {
    if (font.pixelSize() <= 0 && font.pointSizeF() <= 0)
        font.setPixelSize(int(kDefaultFontSize));
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

FmTableViewCell::FmTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : FmTableViewCell(CellStyle::Value1, reuseIdentifier, parent) {}

FmTableViewCell::FmTableViewCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(style, reuseIdentifier, parent) {}

void FmTableViewCell::setLabelingPolicy(qint32 policy) {
    if (policy == labelingPolicy_)
        return;
    labelingPolicy_ = policy;
    layoutIfNeeded();
}

void FmTableViewCell::applyAppearanceForElement(FmElement& element) {
    // This is null when no shared pointer owns the element; getMaxValueSize then has no rows to
    // measure.
    element_ = element.weak_from_this().lock();
    const FmAppearancePtr look = element.appearance();
    const bool enabled = element.isEnabled();
    styleLabel(textLabel(), enabled ? look->labelColorEnabled : look->labelColorDisabled, look->labelFont,
               look->labelAlignment);
    styleLabel(detailTextLabel(), enabled ? look->valueColorEnabled : look->valueColorDisabled,
               look->valueFont, look->valueAlignment);
    setBackgroundColor(enabled ? look->backgroundColorEnabled : look->backgroundColorDisabled);
    setSelectedBackgroundView(look->selectedBackgroundView ? look->selectedBackgroundView() : nullptr);
    setAccessibleName(element.caption());
}

QSizeF FmTableViewCell::getMaxValueSize() const {
    const bool hasTitle = !textLabel()->text().isEmpty();
    const double imageWidth = hasImage() ? imageView()->width() : 0;
    if (!hasTitle && !hasImage())
        return {0, 0};
    if (!hasTitle)
        return {imageWidth, 0};
    QList<FmElementPtr> rows;
    if (element_ && element_->parentSection())
        rows = element_->parentSection()->elements();
    else if (element_)
        rows = {element_};
    // Captions are measured on one line in this cell's title font, and this cell's image width
    // stands for the other rows' images. With an image 24 wide, a caption of 100 on a row with an
    // image counts as 140.
    double widest = 0;
    for (const FmElementPtr& row : rows) {
        if (!row->alignsTitleColumn())
            continue;
        double width = singleLineWidth(row->caption(), textLabel()->font());
        if (row->hasImage())
            width += imageWidth + 16;
        widest = qMax(widest, width);
    }
    return {widest, 0};
}

void FmTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    QLabel* title = textLabel();
    QLabel* value = detailTextLabel();
    // Without a value label the base class's layout stands.
    if (!value)
        return;
    const double W = contentView()->width();
    const double H = contentView()->height();
    const double w = hasImage() ? W - imageView()->width() - 16 : W;
    const bool hasValue = !value->text().isEmpty();
    double v = 0;
    if (labelingPolicy_ == FmElement::TrimTitle) {
        // The value is measured first and the title gets what is left. With a content width of 320
        // and a value 90 wide, the title is 198 wide and the value starts at 222. The measuring
        // room is kept at 1 by 1 or more for very small cells.
        if (hasValue) {
            const QSizeF room = title->text().isEmpty() ? QSizeF(w, H) : QSizeF(w - 80, H - 16);
            v = QFontMetricsF(value->font())
                    .boundingRect(QRectF(QPointF(0, 0), room.expandedTo(QSizeF(1, 1))), Qt::TextWordWrap,
                                  value->text())
                    .width();
        }
        title->setGeometry(title->x(), 8, qMax(0, qFloor(W - v - 32)), qMax(0, qRound(H - 16)));
    } else {
        // The title column is fixed first and the value gets the rest. At 320 wide with a column
        // of 100, the value is 188 wide and starts at 124. With no value and no image the title
        // takes 296, and the value's -8 is cut to 0 below.
        const double t = hasValue ? getMaxValueSize().width() : w - 24;
        v = t > 0 ? W - 16 - t - 16 : W - 16;
        title->setGeometry(title->x(), 8, qMax(0, qCeil(t)), qMax(0, qRound(H - 16)));
    }
    value->setGeometry(qRound(W - v - 8), 8, qMax(0, qFloor(v)), qMax(0, qRound(H - 16)));
}
