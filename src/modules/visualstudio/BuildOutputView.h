#pragma once

#include <QHostAddress>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

// The Build tab's text: the PC's latest output, read-only. Output of any size the listener takes goes in
// a piece at a time between events, and a line longer than MaxLineLength is broken into lines of that
// length, since one very long line is laid out whole on the UI thread.
class BuildOutputView : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype MaxLineLength = 4096;

    explicit BuildOutputView(QWidget* parent = nullptr);

    // Replaces the whole text; what was still going in of an earlier output is dropped.
    void showOutput(const QString& text);
    // Empties the text for a new build; a refused post is told again.
    void restart();
    // Tells, once until the next restart, that a post from that address was refused.
    void tellRefusedPeer(const QHostAddress& peer, const QList<QHostAddress>& allowed);
    // True while an output is still going in.
    bool isFilling() const { return filling_.isActive(); }

signals:
    // The whole of the latest output is in.
    void outputShown();

private:
    void fillSome();
    // The next piece of the output from position_, with the breaks of over-long lines put in.
    QString nextPiece();

    QString output_;
    qsizetype position_ = 0;
    qsizetype lineLength_ = 0;
    QTimer filling_;
    bool refusalTold_ = false;
};
