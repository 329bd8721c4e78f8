#include "platform/ui/SearchBar.h"

#include "platform/ui/ClearTextButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent), field_(new QLineEdit(this)), bookmark_(new QToolButton(this)),
      cancel_(new QToolButton(this)) {
    setObjectName(QStringLiteral("searchBar"));
    setFixedHeight(44);
    ClearTextButton::setEnabled(field_, true);
    field_->setAccessibleName(tr("Search"));
    bookmark_->setText(tr("Bookmarks"));
    bookmark_->setAccessibleName(tr("Bookmarks"));
    bookmark_->setCheckable(false);
    bookmark_->hide();
    // Plain text buttons on the bar, as search bars show them; the bar's colours show through.
    bookmark_->setAutoRaise(true);
    cancel_->setAutoRaise(true);
    cancel_->setText(tr("Cancel"));
    cancel_->setAccessibleName(tr("Cancel search"));
    cancel_->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(field_, 1);
    layout->addWidget(bookmark_);
    layout->addWidget(cancel_);
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textChanged, this, &SearchBar::textDidChange);
    connect(field_, &QLineEdit::returnPressed, this, &SearchBar::searchButtonClicked);
    connect(cancel_, &QToolButton::clicked, this, &SearchBar::cancelButtonClicked);
    connect(bookmark_, &QToolButton::clicked, this, &SearchBar::bookmarkButtonClicked);
}

QString SearchBar::text() const {
    return field_->text();
}

void SearchBar::setText(const QString& text) {
    field_->setText(text);
}

void SearchBar::setPlaceholder(const QString& placeholder) {
    field_->setPlaceholderText(placeholder);
}

QString SearchBar::placeholder() const {
    return field_->placeholderText();
}

void SearchBar::setShowsCancelButton(bool shows) {
    showsCancel_ = shows;
    cancel_->setVisible(shows);
}

void SearchBar::setShowsBookmarkButton(bool shows) {
    showsBookmark_ = shows;
    bookmark_->setVisible(shows);
}

void SearchBar::setBookmarkIcons(const QIcon& normal, const QIcon& selected) {
    Q_UNUSED(selected); // a plain button has no selected state to show it in
    bookmark_->setIcon(normal);
}

void SearchBar::resignFirstResponder() {
    field_->clearFocus();
}

void SearchBar::becomeFirstResponder() {
    field_->setFocus();
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_) {
        if (event->type() == QEvent::FocusIn)
            emit textDidBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            emit textDidEndEditing();
    }
    return QWidget::eventFilter(watched, event);
}
