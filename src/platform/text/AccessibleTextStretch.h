#pragma once

#include <QAccessibleTextInterface>
#include <QRect>
#include <QString>
#include <utility>

// A text, or a stretch of a longer one, handed to Qt's own boundary rules as if it were the whole text.
// The character, word or sentence at an offset is found by those rules here rather than by Qt's own search,
// which never comes back from the end of the text, nor from the start of one that begins with a space or a
// mark; at the end nothing is. Where nothing comes before an offset, the answer says so by both ends (Qt's
// own names a start of -1 and an end of 0).
class TextStretch : public QAccessibleTextInterface {
public:
    explicit TextStretch(QString text) : text_(std::move(text)) {}

    QString text(int startOffset, int endOffset) const override {
        return text_.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(text_.size()); }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;

    // The boundary rules ask nothing else.
    void addSelection(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return QString();
    }
    int cursorPosition() const override { return 0; }
    QRect characterRect(int) const override { return QRect(); }
    int selectionCount() const override { return 0; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    void removeSelection(int) override {}
    void setCursorPosition(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}

private:
    QString text_;
};
