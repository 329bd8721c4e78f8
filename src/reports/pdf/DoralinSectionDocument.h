#pragma once

#include <QTextDocument>

// One part of a report page (header, content or footer) laid out at the page's text width. Images come
// only from the report's own schemes (DoralinImageSource); anything else an HTML text names is not read.
class DoralinSectionDocument : public QTextDocument {
    Q_OBJECT
public:
    DoralinSectionDocument(const QString& html, qreal textWidth);

    qreal height() const;
    // Why an image of the section could not be loaded; empty when all loaded.
    QString error() const { return error_; }

    // Where a text is cut into runs of at most `limit` code units: whole characters, and whole
    // combining sequences unless one alone is longer than a run. The ends of the runs, the last the size.
    static QList<qsizetype> runEnds(const QString& text, qsizetype limit);
    // Runs of one format are kept this short: Qt's text engine shapes longer ones in items of 4,096 code
    // units cut wherever that falls, and a character across the cut prints as two U+FFFD.
    static constexpr qsizetype RunLimit = 2048;

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void preloadImages(const QString& html);
    void cutLongRuns();
    QString error_;
};
