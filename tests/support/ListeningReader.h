#pragma once

#include "platform/text/PiecesNotices.h"
#include "platform/text/TextEditAccessible.h"

#include <QAccessible>
#include <QString>
#include <QtGui/private/qguiapplication_p.h>
#include <initializer_list>
#include <map>
#include <ostream>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

// What a screen reader is told about text views: the caret, the selection and each change of text, as the
// platform's bridge gets them.
namespace listening {

// One notice as a reader gets it.
struct Told {
    QAccessible::Event type = QAccessible::TextCaretMoved;
    int start = -1;
    int end = -1;
    int caret = -1;
    QString text;
    int removed = 0;
    bool operator==(const Told&) const = default;
};

inline void PrintTo(const Told& told, std::ostream* out) {
    *out << "{type " << int(told.type) << ", start " << told.start << ", end " << told.end << ", caret "
         << told.caret << ", text \"" << told.text.toStdString() << "\", removed " << told.removed << "}";
}

// A notice with what else the reader learns from it: the text that went, as told, and how many characters
// the editor's reader counted when it was told.
struct Heard : Told {
    QString went;
    int count = -1;
};

inline void PrintTo(const Heard& heard, std::ostream* out) {
    PrintTo(static_cast<const Told&>(heard), out);
    *out << " went \"" << heard.went.toStdString() << "\" of " << heard.count;
}

inline std::map<const QObject*, std::vector<Heard>>* heard = nullptr;

inline void record(QAccessibleEvent* event) {
    if (!heard || !heard->count(event->object()))
        return;
    Heard told;
    told.type = event->type();
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
        told.caret = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        told.start = selection->selectionStart();
        told.end = selection->selectionEnd();
        told.caret = selection->cursorPosition();
        break;
    }
    case QAccessible::TextInserted:
        told.start = static_cast<QAccessibleTextInsertEvent*>(event)->changePosition();
        told.text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
        break;
    case QAccessible::TextRemoved:
        told.start = static_cast<QAccessibleTextRemoveEvent*>(event)->changePosition();
        told.went = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
        told.removed = int(told.went.size());
        break;
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        told.start = update->changePosition();
        told.text = update->textInserted();
        told.went = update->textRemoved();
        told.removed = int(told.went.size());
        break;
    }
    default:
        return;
    }
    if (QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(event->object()))
        if (QAccessibleTextInterface* text = reader->textInterface())
            told.count = text->characterCount();
    (*heard)[event->object()].push_back(told);
}

// The handler the reader's own came in over, for a reader that passes each notice on to it.
inline QAccessible::UpdateHandler replaced = nullptr;

inline void recordAndPassOn(QAccessibleEvent* event) {
    record(event);
    if (replaced)
        replaced(event);
}

inline QPlatformAccessibility* platformAccessibility() {
    return QGuiApplicationPrivate::platformIntegration()->accessibility();
}

enum class Handing { Keeps, PassesOn };

// A screen reader listening, as the platform's bridge is when one runs: what it is told about the editors
// given is kept, each in the order told. Its handler comes in after the process's own, and the translation
// is put in front of it again; one that passes on hands each notice to the handler it came in over.
class Reader {
public:
    explicit Reader(std::initializer_list<const QObject*> editors, Handing handing = Handing::Keeps) {
        TextEditAccessible::install();
        for (const QObject* editor : editors)
            heard_[editor];
        heard = &heard_;
        replaced = QAccessible::installUpdateHandler(handing == Handing::PassesOn ? recordAndPassOn : record);
        PiecesNotices::install();
        platformAccessibility()->setActive(true);
    }
    ~Reader() {
        platformAccessibility()->setActive(false);
        heard = nullptr;
        replaced = nullptr;
        // Back to the process's own: the translation, handing on to the platform.
        QAccessible::installUpdateHandler(nullptr);
        PiecesNotices::install();
    }
    std::vector<Heard>& of(const QObject* editor) { return heard_[editor]; }
    std::vector<Told> changesTo(const QObject* editor) {
        std::vector<Told> changes;
        for (const Heard& each : changesHeardBy(editor))
            changes.push_back(each);
        return changes;
    }
    std::vector<Heard> changesHeardBy(const QObject* editor) {
        std::vector<Heard> changes;
        for (const Heard& each : heard_[editor])
            if (each.type != QAccessible::TextCaretMoved && each.type != QAccessible::TextSelectionChanged)
                changes.push_back(each);
        return changes;
    }
    // The caret of the last notice that told one.
    int lastCaret(const QObject* editor) {
        const std::vector<Heard>& told = heard_[editor];
        for (auto each = told.rbegin(); each != told.rend(); ++each)
            if (each->type == QAccessible::TextCaretMoved || each->type == QAccessible::TextSelectionChanged)
                return each->caret;
        return -1;
    }

private:
    std::map<const QObject*, std::vector<Heard>> heard_;
};

} // namespace listening
