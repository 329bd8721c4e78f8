#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

class CollectionView;

// A collection view as screen readers meet it when it has the keyboard itself (it has no rows, or the
// row it stands for is scrolled away): a list named by the view, in the role its items give it (a strip
// of tabs is a tab list), that says when it is empty. Qt's own scroll area would be a nameless frame.
class CollectionViewAccessible : public HeldWidgetAccessible {
public:
    explicit CollectionViewAccessible(CollectionView* view);

    // Registers the interface factory once per process.
    static void install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
};
