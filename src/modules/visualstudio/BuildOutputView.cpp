#include "modules/visualstudio/BuildOutputView.h"

#include "platform/ShownText.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// How much goes in at a time, and how long one turn of the event loop may spend on it.
constexpr qsizetype kPieceSize = 16 * 1024;
constexpr qint64 kTurnMilliseconds = 8;

// The characters that end a block of the document, as inserting text reads them.
bool endsLine(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

QString shown(const QHostAddress& address) {
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

} // namespace

BuildOutputView::BuildOutputView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // The text is only ever replaced: an undo history would keep a second copy of every output.
    document()->setUndoRedoEnabled(false);
    filling_.setSingleShot(true);
    filling_.setInterval(0);
    connect(&filling_, &QTimer::timeout, this, &BuildOutputView::fillSome);
}

void BuildOutputView::showOutput(const QString& text) {
    filling_.stop();
    clear();
    notesLength_ = 0;
    outputNote_.clear();
    showNotes();
    output_ = text;
    position_ = 0;
    lineLength_ = 0;
    fillSome();
}

void BuildOutputView::restart() {
    filling_.stop();
    output_.clear();
    position_ = 0;
    clear();
    notesLength_ = 0;
    refusalNotes_.clear();
    outputNote_.clear();
}

void BuildOutputView::tellRefusedPeer(const QHostAddress& peer, const QList<QHostAddress>& allowed) {
    QStringList pc;
    for (const QHostAddress& address : allowed)
        pc.append(shown(address));
    keepRefusalNote(
        pc.isEmpty() ? tr("A build status from %1 was refused because only the PC may post.").arg(shown(peer))
                     : tr("A build status from %1 was refused because only the PC (%2) may post.")
                           .arg(shown(peer), pc.join(QStringLiteral(", "))));
}

void BuildOutputView::tellTooLarge(qint64 cap) {
    keepRefusalNote(
        tr("A build status larger than %1 MB was refused and is not shown.").arg(cap / (1024 * 1024)));
}

void BuildOutputView::tellTurnedAway() {
    keepRefusalNote(
        tr("A build status was cut off because the listener had no room for it, and is not shown."));
}

void BuildOutputView::tellTooSlow(qint64 bytesPerSecond) {
    keepRefusalNote(tr("A build status was cut off because it came in slower than %1 bytes a second, and is "
                       "not shown.")
                        .arg(bytesPerSecond));
}

void BuildOutputView::tellStalled(qint64 seconds) {
    keepRefusalNote(
        tr("A build status was cut off because nothing more of it came for %1 seconds, and is not shown.")
            .arg(seconds));
}

void BuildOutputView::tellEnded() {
    keepRefusalNote(tr("A build status ended before all of it came, and is not shown."));
}

void BuildOutputView::tellMalformed() {
    keepRefusalNote(
        tr("A build status was refused because it was not sent as HTTP allows, and is not shown."));
}

void BuildOutputView::tellInvalidBytes() {
    outputNote_ = tr("Some bytes of this build status are not UTF-8 and show as %1.")
                      .arg(QChar(QChar::ReplacementCharacter));
    showNotes();
}

void BuildOutputView::keepRefusalNote(const QString& note) {
    if (refusalNotes_.contains(note))
        return;
    // A sender trying address after address fills no more than a few lines.
    const QString more = tr("More build statuses were refused.");
    if (refusalNotes_.size() >= MaxRefusalNotes && refusalNotes_.contains(more))
        return;
    refusalNotes_.append(refusalNotes_.size() >= MaxRefusalNotes ? more : note);
    showNotes();
}

void BuildOutputView::showNotes() {
    QStringList notes = refusalNotes_;
    if (!outputNote_.isEmpty())
        notes.append(outputNote_);
    // An empty line between the notes and the output.
    const QString text = notes.isEmpty() ? QString() : notes.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    QTextCharFormat noteFormat;
    noteFormat.setFontItalic(true);
    QTextCursor cursor(document());
    cursor.setPosition(notesLength_, QTextCursor::KeepAnchor);
    cursor.insertText(text, noteFormat);
    notesLength_ = text.size();
}

QString BuildOutputView::nextPiece() {
    const qsizetype end = qMin(output_.size(), position_ + kPieceSize);
    QString piece;
    piece.reserve(end - position_ + (end - position_) / MaxLineLength + 2);
    qsizetype at = position_;
    for (; at < end; ++at) {
        const QChar c = ShownText::shown(output_.at(at));
        if (endsLine(c)) {
            lineLength_ = 0;
        } else {
            // Never between the halves of a surrogate pair.
            if (lineLength_ >= MaxLineLength && !c.isLowSurrogate()) {
                piece += QLatin1Char('\n');
                lineLength_ = 0;
            }
            ++lineLength_;
        }
        piece += c;
    }
    // A CR LF split between two pieces would read as two line ends.
    if (at < output_.size() && at > position_ && output_.at(at - 1) == QLatin1Char('\r') &&
        output_.at(at) == QLatin1Char('\n')) {
        piece += QLatin1Char('\n');
        ++at;
    }
    position_ = at;
    return piece;
}

void BuildOutputView::fillSome() {
    QElapsedTimer turn;
    turn.start();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    do {
        // In the plain format, not in the notes' one before it.
        cursor.insertText(nextPiece(), QTextCharFormat());
    } while (position_ < output_.size() && turn.elapsed() < kTurnMilliseconds);
    cursor.endEditBlock();
    if (position_ < output_.size()) {
        filling_.start();
        return;
    }
    output_.clear();
    position_ = 0;
    emit outputShown();
}
