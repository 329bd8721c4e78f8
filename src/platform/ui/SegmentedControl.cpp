/*
 * Builds a row of checkable buttons, one per item, and lets an exclusive button group keep at most
 * one of them checked. The group's ids are the item indexes, so the selected index, the lookup of
 * a button and the number carried by the change signal all agree. A flag held during a set from
 * code keeps that set silent.
 */
#include "platform/ui/SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QToolButton>

SegmentedControl::SegmentedControl(const QList<Item>& items, QWidget* parent)
    : QWidget(parent), items_(items), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setAccessibleName(items[i].title);
        if (!items[i].image.isNull()) {
            button->setIcon(QIcon(QPixmap::fromImage(items[i].image)));
            button->setIconSize(items[i].image.deviceIndependentSize().toSize());
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else {
            button->setText(items[i].title);
        }
        // The id must stay the item's index. With no button checked, checkedId() gives -1, the
        // "none" of selectedSegmentIndex().
        group_->addButton(button, int(i));
        row->addWidget(button);
    }
    // Moving from segment 0 to 2 toggles both buttons; the check on the new state lets only 2
    // through.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && !setting_)
            emit valueChanged(id);
    });
}

int SegmentedControl::selectedSegmentIndex() const {
    return group_->checkedId();
}

void SegmentedControl::setSelectedSegmentIndex(int segment) {
    // The rollback restores the flag on the early return as well as at the end.
    const QScopedValueRollback<bool> quiet(setting_, true);
    if (QAbstractButton* button = group_->button(segment)) {
        button->setChecked(true);
        return;
    }
    // None: an exclusive group keeps one checked unless told otherwise for the moment.
    group_->setExclusive(false);
    for (QAbstractButton* button : group_->buttons())
        button->setChecked(false);
    group_->setExclusive(true);
}

QWidget* SegmentedControl::segmentButton(int segment) const {
    return group_->button(segment);
}
