/*
 * Shows a row's image as a cropped, rounded thumbnail in the place of the entry field. Preparing
 * the cell hands the row to the base class, registers for image changes and draws; layout sizes
 * the thumbnail, and drawing takes its size from there. So a change of size has to draw again,
 * while a mere move does not.
 */
#include "forms/cells/FmImageTableViewCell.h"

#include "forms/cells/FmTextField.h"
#include "forms/elements/FmImageElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/ImageView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

constexpr double kCornerRadius = 7.2;

// The image cut to fill a square, with round corners.
QPixmap thumbnailOf(const QImage& image, int side) {
    QPixmap thumbnail(side, side);
    thumbnail.fill(Qt::transparent);
    // No image, or a cell not yet tall enough, leaves the square empty; there is nothing to scale
    // or paint on.
    if (image.isNull() || side <= 0)
        return thumbnail;
    // The shorter side fills the square and the longer one sticks out evenly. For side 40, a 200
    // by 100 image becomes 80 by 40 and is drawn at x = -20, so its middle shows.
    const QImage filled = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, side, side), kCornerRadius, kCornerRadius);
    painter.setClipPath(corners);
    painter.drawImage(QPoint((side - filled.width()) / 2, (side - filled.height()) / 2), filled);
    return thumbnail;
}

} // namespace

FmImageTableViewCell::FmImageTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : FmEntryTableViewCell(CellStyle::Value1, reuseIdentifier, new FmTextField, parent),
      thumbnail_(new QToolButton(contentView())) {
    setSelectionStyle(SelectionStyle::Blue);
    // No text to type: the thumbnail stands where the field would.
    editor()->hide();
    thumbnail_->setAutoRaise(true);
    thumbnail_->setFocusPolicy(Qt::NoFocus);
    // A tap on it is a tap on the row.
    thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
    thumbnail_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(25, 25, 25, 25); border: none; "
                                             "border-radius: 7px; }"));
}

std::shared_ptr<FmImageElement> FmImageTableViewCell::imageElement() const {
    return std::dynamic_pointer_cast<FmImageElement>(entryElement_);
}

void FmImageTableViewCell::prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) {
    FmEntryTableViewCell::prepareForElement(element, tableView);
    // Comes after the base class has filled the cell, so the editor ends up hidden and read-only
    // whatever that step did to it.
    editor()->hide();
    editor()->setReadOnly(true);
    imageView()->setImage(QPixmap::fromImage(element.image()));
    thumbnail_->setAccessibleName(element.caption());
    // A row of another kind gives null here: it gets no observer and an empty thumbnail.
    if (const auto image = imageElement())
        image->setImageValueObserver(this, [this] { showImage(); });
    showImage();
}

void FmImageTableViewCell::showImage() {
    const auto element = imageElement();
    const int side = thumbnail_->height();
    thumbnail_->setIcon(QIcon(thumbnailOf(element ? element->imageValue() : QImage(), side)));
    thumbnail_->setIconSize(QSize(side, side));
}

void FmImageTableViewCell::layoutSubviews() {
    FmEntryTableViewCell::layoutSubviews();
    const int height = contentView()->height() - 4;
    // In a content view 320 wide and 44 high, the thumbnail is 40 square at x = 278, y = 2.
    // Without a left image the title gets 278 - 10 - 2 = 266.
    const QRect frame(contentView()->width() - 2 - height, 2, height, height);
    const bool resized = thumbnail_->size() != frame.size();
    thumbnail_->setGeometry(frame);
    // Set after the base layout, so the section ends up with the thumbnail's frame as its entry
    // position.
    if (FmSection* section = entryElement_ ? entryElement_->parentSection() : nullptr)
        section->setEntryPosition(QRectF(frame));
    const int imageWidth = hasImage() ? imageView()->width() + 20 : 10;
    QRect title = textLabel()->geometry();
    title.setWidth(qMax(0, frame.x() - imageWidth - 2));
    textLabel()->setGeometry(title);
    if (resized)
        showImage();
}
