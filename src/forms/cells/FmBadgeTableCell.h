#pragma once

#include "forms/appearance/FmTableViewCell.h"

#include <QColor>
#include <QLabel>

// A short text on a capsule of the badge colour, a third of its height wider on each side than the
// frame it is given.
class FmBadgeLabel : public QLabel {
    Q_OBJECT
public:
    explicit FmBadgeLabel(QWidget* parent = nullptr);

    QColor badgeColor() const { return badgeColor_; }
    void setBadgeColor(const QColor& color);
    // Widens the frame by a third of its height on each side, for the capsule's round ends.
    void setFrame(const QRect& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor badgeColor_ = QColor::fromRgbF(0.53f, 0.60f, 0.738f);
};

// The cell of a badge row: the badge at the right end, vertically centred; a long title gives way.
class FmBadgeTableCell : public FmTableViewCell {
    Q_OBJECT
public:
    explicit FmBadgeTableCell(QWidget* parent = nullptr);

    FmBadgeLabel* badgeLabel() const { return badge_; }
    // What an unset badge colour falls back to.
    QColor tintColor() const;

protected:
    void layoutSubviews() override;

private:
    FmBadgeLabel* badge_;
};
