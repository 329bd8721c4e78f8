#pragma once

#include "forms/elements/FmLabelElement.h"

#include <QColor>

// A row with a short text in a coloured capsule at its right end (a count, a state).
class FmBadgeElement : public FmLabelElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QColor badgeColor READ badgeColor WRITE setBadgeColor)
    Q_PROPERTY(QColor badgeTextColor READ badgeTextColor WRITE setBadgeTextColor)
    Q_PROPERTY(QString badge READ badge WRITE setBadge)
public:
    FmBadgeElement();
    FmBadgeElement(const QString& title, const QString& badge);

    // Always a new cell.
    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;

    // Unset: the cell's tint colour.
    QColor badgeColor() const { return badgeColor_; }
    void setBadgeColor(const QColor& color) { badgeColor_ = color; }
    QColor badgeTextColor() const { return badgeTextColor_; }
    void setBadgeTextColor(const QColor& color) { badgeTextColor_ = color; }
    QString badge() const { return badge_; }
    void setBadge(const QString& badge) { badge_ = badge; }

private:
    QColor badgeColor_;
    QColor badgeTextColor_ = Qt::white;
    QString badge_;
};
