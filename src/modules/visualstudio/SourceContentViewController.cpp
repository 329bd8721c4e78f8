#include "modules/visualstudio/SourceContentViewController.h"

#include "modules/visualstudio/SourcePageCaret.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/text/JoinedRowsLayout.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/WholeObject.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/theme/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

// Up to this many lines a page takes its colours at once; a longer one gives each line its colours
// when the line is first drawn, so a large file costs what is on screen.
constexpr int kLinesColouredAtOnce = 2000;

// What the document will give back as its plain text for a text put in it: every line end a line feed,
// a no-break space a space; null for a text with frame marks, which the document reads otherwise.
QString asDocumentText(const QString& text) {
    if (text.contains(QChar(0xFDD0)) || text.contains(QChar(0xFDD1)))
        return {};
    const auto differs = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0x00A0;
    };
    if (std::none_of(text.cbegin(), text.cend(), differs))
        return text;
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : plain) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == 0x2028 || u == 0x2029)
            c = QLatin1Char('\n');
        else if (u == 0x00A0)
            c = QLatin1Char(' ');
    }
    return plain;
}

// The document's text without the seams of the lines shown in pieces, as the user reads it, and where
// each seam stood, as a place in that text.
struct SeamlessText {
    QString text;
    QList<int> seams;
};

SeamlessText withoutSeams(const QString& documentText, const QTextDocument* document,
                          const ExactPlainText* exact) {
    SeamlessText seamless;
    for (QTextBlock block = document->begin(); exact && exact->seamCount() > 0 && block.isValid();
         block = block.next())
        if (exact->continuesLine(block.blockNumber()))
            seamless.seams.append(block.position() + block.length() - 1 - int(seamless.seams.size()));
    if (seamless.seams.isEmpty()) {
        seamless.text = documentText;
        return seamless;
    }
    seamless.text.reserve(documentText.size());
    int from = 0;
    for (qsizetype i = 0; i < seamless.seams.size(); ++i) {
        const int seam = seamless.seams[i] + int(i);
        seamless.text += QStringView(documentText).sliced(from, seam - from);
        from = seam + 1;
    }
    seamless.text += QStringView(documentText).sliced(from);
    return seamless;
}

// Spans found in the text without seams, placed in the document, a span across a seam taking it in.
QList<SourceColouring::Span> placedInDocument(QList<SourceColouring::Span> spans, const QList<int>& seams) {
    if (seams.isEmpty())
        return spans;
    const auto before = [&](int at) {
        return int(std::upper_bound(seams.cbegin(), seams.cend(), at) - seams.cbegin());
    };
    for (SourceColouring::Span& span : spans) {
        if (span.length <= 0)
            continue;
        const int last = span.start + span.length - 1;
        span.start += before(span.start);
        span.length = last + before(last) + 1 - span.start;
    }
    return spans;
}

// The page's scroll view, which fits the page's content to itself whenever it changes size.
class SourcePageScroll : public QScrollArea {
public:
    SourcePageScroll(QWidget* parent, std::function<void()> resized)
        : QScrollArea(parent), resized_(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        resized_();
    }

private:
    std::function<void()> resized_;
};

} // namespace

SourceContentViewController::SourceContentViewController(QObject* parent) : ViewController(parent) {}

SourceContentViewController::~SourceContentViewController() {
    if (keyboardControls_) {
        keyboardControls_->clearTextFields();
        delete keyboardControls_.data();
    }
}

void SourceContentViewController::loadView() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sourcePage"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new SourcePageScroll(page, [this] { fitContent(); });
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It only scrolls; the keyboard goes to the text, never to an unnamed frame.
    scroll->setFocusPolicy(Qt::NoFocus);
    pageLayout->addWidget(scroll);
    // The accessory bar comes up at the page's bottom edge, as the keyboard would, not over the menu
    // bar and the tabs above a text taller than the page; the text makes room for it.
    InputDock::setDocksAtBottom(page, true);
    keyboardFollower_.setFollowing(true);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* source = new ExactTextEdit(content);
    source->setObjectName(QStringLiteral("source"));
    source->setAccessibleName(tr("Source"));
    source->setLineWrapMode(QPlainTextEdit::NoWrap);
    source->setFont(Theme::current()->inputFont());
    column->addWidget(source);
    scroll->setWidget(content);
    // The file is the PC's: its new lines end as the PC's do.
    exactText_ = new ExactPlainText(source, QStringLiteral("\r\n"));
    // The text is taller than the page shows: the page follows its caret, and its page keys go by what shows.
    new SourcePageCaret(source, scroll);

    source_ = source;
    content_ = content;
    scrollView_ = scroll;
    setView(page);
}

void SourceContentViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    QPalette palette = source_->palette();
    palette.setColor(QPalette::Base, QColor(234, 234, 234));
    source_->setPalette(palette);
    auto* controls = new SarvikKeyboardControls;
    controls->setDelegate(this);
    controls->setTextFields({source_.data()});
    controls->reloadTextFields();
    keyboardControls_ = controls;
    source_->installEventFilter(this);
    source_->viewport()->installEventFilter(this);
    formats_[int(SourceColouring::Colour::Keyword)].setForeground(
        SourceColouring::colourOf(SourceColouring::Colour::Keyword));
    formats_[int(SourceColouring::Colour::Comment)].setForeground(
        SourceColouring::colourOf(SourceColouring::Colour::Comment));
}

void SourceContentViewController::makeRoomForKeyboard(const KeyboardNotification& notification,
                                                      bool willShow) {
    if (!isViewLoaded() || !view()->layout())
        return;
    // Only the page whose text has the keyboard makes room; the other tabs' pages take none.
    const QWidget* docked = InputDock::dockedEditor();
    int room = 0;
    if (willShow && docked && view()->isAncestorOf(docked)) {
        const int bottom = view()->mapToGlobal(QPoint(0, view()->height())).y();
        room = std::clamp(bottom - qRound(notification.frameEnd.top()), 0, view()->height());
    }
    view()->layout()->setContentsMargins(0, 0, 0, room);
}

bool SourceContentViewController::eventFilter(QObject* watched, QEvent* event) {
    // The editor being destroyed still reports (the focus it gives up) as a bare widget: only a whole one
    // is read.
    if (event->type() == QEvent::Paint) {
        if (QPlainTextEdit* shown = wholeGuarded(watched->parent(), source_);
            shown && watched == shown->viewport())
            colourShownLines();
    }
    QPlainTextEdit* const source = wholeGuarded(watched, source_);
    if (source && keyboardControls_) {
        if (event->type() == QEvent::FocusIn)
            keyboardControls_->setActiveTextField(source);
        else if (event->type() == QEvent::FocusOut)
            keywordHighlight(); // editing ended; never per keystroke
    }
    return ViewController::eventFilter(watched, event);
}

QString SourceContentViewController::text() const {
    return exactText_ ? exactText_->text() : QString();
}

void SourceContentViewController::setText(const QString& text) {
    view();
    exactText_->setText(text);
    // The first colouring reads this rather than copying the whole document back out; not when a very
    // long line is shown in pieces, which the document has and the text has not.
    givenText_ = asDocumentText(text);
    if (givenText_.size() != source_->document()->characterCount() - 1)
        givenText_.clear();
    givenRevision_ = source_->document()->revision();
}

void SourceContentViewController::setContentSize(const QSize& size) {
    view();
    requestedContentSize_ = size;
    fitContent();
}

// The page scrolls up and down only: its content is as wide as the scroll view has room for, whatever
// width it was asked for before a resize, clear of the scroll bar a taller content brings; it is never
// less high than wide.
void SourceContentViewController::fitContent() {
    if (!content_ || !scrollView_ || !requestedContentSize_.isValid())
        return;
    const int height = requestedContentSize_.height();
    const int bar = height > scrollView_->height() ? scrollView_->verticalScrollBar()->sizeHint().width() : 0;
    const int width = std::max(0, scrollView_->width() - bar);
    const QSize fitted(width, std::max(height, width));
    if (content_->size() != fitted)
        content_->setFixedSize(fitted);
}

QSize SourceContentViewController::contentSize() const {
    return content_ ? content_->size() : QSize();
}

void SourceContentViewController::keywordHighlight() {
    if (!source_ || !syntax.colours())
        return;
    ++colourings_;
    QTextDocument* document = source_->document();
    const bool unedited = !givenText_.isNull() && document->revision() == givenRevision_;
    // A very long line is shown in pieces, but is coloured as the one line it is: a seam is no word's
    // edge and ends no comment.
    const SeamlessText seamless =
        withoutSeams(unedited ? givenText_ : document->toPlainText(), document, exactText_);
    spans_ = placedInDocument(SourceColouring::colourSpans(seamless.text, syntax), seamless.seams);
    givenText_.clear();
    spansRevision_ = document->revision();
    ++spansGeneration_;
    if (document->blockCount() <= kLinesColouredAtOnce) {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            colourLine(block);
    } else {
        colourShownLines();
    }
    source_->viewport()->update();
    if (syntax.highlightLine != 0) {
        const quint64 line = syntax.highlightLine;
        syntax.highlightLine = 0;
        gotoLine(line);
    }
}

// The line's stretches become its layout formats: no edit of the document, so nothing enters the undo
// history and the text is not laid out again as a whole.
void SourceContentViewController::colourLine(QTextBlock block) {
    const int lineStart = block.position();
    const int lineEnd = lineStart + block.length();
    auto at = std::lower_bound(
        spans_.cbegin(), spans_.cend(), lineStart,
        [](const SourceColouring::Span& span, int position) { return span.start + span.length <= position; });
    QList<QTextLayout::FormatRange> ranges;
    for (; at != spans_.cend() && at->start < lineEnd; ++at) {
        const int start = std::max(at->start, lineStart);
        const int end = std::min(at->start + at->length, lineEnd);
        ranges.append({start - lineStart, end - start, formats_[int(at->colour)]});
    }
    if (!ranges.isEmpty() || !block.layout()->formats().isEmpty()) {
        block.layout()->setFormats(ranges);
        // Drawn now rather than with the next edit, which the document would report as reaching this line.
        source_->document()->markContentsDirty(lineStart, block.length());
    }
    block.setUserState(spansGeneration_);
}

// The lines on screen that have not had this colouring yet; none once the text was edited after it,
// since the stretches no longer fit the text.
void SourceContentViewController::colourShownLines() {
    if (!source_ || source_->document()->revision() != spansRevision_)
        return;
    // A row of pieces from the piece at its left edge to the one at its right, those beside the view left
    // for when they come into it: each colouring places the row's pieces anew.
    QTextBlock block = JoinedRowsLayout::cursorAt(source_, QPoint(0, 0)).block();
    const QTextBlock last = JoinedRowsLayout::cursorAt(
                                source_, QPoint(source_->viewport()->width(), source_->viewport()->height()))
                                .block();
    const auto* joined = qobject_cast<const JoinedRowsLayout*>(source_->document()->documentLayout());
    const qreal from = JoinedRowsLayout::contentX(source_, 0);
    const qreal to = JoinedRowsLayout::contentX(source_, source_->viewport()->width());
    QList<QTextBlock> uncoloured;
    for (; block.isValid(); block = block.next()) {
        if (block.userState() != spansGeneration_ && (!joined || joined->reaches(block, from, to)))
            uncoloured.append(block);
        if (block == last)
            break;
    }
    for (const QTextBlock& each : std::as_const(uncoloured))
        colourLine(each);
}

void SourceContentViewController::gotoLine(quint64 line) {
    if (!source_ || !exactText_)
        return;
    // The line as the user counts lines: a very long one is shown in pieces.
    const auto [start, end] = exactText_->lineSpan(
        qsizetype(std::min<quint64>(line, quint64(std::numeric_limits<qsizetype>::max()))));
    QTextCursor cursor(source_->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    source_->setTextCursor(cursor);
    source_->setFocus(Qt::OtherFocusReason);
}

void SourceContentViewController::keyboardControlsDonePressed(SarvikKeyboardControls* controls) {
    if (QWidget* field = controls ? controls->activeTextField() : nullptr)
        field->clearFocus();
}

void SourceContentViewController::keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls,
                                                                      int direction,
                                                                      QWidget* activeTextField) {
    Q_UNUSED(controls);
    Q_UNUSED(direction);
    if (activeTextField)
        activeTextField->setFocus(Qt::OtherFocusReason);
}
