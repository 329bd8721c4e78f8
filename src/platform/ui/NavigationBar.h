#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class QHBoxLayout;

// The bar above the screens: a back button, the top screen's title and its right bar item.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // Empty text hides the back button.
    void setBackTitle(const QString& text, bool visible);
    QToolButton* backButton() const { return back_; }
    // Shows the widget at the right; the previous one is only taken out, its owner keeps it.
    void setRightItem(QWidget* item);
    QWidget* rightItem() const { return right_.data(); }
    // Shows the widget at the left, where it hides the back button; taken out like the right one.
    void setLeftItem(QWidget* item);
    QWidget* leftItem() const { return left_.data(); }
    void setBarColor(const QColor& color);

signals:
    void backPressed();

private:
    QToolButton* back_;
    QLabel* title_;
    QHBoxLayout* leftArea_;
    QHBoxLayout* rightArea_;
    QPointer<QWidget> left_;
    QPointer<QWidget> right_;
    bool backWanted_ = false;
};
