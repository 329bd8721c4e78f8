#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QGraphicsDropShadowEffect;
class QLabel;
#include "platform/ui/ViewController.h"

// A popover's panel: draws the outline with its arrow, the title band and the frame, and lays out the
// title and the content view inside them.
class TrevanePopoverView : public QWidget {
    Q_OBJECT
public:
    // Drawn directions; Any is only ever requested.
    enum Direction : quint32 { Up = 1, Down = 2, Left = 4, Right = 8, Any = 15, None = 16 };

    explicit TrevanePopoverView(const QRect& frame, QWidget* parent = nullptr);

    quint32 arrowDirection() const { return arrowDirection_; }
    void setArrowDirection(quint32 direction);
    QWidget* contentView() const { return contentView_.data(); }
    // Replaces the content view (the old one leaves the panel) and lays out.
    void addContentView(QWidget* view);
    QLabel* titleLabel() const { return titleLabel_; }
    // The panel's drop shadow (opacity 0.7, radius 5, offset (-3, 3) while shown).
    QGraphicsDropShadowEffect* shadow() const { return shadow_; }

    bool draw3dBorder() const { return draw3dBorder_; }
    void setDraw3dBorder(bool draw) { draw3dBorder_ = draw; }
    bool border() const { return border_; }
    // NO also clips the content with rounded corners and drops the 3-D frame.
    void setBorder(bool border);
    int tint() const { return tint_; }
    void setTint(int tint) { tint_ = tint; }
    double radius() const { return radius_; }
    void setRadius(double radius) { radius_ = radius; }
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    ViewController* parentController() const { return parentController_.data(); }
    void setParentController(ViewController* controller) { parentController_ = controller; }
    QPointF relativeOrigin() const { return relativeOrigin_; }
    void setRelativeOrigin(QPointF point) { relativeOrigin_ = point; }

    // Lays out the title label and the content view for the drawn direction.
    void setupViews();
    // The outline with its arrow, for a line of that width.
    QPainterPath newContentPathWithBorderWidth(double borderWidth, quint32 direction) const;
    // The body colour for the tint; toolbar colour for an unknown tint.
    QColor bodyColor() const;
    // Height of the band drawn in the bar colour.
    double titleBandHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyContentMask();

    quint32 arrowDirection_ = Up;
    QPointer<QWidget> contentView_;
    QLabel* titleLabel_;
    QGraphicsDropShadowEffect* shadow_;
    bool draw3dBorder_ = true;
    bool border_ = true;
    int tint_ = 1;
    double radius_ = 10;
    QString title_;
    QPointer<ViewController> parentController_;
    QPointF relativeOrigin_;
};
