/*
 * Draws a popover panel and places its children: one closed outline that includes the arrow, a
 * title band, a body and a soft shadow. The drawn direction drives both halves, since setupViews
 * keeps 20 pixels free for the arrow on that side and newContentPathWithBorderWidth puts the arrow
 * there. Painting reads the stored fields, while the children move only when setupViews runs: on a
 * resize, a layout request, a call to addContentView or a direct call. A change of direction alone
 * repaints without moving them.
 */
#include "shell/popover/TrevanePopoverView.h"

#include "shell/theme/ThemeColors.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
QColor grey(double white) {
    return QColor::fromRgbF(static_cast<float>(white), static_cast<float>(white), static_cast<float>(white));
}
} // namespace

TrevanePopoverView::TrevanePopoverView(const QRect& frame, QWidget* parent)
    : QWidget(parent), titleLabel_(new QLabel(this)), shadow_(new QGraphicsDropShadowEffect(this)) {
    setObjectName(QStringLiteral("popoverView"));
    setGeometry(frame);
    // Without a system background, the corners and the strips beside the arrow stay see-through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    titleLabel_->setObjectName(QStringLiteral("popoverTitle"));
    titleLabel_->setAlignment(Qt::AlignCenter);
    // childAt skips a widget with this attribute, so a press on the title lands on the panel
    // itself.
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font;
    font.setFamilies(
        {QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica"), QStringLiteral("Arial")});
    font.setBold(true);
    font.setPixelSize(16);
    titleLabel_->setFont(font);
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, ThemeColors::buttonTitleColor());
    titleLabel_->setPalette(palette);
    shadow_->setColor(QColor::fromRgbF(0, 0, 0, 0.7f));
    shadow_->setBlurRadius(5);
    shadow_->setOffset(-3, 3);
    // The panel takes ownership of the effect. It works on the painted pixels, so the shadow
    // follows the arrow and not the widget's rectangle.
    setGraphicsEffect(shadow_);
}

void TrevanePopoverView::setArrowDirection(quint32 direction) {
    arrowDirection_ = direction;
    update();
}

void TrevanePopoverView::addContentView(QWidget* view) {
    if (view != contentView_) {
        // A view that has already moved to another parent is left where it is. One detached here
        // has no parent and is no longer deleted with the panel.
        if (contentView_ && contentView_->parentWidget() == this)
            contentView_->setParent(nullptr);
        contentView_ = view;
        if (view) {
            view->setParent(this);
            // setParent hides a widget, so it has to be shown again.
            view->show();
        }
    }
    setupViews();
}

void TrevanePopoverView::setBorder(bool border) {
    border_ = border;
    if (!border) {
        draw3dBorder_ = false;
        applyContentMask();
    }
    update();
}

// The mask is in the content view's own coordinates and does not follow its size, so it must be
// rebuilt after each change of geometry.
void TrevanePopoverView::applyContentMask() {
    if (border_ || !contentView_)
        return;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(contentView_->rect()), radius_, radius_);
    contentView_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

// Margins are 10 pixels, plus 20 on the arrow's side; a title takes 20 more and a gap of 10. With
// Up, a title and a 200 by 300 panel, the label spans y 30 to 50 and the content y 60 to 290.
void TrevanePopoverView::setupViews() {
    const double W = width();
    const double H = height();
    const bool titled = !title_.isEmpty();
    QRectF label;
    QRectF content;
    switch (arrowDirection_) {
    case Up:
        label = QRectF(10, 30, W - 20, 20);
        content = titled ? QRectF(10, 60, W - 20, H - 70) : QRectF(10, 30, W - 20, H - 40);
        break;
    case Down:
        label = QRectF(10, 10, W - 20, 20);
        content = titled ? QRectF(10, 40, W - 20, H - 70) : QRectF(10, 10, W - 20, H - 40);
        break;
    case Left:
        label = QRectF(10, 10, W - 20, 20);
        content = titled ? QRectF(30, 40, W - 40, H - 50) : QRectF(30, 10, W - 40, H - 20);
        break;
    case Right:
        label = QRectF(10, 10, W - 20, 20);
        content = titled ? QRectF(10, 40, W - 40, H - 50) : QRectF(10, 10, W - 40, H - 20);
        break;
    case None:
        label = QRectF(10, 10, W - 20, 20);
        content = titled ? QRectF(10, 40, W - 20, H - 50) : QRectF(10, 10, W - 20, H - 20);
        break;
    default:
        break;
    }
    // An unlisted direction, or a panel too small for the margins, gives an invalid rectangle, and
    // the child then keeps its earlier geometry.
    if (label.isValid())
        titleLabel_->setGeometry(label.toRect());
    if (content.isValid() && contentView_)
        contentView_->setGeometry(content.toRect());
    applyContentMask();
    titleLabel_->setText(title_);
}

QPainterPath TrevanePopoverView::newContentPathWithBorderWidth(double borderWidth, quint32 direction) const {
    // Without a border the inset is 10 whatever width is asked for, which makes the body match the
    // untitled content rectangle in setupViews.
    const double b = border_ ? borderWidth : 10.0;
    const double W = width();
    const double H = height();
    QRectF body;
    switch (direction) {
    case Up:
        body = QRectF(b, b + 20, W - 2 * b, H - 20 - 2 * b);
        break;
    case Down:
        body = QRectF(b, b, W - 2 * b, H - 20 - 2 * b);
        break;
    case Left:
        body = QRectF(b + 20, b, W - 20 - 2 * b, H - 2 * b);
        break;
    case Right:
        body = QRectF(b, b, W - 20 - 2 * b, H - 2 * b);
        break;
    default:
        body = QRectF(b, b, W - 2 * b, H - 2 * b);
        break;
    }
    const bool vertical = direction == Up || direction == Down;
    const double extent = vertical ? W : H;
    // s is where the arrow's 20-pixel base starts, so its tip at s + 10 points at relativeOrigin_,
    // given in panel coordinates. The clamps keep the base off the ends: with b = 2, an origin at
    // 5 gives -5, raised to 12, and the tip sits at 22.
    double s = (vertical ? relativeOrigin_.x() : relativeOrigin_.y()) - 10;
    if (s < b + 10)
        s = b + 10;
    else if (s + 20 + 2 * b > extent)
        s = extent - 20 - 2 * b;

    // Limits the radius to half the body's shorter side, and to zero when the body has no size
    // left.
    const double r = std::max(0.0, std::min({radius_, body.width() / 2, body.height() / 2}));
    const double L = body.left(), T = body.top(), R = body.right(), B = body.bottom();
    QPainterPath path;
    // The outline runs clockwise from the top left, hence the negative arc sweeps; each arrow is
    // inserted while its own side is being drawn.
    path.moveTo(L + r, T);
    if (direction == Up) {
        path.lineTo(s, T);
        path.lineTo(s + 10, b);
        path.lineTo(s + 20, T);
    }
    path.lineTo(R - r, T);
    path.arcTo(QRectF(R - 2 * r, T, 2 * r, 2 * r), 90, -90);
    if (direction == Right) {
        path.lineTo(R, s);
        path.lineTo(W, s + 10);
        path.lineTo(R, s + 20);
    }
    path.lineTo(R, B - r);
    path.arcTo(QRectF(R - 2 * r, B - 2 * r, 2 * r, 2 * r), 0, -90);
    if (direction == Down) {
        path.lineTo(s + 20, B);
        path.lineTo(s + 10, H - b);
        path.lineTo(s, B);
    }
    path.lineTo(L + r, B);
    path.arcTo(QRectF(L, B - 2 * r, 2 * r, 2 * r), 270, -90);
    if (direction == Left) {
        path.lineTo(L, s + 20);
        path.lineTo(0, s + 10);
        path.lineTo(L, s);
    }
    path.lineTo(L, T + r);
    path.arcTo(QRectF(L, T, 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    return path;
}

// The band is measured from the panel's top edge, so with Up it also colours the arrow.
double TrevanePopoverView::titleBandHeight() const {
    return arrowDirection_ == Up || arrowDirection_ == None ? 40 : 20;
}

QColor TrevanePopoverView::bodyColor() const {
    switch (tint_) {
    case 0:
        return Qt::white;
    case 1:
        return grey(0.1);
    case 2:
        return grey(0.6);
    case 3:
        return QColor::fromRgbF(0.18f, 0.30f, 0.03f);
    case 4:
        return QColor::fromRgbF(0.36f, 0.0f, 0.09f);
    default:
        return ThemeColors::toolbarColor();
    }
}

void TrevanePopoverView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double W = width();
    const double H = height();
    const double band = titleBandHeight();
    // The clip shapes the fills only. It is dropped before the strokes, which would otherwise lose
    // the half of their width outside the path.
    painter.save();
    painter.setClipPath(newContentPathWithBorderWidth(2, arrowDirection_));
    painter.fillRect(QRectF(0, 0, W, band), ThemeColors::toolbarColor());
    if (border_)
        painter.fillRect(QRectF(0, band, W, H - band), bodyColor());
    painter.restore();
    QPen pen(grey(0.7), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (border_) {
        // The inset of 2 gives the light inner line, the inset of 1 the darker one around it.
        painter.strokePath(newContentPathWithBorderWidth(2, arrowDirection_), pen);
        pen.setColor(grey(0.4));
        painter.strokePath(newContentPathWithBorderWidth(1, arrowDirection_), pen);
    }
    if (draw3dBorder_ && contentView_) {
        const QRectF frame = QRectF(contentView_->geometry());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(grey(0.7), 1));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        // This rectangle lies just outside the content view: for x 10 and width 180 its sides are
        // at 9 and 190. The lighter one, at 10 and 189, lies beneath the view.
        painter.setPen(QPen(grey(0.4), 1));
        painter.drawRect(frame.adjusted(-1, -1, 0, 0));
    }
}

void TrevanePopoverView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setupViews();
}

bool TrevanePopoverView::event(QEvent* event) {
    // A title change lays the panel out again at the next layout pass.
    if (event->type() == QEvent::LayoutRequest)
        setupViews();
    return QWidget::event(event);
}
