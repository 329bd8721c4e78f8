#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

// A momentary segmented control in the theme's bar style (Previous / Next): a tap on a segment
// reports its index and the control keeps no selection.
class QrSegmentedButton : public QWidget {
    Q_OBJECT
public:
    explicit QrSegmentedButton(const QStringList& items, QWidget* parent = nullptr);

    int numberOfSegments() const { return static_cast<int>(items_.size()); }
    QString titleForSegment(int segment) const { return items_.value(segment); }
    void setTitleForSegment(const QString& title, int segment);
    // A disabled segment is drawn dimmed and ignores taps.
    void setEnabledForSegment(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const;
    // What a tap on an enabled segment does; screen readers press segments through it.
    void tapSegment(int segment);
    QRect segmentRect(int segment) const;
    int segmentAt(const QPoint& point) const;
    // Always -1: the control is momentary.
    int selectedSegmentIndex() const { return -1; }
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor& color);
    QColor titleColor() const { return titleColor_; }
    QFont titleFont() const { return titleFont_; }
    bool hasBorderImage() const { return borderImage_; }
    QSize sizeHint() const override;

signals:
    void valueChanged(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QStringList items_;
    QList<int> disabled_;
    QColor tint_;
    QColor titleColor_;
    QFont titleFont_;
    bool borderImage_ = false;
    int pressed_ = -1;
};
