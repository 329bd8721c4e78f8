#include "platform/ui/SearchBar.h"

#include "platform/ui/ClearTextButton.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    bookmark_->installEventFilter(this);
    cancel_->installEventFilter(this);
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
    if (watched != field_ && watched != bookmark_ && watched != cancel_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && watched == field_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool down = key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown;
        // A one-line field has no use for them; a list below reached only by Tab past Cancel would be.
        if (down && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            emit moveToListRequested();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn && !editing_ && watched != cancel_) {
        const bool backwards = static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason;
        if (watched == field_ || backwards) {
            editing_ = true;
            emit textDidBeginEditing();
        }
        // Backtab comes into the bar from its end: Cancel, last on the bar, shows and is reached first, as
        // Tab reaches it last.
        if (backwards && cancel_->isVisible()) {
            cancel_->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && editing_) {
        // The keyboard moving between the field and the bar's buttons goes on editing, so Cancel stays
        // to be pressed.
        const QWidget* next = QApplication::focusWidget();
        if (!next || !isAncestorOf(next)) {
            editing_ = false;
            emit textDidEndEditing();
        }
    }
    return QWidget::eventFilter(watched, event);
}
