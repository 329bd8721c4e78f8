#pragma once

#include <QAccessibleWidget>

// A widget's interface for screen readers and other assistive tools whose actions do nothing while a modal
// window blocks the widget (blockedByModal), as its clicks and keys do nothing then. A subclass that acts
// on its own asks held() first.
class HeldWidgetAccessible : public QAccessibleWidget {
public:
    explicit HeldWidgetAccessible(QWidget* widget, QAccessible::Role role = QAccessible::Client,
                                  const QString& name = QString());

    void doAction(const QString& actionName) override;

protected:
    bool held() const;
};
