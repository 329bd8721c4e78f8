#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A search field with a cancel button shown while editing and an optional bookmark button.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& placeholder);
    QString placeholder() const;
    void setShowsCancelButton(bool shows);
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsBookmarkButton(bool shows);
    bool showsBookmarkButton() const { return showsBookmark_; }
    void setBookmarkIcons(const QIcon& normal, const QIcon& selected);
    void resignFirstResponder();
    void becomeFirstResponder();
    QLineEdit* field() const { return field_; }
    QToolButton* cancelButton() const { return cancel_; }
    QToolButton* bookmarkButton() const { return bookmark_; }

signals:
    void textDidBeginEditing();
    void textDidEndEditing();
    void textDidChange(const QString& text);
    void searchButtonClicked();
    void cancelButtonClicked();
    void bookmarkButtonClicked();
    // Down or Page Down in the field: the keyboard goes on to the list the bar searches.
    void moveToListRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* field_;
    QToolButton* bookmark_;
    QToolButton* cancel_;
    bool showsCancel_ = false;
    bool showsBookmark_ = false;
    // Between the field taking the keyboard and the keyboard leaving both the field and Cancel.
    bool editing_ = false;
};
