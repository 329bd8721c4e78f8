#pragma once

#include <QHostAddress>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTimer>

// The Build tab's text: the PC's latest output, read-only, under notes that tell what of it could not be
// shown as sent. Output of any size the listener takes goes in a piece at a time between events, and a
// line longer than MaxLineLength is broken into lines of that length, since one very long line is laid
// out whole on the UI thread.
class BuildOutputView : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype MaxLineLength = 4096;
    // Distinct refusals told in one build; more are told in one line.
    static constexpr qsizetype MaxRefusalNotes = 5;

    explicit BuildOutputView(QWidget* parent = nullptr);

    // Replaces the output; what was still going in of an earlier output, and the note on it, go. A NUL
    // shows as U+2400, so that screen readers read on past it.
    void showOutput(const QString& text);
    // Empties the text and the notes for a new build.
    void restart();
    // Notes on refusals, kept above every output until the next restart: a post from that address, a post
    // too large to show, and a post cut off for want of room.
    void tellRefusedPeer(const QHostAddress& peer, const QList<QHostAddress>& allowed);
    void tellTooLarge(qint64 cap);
    // A post cut off part-way to give its place to a newer connection.
    void tellTurnedAway();
    // Posts closed before their end for another reason: slower than the minimum rate, nothing more came
    // for the timeout, the PC closed the connection, the body broke its framing.
    void tellTooSlow(qint64 bytesPerSecond);
    void tellStalled(qint64 seconds);
    void tellEnded();
    void tellMalformed();
    // Notes that the output just shown had bytes that are not UTF-8, shown as U+FFFD.
    void tellInvalidBytes();
    // True while an output is still going in.
    bool isFilling() const { return filling_.isActive(); }

signals:
    // The whole of the latest output is in.
    void outputShown();

private:
    void keepRefusalNote(const QString& note);
    // Rewrites the notes at the top of the text.
    void showNotes();
    void fillSome();
    // The next piece of the output from position_, with the breaks of over-long lines put in.
    QString nextPiece();

    QString output_;
    qsizetype position_ = 0;
    qsizetype lineLength_ = 0;
    QTimer filling_;
    QStringList refusalNotes_;
    QString outputNote_;
    // How much of the text the notes take, from its start.
    qsizetype notesLength_ = 0;
};
