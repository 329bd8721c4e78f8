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

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void preloadImages(const QString& html);
    QString error_;
};
