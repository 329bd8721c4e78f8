/*
 * Lays out and paints one table row. Setters that change the accessory or the editing state lead
 * to layoutIfNeeded, which gives the content view the width left beside the accessory and the
 * grip, and then has layoutSubviews divide that width by style. Resizing and showing the cell take
 * the same route. Painting fills the backgrounds first, then draws the grip, and the focus ring
 * last. Texts, image and accessory are child widgets, so they lie above whatever the cell paints
 * itself.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/FocusRing.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableCellAccessible.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

constexpr int kAccessoryWidth = 20;
// TableView keeps its own ReorderGripWidth of the same 38 for the drag handle, so the two have to
// change together.
constexpr int kReorderWidth = 38;
constexpr int kValue2TitleWidth = 67;

// The drawn arrow or check mark of the built-in accessories; not a control.
class AccessoryGlyph : public QWidget {
public:
    AccessoryGlyph(TableViewCell::AccessoryType type, QWidget* parent) : QWidget(parent), type_(type) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kAccessoryWidth, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        if (type_ == TableViewCell::AccessoryType::Checkmark) {
            painter.setPen(QPen(QColor(0, 122, 255), 2.0));
            path.moveTo(4, 10);
            path.lineTo(8, 15);
            path.lineTo(16, 5);
        } else {
            painter.setPen(QPen(QColor(199, 199, 204), 2.0));
            path.moveTo(7, 4);
            path.lineTo(13, 10);
            path.lineTo(7, 16);
        }
        painter.drawPath(path);
    }

private:
    TableViewCell::AccessoryType type_;
};

QLabel* makeLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Null or empty text counts as 0, so a Value1 cell gives such a label no width.
int textWidth(const QLabel* label) {
    if (!label || label->text().isEmpty())
        return 0;
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) + 1;
}

} // namespace

// content_ is declared before textLabel_ and imageView_ in the header, so it already exists when
// it becomes their parent here; reordering those fields would break this.
TableViewCell::TableViewCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), style_(style), reuseIdentifier_(reuseIdentifier), content_(new QWidget(this)),
      textLabel_(makeLabel(content_)), imageView_(new ImageView(content_)) {
    // Readers see the row as a list item (or a button) wherever it is shown.
    TableCellAccessible::install();
    setFocusPolicy(Qt::NoFocus);
    content_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // detailLabel_ stays null in the default style; layoutSubviews uses it unchecked in the other
    // three, so a new style that reads it must create it here.
    if (style != CellStyle::Default)
        detailLabel_ = makeLabel(content_);
    if (style == CellStyle::Value1)
        detailLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (style == CellStyle::Value2)
        textLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    resize(320, 44);
}

bool TableViewCell::hasImage() const {
    return !imageView_->image().isNull();
}

// While a custom view is in place the type is only remembered; setAccessoryView(nullptr) builds
// its widget later.
void TableViewCell::setAccessoryType(AccessoryType type) {
    if (type == accessoryType_ && !customAccessory_)
        return;
    accessoryType_ = type;
    if (customAccessory_)
        return;
    delete accessoryView_.data();
    accessoryView_ = makeAccessory(type);
    placeTrailingViews();
    layoutIfNeeded();
}

// Returns the widget shown but not placed, so callers lay out afterwards. The explicit show is
// needed because a child added to a parent already visible stays hidden.
QWidget* TableViewCell::makeAccessory(AccessoryType type) {
    switch (type) {
    case AccessoryType::None:
        return nullptr;
    case AccessoryType::DetailDisclosureButton: {
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("i"));
        button->setAccessibleName(tr("More Info"));
        button->setAutoRaise(true);
        button->setFixedSize(kAccessoryWidth + 4, 24);
        connect(button, &QToolButton::clicked, this, &TableViewCell::accessoryButtonTapped);
        button->show();
        return button;
    }
    default: {
        auto* glyph = new AccessoryGlyph(type, this);
        glyph->show();
        return glyph;
    }
    }
}

void TableViewCell::setAccessoryView(QWidget* view) {
    // The flag is compared as well because a custom view may have been destroyed elsewhere: the
    // pointer is then null but customAccessory_ still true, and passing null must go on to restore
    // the built-in accessory.
    if (view == accessoryView_ && customAccessory_ == (view != nullptr))
        return;
    delete accessoryView_.data();
    accessoryView_ = view;
    customAccessory_ = view != nullptr;
    if (view) {
        view->setParent(this);
        view->show();
    } else {
        accessoryView_ = makeAccessory(accessoryType_);
    }
    placeTrailingViews();
    layoutIfNeeded();
}

void TableViewCell::setSelectionStyle(SelectionStyle style) {
    selectionStyle_ = style;
    // Run again so that a selection background already on screen appears or hides under the new
    // style.
    setSelected(selected_);
}

void TableViewCell::setSelected(bool selected) {
    selected_ = selected;
    const bool shown = selected && selectionStyle_ != SelectionStyle::None;
    if (selectedBackground_) {
        selectedBackground_->setGeometry(rect());
        selectedBackground_->setVisible(shown);
        // A view added after content_ would be stacked above it and cover the texts.
        selectedBackground_->lower();
    }
    update();
}

void TableViewCell::setSelectedBackgroundView(QWidget* view) {
    if (view == selectedBackground_)
        return;
    delete selectedBackground_.data();
    selectedBackground_ = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setSelected(selected_);
}

void TableViewCell::setShowsReorderControl(bool shows) {
    if (shows == showsReorderControl_)
        return;
    showsReorderControl_ = shows;
    layoutIfNeeded();
    update();
}

void TableViewCell::setEditing(bool editing) {
    if (editing == editing_)
        return;
    editing_ = editing;
    layoutIfNeeded();
    update();
}

void TableViewCell::setBackgroundColor(const QColor& color) {
    if (color == background_)
        return;
    background_ = color;
    update();
}

// With a 20 wide glyph and the grip this is 20 + 15 + 38 = 73, leaving 247 of a 320 wide cell to
// the content. placeTrailingViews puts the glyph at 320 - 38 - 15 - 20 = 247, exactly where the
// content ends, so both sums must stay in step.
int TableViewCell::trailingWidth() const {
    int width = 0;
    if (accessoryView_)
        width += accessoryView_->width() + Margin;
    if (editing_ && showsReorderControl_)
        width += kReorderWidth;
    return width;
}

void TableViewCell::placeTrailingViews() {
    if (!accessoryView_)
        return;
    const int reorder = editing_ && showsReorderControl_ ? kReorderWidth : 0;
    const QSize size = accessoryView_->size();
    accessoryView_->move(width() - reorder - Margin - size.width(), (height() - size.height()) / 2);
}

// The content view is sized first because layoutSubviews reads its width. Value1 and Subtitle also
// measure their texts, and setting a label's text does not lead here, so a cell already on screen
// needs this call after such a change.
void TableViewCell::layoutIfNeeded() {
    content_->setGeometry(0, 0, qMax(0, width() - trailingWidth()), height());
    placeTrailingViews();
    if (selectedBackground_)
        selectedBackground_->setGeometry(rect());
    layoutSubviews();
}

void TableViewCell::layoutSubviews() {
    const int w = content_->width();
    const int h = content_->height();
    int x = Margin;
    if (hasImage()) {
        QSize size = imageView_->image().deviceIndependentSize().toSize();
        // Each side is limited separately: a 100 by 30 image in a 44 high row gets a 44 by 30
        // frame.
        size = size.boundedTo(QSize(h, h));
        imageView_->setGeometry(Margin, (h - size.height()) / 2, size.width(), size.height());
        imageView_->show();
        // QRect::right() is one less than the true edge, hence the 1: a 30 wide image at 15 puts
        // the text at 60.
        x = imageView_->geometry().right() + 1 + Margin;
    } else {
        imageView_->setGeometry(0, 0, 0, 0);
        imageView_->hide();
    }
    const int room = qMax(0, w - x - Margin);
    switch (style_) {
    case CellStyle::Default:
        textLabel_->setGeometry(x, 0, room, h);
        break;
    case CellStyle::Value1: {
        // The title takes its width first. With a room of 290 and a title of 200, the detail gets
        // at most 75; a title that fills the room leaves it 0.
        const int title = qMin(textWidth(textLabel_), room);
        const int detail = qMin(textWidth(detailLabel_), qMax(0, room - title - Margin));
        textLabel_->setGeometry(x, 0, title, h);
        detailLabel_->setGeometry(w - Margin - detail, 0, detail, h);
        break;
    }
    case CellStyle::Value2: {
        const int title = qMin(kValue2TitleWidth, room);
        textLabel_->setGeometry(x, 0, title, h);
        detailLabel_->setGeometry(x + title + 6, 0, qMax(0, room - title - 6), h);
        break;
    }
    case CellStyle::Subtitle: {
        const int titleHeight = textLabel_->sizeHint().height();
        // An empty detail takes no height, so the title alone is centred.
        const int detailHeight = detailLabel_->text().isEmpty() ? 0 : detailLabel_->sizeHint().height();
        const int top = (h - titleHeight - detailHeight) / 2;
        textLabel_->setGeometry(x, top, room, titleHeight);
        detailLabel_->setGeometry(x, top + titleHeight, room, detailHeight);
        break;
    }
    }
}

void TableViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutIfNeeded();
}

void TableViewCell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layoutIfNeeded();
}

void TableViewCell::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    if (background_.isValid())
        painter.fillRect(rect(), background_);
    if (selected_ && selectionStyle_ != SelectionStyle::None && !selectedBackground_)
        painter.fillRect(rect(), QColor(217, 217, 217));
    if (editing_ && showsReorderControl_) {
        painter.setPen(QPen(QColor(199, 199, 204), 2.0));
        // Three lines, 10 in from either side of the grip strip: in a 320 by 44 cell they run from
        // 292 to 310 at heights 17, 22 and 27.
        const int left = width() - kReorderWidth + 10;
        for (int i = -1; i <= 1; ++i) {
            const int y = height() / 2 + i * 5;
            painter.drawLine(left, y, left + kReorderWidth - 20, y);
        }
    }
    if (ringShown_ && hasFocus())
        FocusRing::paint(painter, this);
}

void TableViewCell::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    ringShown_ = FocusRing::shownFor(event->reason());
    update();
}

// Keys that a focused child ignores also arrive here, hence the hasFocus test before the ring is
// turned on.
void TableViewCell::keyPressEvent(QKeyEvent* event) {
    // A row clicked shows no ring; once the keyboard is used on it, the user must see where it is.
    if (!ringShown_ && hasFocus()) {
        ringShown_ = true;
        update();
    }
    QWidget::keyPressEvent(event);
}

void TableViewCell::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Erases the ring; ringShown_ keeps its value, which is why paintEvent tests hasFocus too.
    update();
}
