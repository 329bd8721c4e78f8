#pragma once

#include <QBuffer>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <functional>
#include <memory>

class DoralinPageLayout;
class QPdfWriter;

// Draws finished pages into the PDF on a thread of its own, in order, while the main thread finds the
// next pages. Pages drawn go back to the main thread to be deleted there, and so do the bytes.
class DoralinPdfDrawer {
public:
    using Done = std::function<void(const QByteArray& pdf, const QString& error)>;

    DoralinPdfDrawer(QSizeF pageSize, QObject* mainContext);
    DoralinPdfDrawer(const DoralinPdfDrawer&) = delete;
    DoralinPdfDrawer& operator=(const DoralinPdfDrawer&) = delete;
    // Waits for the pages being drawn; a document not finished is dropped.
    ~DoralinPdfDrawer();

    // Queues a page, which nothing else may use from now on; waits only while several pages already
    // wait, so few pages are held in memory.
    void draw(std::shared_ptr<DoralinPageLayout> page);
    // Ends the document after the queued pages; done is called on the main thread.
    void finish(Done done);

private:
    static constexpr size_t MostWaiting = 4;

    QObject* mainContext_;
    QThreadPool thread_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    // Used on the drawing thread only.
    bool started_ = false;
    QString error_;
    // Pages queued and not yet drawn may be this many at most.
    QSemaphore room_{int(MostWaiting)};
};
