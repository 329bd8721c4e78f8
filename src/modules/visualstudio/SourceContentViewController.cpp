#include "modules/visualstudio/SourceContentViewController.h"

#include "modules/visualstudio/SourceColouring.h"
#include "shell/keyboard/SarvikKeyboardControls.h"
#include "shell/theme/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// The spans become each line's layout formats: one pass over the lines, no edit of the document, so
// nothing enters the undo history and the text is laid out once.
void applySpans(QTextDocument* document, const QList<SourceColouring::Span>& spans) {
    QTextCharFormat formats[2];
    formats[0].setForeground(SourceColouring::colourOf(SourceColouring::Colour::Keyword));
    formats[1].setForeground(SourceColouring::colourOf(SourceColouring::Colour::Comment));
    qsizetype next = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const qsizetype blockStart = block.position();
        const qsizetype blockEnd = blockStart + block.length();
        QList<QTextLayout::FormatRange> ranges;
        while (next < spans.size() && spans[next].start + spans[next].length <= blockStart)
            ++next;
        for (qsizetype at = next; at < spans.size() && spans[at].start < blockEnd; ++at) {
            const qsizetype start = std::max(spans[at].start, blockStart);
            const qsizetype end = std::min(spans[at].start + spans[at].length, blockEnd);
            ranges.append({int(start - blockStart), int(end - start), formats[int(spans[at].colour)]});
        }
        if (!ranges.isEmpty() || !block.layout()->formats().isEmpty())
            block.layout()->setFormats(ranges);
    }
}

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
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pageLayout->addWidget(scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* source = new QPlainTextEdit(content);
    source->setObjectName(QStringLiteral("source"));
    source->setAccessibleName(tr("Source"));
    source->setLineWrapMode(QPlainTextEdit::NoWrap);
    source->setFont(Theme::current()->inputFont());
    column->addWidget(source);
    scroll->setWidget(content);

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
}

bool SourceContentViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == source_ && keyboardControls_) {
        if (event->type() == QEvent::FocusIn)
            keyboardControls_->setActiveTextField(source_);
        else if (event->type() == QEvent::FocusOut)
            keywordHighlight(); // editing ended; never per keystroke
    }
    return ViewController::eventFilter(watched, event);
}

QString SourceContentViewController::text() const {
    return source_ ? source_->toPlainText() : QString();
}

void SourceContentViewController::setText(const QString& text) {
    view();
    source_->setPlainText(text);
}

void SourceContentViewController::setContentSize(const QSize& size) {
    view();
    // The page scrolls up and down only: a taller content keeps clear of the scroll bar it brings.
    const int bar =
        size.height() > scrollView_->height() ? scrollView_->verticalScrollBar()->sizeHint().width() : 0;
    const QSize fitted(std::min(size.width(), std::max(0, scrollView_->width() - bar)), size.height());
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
    applySpans(document, SourceColouring::colourSpans(document->toPlainText(), syntax));
    source_->viewport()->update();
    if (syntax.highlightLine != 0) {
        const quint64 line = syntax.highlightLine;
        syntax.highlightLine = 0;
        gotoLine(line);
    }
}

void SourceContentViewController::gotoLine(quint64 line) {
    if (!source_)
        return;
    const SourceColouring::LineRange range = SourceColouring::lineRange(source_->toPlainText(), line);
    QTextCursor cursor(source_->document());
    cursor.setPosition(int(range.start));
    cursor.setPosition(int(range.start + range.length), QTextCursor::KeepAnchor);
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
