/*
 * Lays out one fixed-height row of back button, left slot, stretching title and right slot, and
 * swaps the widgets in the two slots on request. Whether the back button shows depends on two
 * things kept apart: the caller's wish in backWanted_ and the absence of a left item. Both
 * setBackTitle and setLeftItem work it out again, so they can be called in either order. A click
 * is only passed on as backPressed; the bar changes no screen itself.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarToolButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent), back_(new BarToolButton(this)), title_(new QLabel(this)), leftArea_(new QHBoxLayout),
      rightArea_(new QHBoxLayout) {
    setObjectName(QStringLiteral("navigationBar"));
    setAccessibleName(tr("Navigation bar"));
    setAutoFillBackground(true);
    setFixedHeight(44);
    back_->setText(tr("Back"));
    back_->setAccessibleName(tr("Back"));
    back_->setArrowType(Qt::LeftArrow);
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_->setAutoRaise(true);
    back_->hide();
    title_->setAlignment(Qt::AlignCenter);
    QFont font = title_->font();
    font.setBold(true);
    title_->setFont(font);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(back_);
    leftArea_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(leftArea_);
    // Only the title has a stretch factor, so it is centred in the space the side items leave, not
    // across the whole bar.
    layout->addWidget(title_, 1);
    rightArea_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(rightArea_);
    connect(back_, &QToolButton::clicked, this, &NavigationBar::backPressed);
}

void NavigationBar::setTitle(const QString& title) {
    title_->setText(title);
}

QString NavigationBar::title() const {
    return title_->text();
}

void NavigationBar::setBackTitle(const QString& text, bool visible) {
    // A screen without a title is gone back to by plain Back.
    const QString shown = text.isEmpty() ? tr("Back") : text;
    back_->setText(shown);
    back_->setAccessibleName(text.isEmpty() ? tr("Back") : tr("Back to %1").arg(text));
    // Kept even while a left item suppresses the button, so that taking the item out brings the
    // button back.
    backWanted_ = visible;
    back_->setVisible(visible && !left_);
}

void NavigationBar::setLeftItem(QWidget* item) {
    if (left_ == item)
        return;
    if (left_) {
        // The layout's removal leaves the item a child of the bar; clearing the parent detaches
        // it, so the bar's destruction no longer deletes it.
        leftArea_->removeWidget(left_);
        left_->hide();
        left_->setParent(nullptr);
    }
    left_ = item;
    if (item) {
        leftArea_->addWidget(item);
        item->show();
    }
    back_->setVisible(backWanted_ && !left_);
}

void NavigationBar::setRightItem(QWidget* item) {
    if (right_ == item)
        return;
    if (right_) {
        rightArea_->removeWidget(right_);
        right_->hide();
        right_->setParent(nullptr);
    }
    right_ = item;
    if (item) {
        rightArea_->addWidget(item);
        item->show();
    }
}

void NavigationBar::setBarColor(const QColor& color) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
}
