#include "reports/pdf/DoralinSectionDocument.h"

#include "reports/pdf/DoralinImageSource.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QUrl>

namespace {

// Lays text out in points (72 per inch), as the PDF is drawn, whatever the screen.
QPaintDevice* pointDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

} // namespace

DoralinSectionDocument::DoralinSectionDocument(const QString& html, qreal textWidth) {
    setDocumentMargin(0);
    setUndoRedoEnabled(false);
    setTextWidth(textWidth);
    preloadImages(html);
    // The layout is made after the import: one made before follows every insertion, at twice the cost.
    setHtml(html);
    cutLongRuns();
    documentLayout()->setPaintDevice(pointDevice());
    // All of it now: a long text would otherwise finish on a timer of the thread that made it, and
    // sections made on the pool are drawn on the main thread.
    documentLayout()->blockBoundingRect(lastBlock());
}

QList<qsizetype> DoralinSectionDocument::runEnds(const QString& text, qsizetype limit) {
    // A run holds at least one whole character.
    limit = qMax<qsizetype>(limit, 2);
    QList<qsizetype> ends;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (text.size() - start > limit) {
        qsizetype end = start + limit;
        characters.setPosition(end);
        if (!characters.isAtBoundary()) {
            const qsizetype before = characters.toPreviousBoundary();
            if (before > start)
                end = before;
            else if (text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate())
                --end; // a combining sequence longer than a run: cut it between its characters
        }
        ends.append(end);
        start = end;
    }
    ends.append(text.size());
    return ends;
}

// Every other run of a long block takes a property that draws nothing, so that no run of one format is
// longer than RunLimit and the engine never has to cut one itself.
void DoralinSectionDocument::cutLongRuns() {
    QTextCharFormat marked;
    marked.setProperty(QTextFormat::UserProperty + 1, true);
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.size() <= RunLimit)
            continue;
        const QList<qsizetype> ends = runEnds(text, RunLimit);
        QTextCursor cursor(this);
        qsizetype start = 0;
        for (qsizetype k = 0; k < ends.size(); ++k) {
            if (k % 2 == 1) {
                cursor.setPosition(block.position() + int(start));
                cursor.setPosition(block.position() + int(ends.at(k)), QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(marked);
            }
            start = ends.at(k);
        }
    }
}

qreal DoralinSectionDocument::height() const {
    return documentLayout()->documentSize().height();
}

// Loaded under the address as written: a URL made from it would lower the case of the first name.
void DoralinSectionDocument::preloadImages(const QString& html) {
    if (!html.contains(QStringLiteral("image://"), Qt::CaseInsensitive))
        return;
    static const QRegularExpression source(
        QStringLiteral(R"(src\s*=\s*["']?((?:bundleimage|documentsimage)://[^"'\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto match = source.globalMatch(html); match.hasNext();) {
        const QString address = match.next().captured(1);
        QString failure;
        const QByteArray bytes = DoralinImageSource::load(address, &failure);
        if (bytes.isEmpty()) {
            if (error_.isEmpty())
                error_ = failure;
            continue;
        }
        addResource(QTextDocument::ImageResource, QUrl(address), bytes);
    }
}

QVariant DoralinSectionDocument::loadResource(int, const QUrl& name) {
    const QString address = name.toString();
    if (!DoralinImageSource::handles(address))
        return {};
    QString failure;
    const QByteArray bytes = DoralinImageSource::load(address, &failure);
    if (bytes.isEmpty() && error_.isEmpty())
        error_ = failure;
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}
