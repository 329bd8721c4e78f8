/*
 * Writes pages into an in-memory PDF through tasks on one worker thread. Each draw call queues a
 * page and finish queues the closing task behind them, so the bytes are read only after the last
 * page. The first error sticks: later pages are skipped and finish reports it with empty bytes.
 */
#include "reports/pdf/DoralinPdfDrawer.h"

#include "reports/pdf/DoralinPageLayout.h"

#include <QCoreApplication>
#include <QPdfWriter>

DoralinPdfDrawer::DoralinPdfDrawer(QSizeF pageSize, QObject* mainContext) : mainContext_(mainContext) {
    // A single thread keeps the pages in the order they were queued.
    thread_.setMaxThreadCount(1);
    buffer_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&buffer_);
    // At 72 dots per inch one painter unit is one point, the unit of the layouts.
    writer_->setResolution(72);
    writer_->setPageLayout(
        QPageLayout(QPageSize(pageSize, QPageSize::Point), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer_->setCreator(QStringLiteral("Pellorin"));
}

DoralinPdfDrawer::~DoralinPdfDrawer() {
    // Queued tasks use this object's members, so they must end before those go.
    thread_.waitForDone();
    if (painter_.isActive())
        painter_.end();
}

void DoralinPdfDrawer::draw(std::shared_ptr<DoralinPageLayout> page) {
    room_.acquire();
    thread_.start([this, page = std::move(page)]() mutable {
        if (!started_) {
            started_ = true;
            if (!painter_.begin(writer_.get()))
                error_ =
                    QCoreApplication::translate("DoralinGenerator", "The PDF document could not be started.");
        } else if (error_.isEmpty()) {
            writer_->newPage();
        }
        if (error_.isEmpty())
            page->draw(&painter_);
        // The page's documents belong to the main thread: the last reference ends there.
        QMetaObject::invokeMethod(
            mainContext_, [kept = std::move(page)] {}, Qt::QueuedConnection);
        // Released only after drawing, so the page in work counts towards the limit too.
        room_.release();
    });
}

void DoralinPdfDrawer::finish(Done done) {
    thread_.start([this, done = std::move(done)] {
        // Ending the painter completes the PDF in the buffer, so it comes before the bytes are
        // taken.
        if (painter_.isActive())
            painter_.end();
        const QByteArray pdf = error_.isEmpty() ? buffer_.data() : QByteArray();
        const QString error = error_;
        QMetaObject::invokeMethod(
            mainContext_, [done, pdf, error] { done(pdf, error); }, Qt::QueuedConnection);
    });
}
