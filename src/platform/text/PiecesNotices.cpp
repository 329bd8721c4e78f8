#include "platform/text/PiecesNotices.h"

#include "platform/text/ExactPlainText.h"
#include "platform/text/ReaderCharacters.h"

#include <QAccessible>
#include <QHash>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QtGui/private/qguiapplication_p.h>
#include <algorithm>
#include <memory>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <utility>

namespace pieces_notices {
namespace {

QAccessible::UpdateHandler previousHandler = nullptr;
// The notice being handed to the previous handler: met again, it came back round through a handler that
// passes on to this one, and goes on to the platform.
const QAccessibleEvent* passing = nullptr;

void toPlatform(QAccessibleEvent* event) {
    // As the toolkit hands a notice over when no handler is in. Not through updateAccessibility again: a
    // table's notice would change the table's model a second time.
    if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility* platform = integration->accessibility())
            platform->notifyAccessibilityUpdate(event);
}

void passOn(QAccessibleEvent* event) {
    if (!previousHandler) {
        toPlatform(event);
        return;
    }
    const QAccessibleEvent* outer = std::exchange(passing, event);
    previousHandler(event);
    passing = outer;
}

bool isTextChange(QAccessible::Event type) {
    return type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
           type == QAccessible::TextUpdated;
}

// A notice's content: in the document's places as the toolkit gives it, or in the user's count.
struct Notice {
    QAccessible::Event type = QAccessible::TextCaretMoved;
    int start = 0; // the caret, the selection's start, or where the text changed
    int end = 0;   // the selection's end, or the end of the text that came in
    int caret = 0;
    QString removed; // the toolkit has only spaces as many as the places that went
    QString added;
};

Notice noticeOf(QAccessibleEvent* event) {
    Notice notice;
    notice.type = event->type();
    switch (notice.type) {
    case QAccessible::TextCaretMoved:
        notice.caret = notice.start = notice.end =
            static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        notice.start = selection->selectionStart();
        notice.end = selection->selectionEnd();
        notice.caret = selection->cursorPosition();
        break;
    }
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        notice.start = inserted->changePosition();
        notice.added = inserted->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        notice.start = removed->changePosition();
        notice.removed = removed->textRemoved();
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        notice.start = updated->changePosition();
        notice.removed = updated->textRemoved();
        notice.added = updated->textInserted();
        break;
    }
    default:
        break;
    }
    if (isTextChange(notice.type))
        notice.end = notice.start + int(notice.added.size());
    return notice;
}

// Null for a change of text with nothing in it.
std::unique_ptr<QAccessibleEvent> eventOf(QObject* editor, const Notice& notice) {
    switch (notice.type) {
    case QAccessible::TextCaretMoved:
        return std::make_unique<QAccessibleTextCursorEvent>(editor, notice.caret);
    case QAccessible::TextSelectionChanged: {
        auto selection = std::make_unique<QAccessibleTextSelectionEvent>(editor, notice.start, notice.end);
        selection->setCursorPosition(notice.caret);
        return selection;
    }
    default:
        break;
    }
    if (notice.removed.isEmpty() && notice.added.isEmpty())
        return nullptr;
    if (notice.removed.isEmpty())
        return std::make_unique<QAccessibleTextInsertEvent>(editor, notice.start, notice.added);
    if (notice.added.isEmpty())
        return std::make_unique<QAccessibleTextRemoveEvent>(editor, notice.start, notice.removed);
    return std::make_unique<QAccessibleTextUpdateEvent>(editor, notice.start, notice.removed, notice.added);
}

// The characters the reader reads for the document's text from `from` to `to`.
QString readerText(QPlainTextEdit* editor, const ExactPlainText& exact, int from, int to) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(editor);
    QAccessibleTextInterface* text = reader ? reader->textInterface() : nullptr;
    return text ? text->text(exact.realPosition(from), exact.realPosition(to)) : exact.textBetween(from, to);
}

// What the user counts of the text a change took out: the lines as they were before it are still those
// followed when the toolkit tells of it.
int removedLength(const ExactPlainText& exact, const Notice& notice) {
    const int length = int(notice.removed.size());
    return length - exact.seamsWithin(notice.start, notice.start + length);
}

// The text a change took out as the reader read it, in place of the toolkit's spaces; spaces as many as
// the user counted when the lines cannot tell.
QString takenOut(const ExactPlainText& exact, const Notice& notice) {
    QString went = exact.takenOut(notice.start, int(notice.removed.size()));
    if (went.isNull())
        return QString(removedLength(exact, notice), QLatin1Char(' '));
    asReaderReads(went);
    return went;
}

// The notices about one editor from a change of its text until the lines it holds are followed again,
// which is by the time the event loop comes round: the toolkit tells of a change before the editor's
// lines take it in, and of the caret after a paste in pieces before its seams are known. Their places
// follow the document's later changes until then. Owned by the editor.
class HeldNotices : public QObject {
public:
    static HeldNotices* of(const QPlainTextEdit* editor) { return held().value(editor); }

    explicit HeldNotices(QPlainTextEdit* editor) : QObject(editor), editor_(editor) {
        held().insert(editor, this);
        QMetaObject::invokeMethod(this, &HeldNotices::release, Qt::QueuedConnection);
    }
    ~HeldNotices() override {
        if (held().value(editor_) == this)
            held().remove(editor_);
    }

    void hold(const Notice& notice, const ExactPlainText& exact) {
        Held each{notice, 0, exact.seamCount() > 0, {}, {}, {}};
        if (isTextChange(notice.type)) {
            // The lines before the change are followed as they stand: where it is, and what went, can be
            // told now.
            each.realStart = exact.realPosition(notice.start);
            each.notice.removed = takenOut(exact, notice);
        }
        const auto at = [this](int position, bool keepOnInsert) {
            QTextCursor cursor(editor_->document());
            cursor.setPosition(qBound(0, position, editor_->document()->characterCount() - 1));
            // Text put in right there later comes after the place held.
            cursor.setKeepPositionOnInsert(keepOnInsert);
            return cursor;
        };
        each.start = at(notice.start, false);
        each.end = at(notice.end, true);
        each.caret = at(notice.caret, true);
        notices_.append(std::move(each));
    }

private:
    struct Held {
        Notice notice; // what went already as the reader read it
        int realStart;
        bool seamed; // the editor had seams when it was told
        QTextCursor start;
        QTextCursor end;
        QTextCursor caret;
    };

    static QHash<const QObject*, HeldNotices*>& held() {
        static QHash<const QObject*, HeldNotices*> all;
        return all;
    }

    // The notice in the user's count, never naming a place past the end of the text as it stands now. A
    // notice about a text that has no seams and had none is told as the toolkit told it, each as of its own
    // moment; otherwise the caret and a selection are told where they are now, and a change where it was
    // made, with what came in as the reader now reads it. When the text has since become too short for
    // a notice, it is told where the caret, the selection or the text that came in now stands; text that
    // came in and was changed again since is then not told (the later notices tell what stands there now).
    // Null for a change of which nothing is left to tell, or where only seams came or went.
    std::unique_ptr<QAccessibleEvent> translated(QPlainTextEdit* editor, const ExactPlainText& exact,
                                                 const Held& held) const {
        Notice told = held.notice;
        const int count = int(exact.realLength());
        const bool seamless = !held.seamed && exact.seamCount() == 0;
        if (!isTextChange(told.type)) {
            if (!seamless || std::max({told.start, told.end, told.caret}) > count) {
                told.start = std::min(exact.realPosition(held.start.position()), count);
                told.end = std::min(exact.realPosition(held.end.position()), count);
                told.caret = std::min(exact.realPosition(held.caret.position()), count);
            }
            return eventOf(editor, told);
        }
        told.start = held.realStart;
        const int from = held.start.position();
        const int to = std::max(from, held.end.position());
        const QString& came = held.notice.added;
        QTextCursor stretch(held.start);
        stretch.setPosition(to, QTextCursor::KeepAnchor);
        const bool standsThere = to - from == came.size() && stretch.selectedText() == came;
        if (standsThere && !seamless) {
            // What the reader's own question for that stretch now answers.
            told.added = readerText(editor, exact, from, to);
        } else if (!standsThere && !seamless) {
            // Changed again since: which of its line ends were seams is not known any more.
            told.added.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        }
        if (told.start + told.added.size() > count) {
            if (standsThere)
                told.start = exact.realPosition(from);
            else
                told.added.clear();
        }
        told.start = std::max(0, std::min(told.start, count - int(told.added.size())));
        return eventOf(editor, told);
    }

    void release() {
        held().remove(editor_);
        const QList<Held> notices = std::exchange(notices_, {});
        const ExactPlainText* exact = ExactPlainText::of(editor_);
        for (const Held& each : notices) {
            if (!QAccessible::isActive())
                break;
            std::unique_ptr<QAccessibleEvent> told =
                exact ? translated(editor_, *exact, each) : eventOf(editor_, each.notice);
            if (told)
                passOn(told.get());
        }
        deleteLater();
    }

    QPlainTextEdit* editor_;
    QList<Held> notices_;
};

void handle(QAccessibleEvent* event) {
    if (event == passing) {
        toPlatform(event);
        return;
    }
    const QAccessible::Event type = event->type();
    if (!isTextChange(type) && type != QAccessible::TextCaretMoved &&
        type != QAccessible::TextSelectionChanged) {
        passOn(event);
        return;
    }
    auto* editor = qobject_cast<QPlainTextEdit*>(event->object());
    const ExactPlainText* exact = ExactPlainText::of(editor);
    if (!exact) {
        passOn(event);
        return;
    }
    HeldNotices* held = HeldNotices::of(editor);
    if (!held) {
        const bool seamed = exact->seamCount() > 0;
        // A line end that comes in may be a seam: an Undo gives pieces back.
        const bool mayBringSeams =
            isTextChange(type) && noticeOf(event).added.contains(QChar::ParagraphSeparator);
        if (!seamed && !mayBringSeams) {
            if (type == QAccessible::TextRemoved || type == QAccessible::TextUpdated) {
                // Told now, with what went as the reader read it.
                Notice told = noticeOf(event);
                told.removed = takenOut(*exact, told);
                if (const std::unique_ptr<QAccessibleEvent> real = eventOf(editor, told))
                    passOn(real.get());
                return;
            }
            passOn(event);
            return;
        }
        if (!isTextChange(type)) {
            Notice told = noticeOf(event);
            told.start = exact->realPosition(told.start);
            told.end = exact->realPosition(told.end);
            told.caret = exact->realPosition(told.caret);
            passOn(eventOf(editor, told).get());
            return;
        }
        held = new HeldNotices(editor);
    }
    held->hold(noticeOf(event), *exact);
}

} // namespace
} // namespace pieces_notices

void PiecesNotices::install() {
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(pieces_notices::handle);
    if (current != pieces_notices::handle)
        pieces_notices::previousHandler = current;
}
