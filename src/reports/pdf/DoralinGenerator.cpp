/*
 * Renders a report page by page in steps queued on the event loop and hands the PDF, or a failure
 * message, to the delegate. createReportWithName1 checks the input, sets up the state and queues
 * createPage, which queues itself until the items are placed and then calls closePdfContext. For a
 * page, searchPage tries item counts against layouts from layOut, while layOutAhead prepares
 * likely next pages on the pool. An item taller than a page is spread over several steps by
 * drawTallItemPage. Both endings call reset before the delegate, so rendering is already false
 * when it hears of the result.
 */
#include "reports/pdf/DoralinGenerator.h"

#include "reports/pdf/DoralinGeneratorDataSource.h"
#include "reports/pdf/DoralinGeneratorDelegate.h"
#include "reports/pdf/DoralinLayoutAhead.h"
#include "reports/pdf/DoralinPageLayout.h"
#include "reports/pdf/DoralinPdfDrawer.h"
#include "reports/pdf/DoralinTemplate.h"

#include <QTimer>
#include <map>

// Linked in with the generator, so the template is there for whoever makes the report.
static int registerReportTemplate() {
    // Resources in a static library can be left out by the linker unless this macro refers to
    // them. It must be used outside any namespace.
    Q_INIT_RESOURCE(reports);
    return 0;
}
static const int reportTemplateRegistered = registerReportTemplate();

DoralinGenerator::DoralinGenerator(QObject* parent)
    : QObject(parent), ahead(std::make_unique<DoralinLayoutAhead>()) {}

DoralinGenerator::~DoralinGenerator() = default;

DoralinGenerator* DoralinGenerator::sharedGenerator() {
    static DoralinGenerator generator;
    return &generator;
}

bool DoralinGenerator::isRendering() const {
    return rendering;
}

// A width over 1000 overrides the orientation and is capped at 2000: 1500 gives 1500 x 1000 and
// 2600 gives 2000 x 1000. A width of 1000 or less leaves the choice to the orientation.
QSizeF DoralinGenerator::pageSizeFor(double width, qint64 pageOrientation) {
    if (width > 1000)
        return QSizeF(qMin(width, 2000.0), 1000);
    return pageOrientation == 0 ? QSizeF(800, 1000) : QSizeF(1000, 800);
}

void DoralinGenerator::createReportWithName1(const QString&, const QString& templateString,
                                             quint64 itemsPerPage, quint64 totalItems, qint64 pageOrientation,
                                             DoralinGeneratorDataSource* source,
                                             DoralinGeneratorDelegate* target, QString* error, double width) {
    QString refusal;
    if (rendering) {
        refusal = tr("Another report is still being created. Try again when it is finished.");
    } else if (!source || !target) {
        refusal = tr("The report has no data or no receiver.");
    } else {
        QString why;
        reportTemplate = DoralinTemplate::parse(templateString, &why);
        if (!reportTemplate)
            refusal = tr("The report template could not be read: %1").arg(why);
    }
    // Written on success too, as an empty string, so an old message in the caller's variable does
    // not linger.
    if (error)
        *error = refusal;
    if (!refusal.isEmpty())
        return;

    dataSource = source;
    delegate = target;
    dataSourceObject = dynamic_cast<QObject*>(source);
    delegateObject = dynamic_cast<QObject*>(target);
    // A null QPointer alone could mean either a deleted object or one that never was a QObject;
    // these flags keep the two apart for sourcesGone.
    watchDataSource = dataSourceObject;
    watchDelegate = delegateObject;

    pageSize = pageSizeFor(width, pageOrientation);
    drawer = std::make_unique<DoralinPdfDrawer>(pageSize, this);

    currentReportItemsPerPage = itemsPerPage;
    currentReportTotalItems = totalItems;
    search = DoralinPageSearch(itemsPerPage);
    // Counts the items already placed, so it also serves as the offset of the next page's first
    // item.
    remainingItems = 0;
    currentReportPage = 0;
    lastPageItems = 0;
    measureEachTry = false;
    tallItemTop = -1;
    rendering = true;
    // The first page is made after this call has returned to the event loop, so the delegate is
    // not called from inside it.
    queue(&DoralinGenerator::createPage);
}

void DoralinGenerator::queue(void (DoralinGenerator::*step)()) {
    QTimer::singleShot(0, this, step);
}

bool DoralinGenerator::sourcesGone() const {
    return (watchDataSource && !dataSourceObject) || (watchDelegate && !delegateObject);
}

bool DoralinGenerator::renderPage(quint64 page, quint64 offset, quint64 count, DoralinRenderedPage* rendered,
                                  QString* why) {
    return reportTemplate->renderPage(
        page, offset,
        [this, page, offset, count](const QString& tag) {
            return dataSource->reportsGenerator(this, currentReportName, tag, page, offset, count);
        },
        rendered, why);
}

// A layout made ahead is used only when page, offset and count all match; otherwise the page is
// rendered and laid out here. On null the failure is already queued, so callers just return.
std::shared_ptr<DoralinPageLayout> DoralinGenerator::layOut(quint64 count) {
    std::shared_ptr<DoralinPageLayout> layout = ahead->take({currentReportPage, remainingItems, count});
    if (!layout) {
        DoralinRenderedPage page;
        QString why;
        if (!renderPage(currentReportPage, remainingItems, count, &page, &why)) {
            fail(tr("The report page %1 could not be made: %2").arg(currentReportPage).arg(why));
            return nullptr;
        }
        layout = ahead->layOutNow(page, pageSize);
    }
    if (!layout->error().isEmpty()) {
        fail(layout->error());
        return nullptr;
    }
    if (layout->contentSpace() <= 0) {
        fail(tr("The page header and footer of the report leave no room for its rows."));
        return nullptr;
    }
    return layout;
}

// Starts the next pages' first layouts on the pool, supposing they hold as many items as this one: the
// count each will first ask for is one more than the page before held.
void DoralinGenerator::layOutAhead(quint64 pageItems) {
    ahead->dropBefore(currentReportPage + 1);
    if (measureEachTry || pageItems == 0)
        return;
    const quint64 most = qMax<quint64>(currentReportItemsPerPage, 1);
    // With 100 items, a limit of 50 and 20 items on page 1, pages 2 to 4 are prepared at offsets
    // 20, 40 and 60 with 21 items each, and page 5 at offset 80 with the 20 left.
    quint64 offset = remainingItems + pageItems;
    for (quint64 page = currentReportPage + 1;
         page <= currentReportPage + PagesAhead && offset < currentReportTotalItems;
         ++page, offset += pageItems) {
        const DoralinLayoutAhead::Key key{page, offset,
                                          qMin(qMin(pageItems + 1, most), currentReportTotalItems - offset)};
        if (ahead->has(key))
            continue;
        DoralinRenderedPage rendered;
        QString why;
        // A page that does not render is left to its own step, which reports why.
        if (!renderPage(page, offset, key.count, &rendered, &why))
            return;
        ahead->start(key, rendered, pageSize);
    }
}

// Runs the page search. One layout with one item more than the last page held answers the tries for
// fewer items from where each item row starts, and a try for more items when those already overflow
// (rows only add height); with measureEachTry every try is laid out on its own.
bool DoralinGenerator::searchPage(quint64 remaining, quint64* count,
                                  std::shared_ptr<DoralinPageLayout>* final) {
    search.startPage();
    std::shared_ptr<DoralinPageLayout> measured;
    quint64 measuredItems = 0;
    std::map<quint64, std::shared_ptr<DoralinPageLayout>> tries;
    for (;;) {
        const quint64 items = qMin(search.current(), remaining);
        bool fits = false;
        if (measureEachTry) {
            auto& layout = tries[items];
            if (!layout && !(layout = layOut(items)))
                return false;
            fits = layout->fits();
        } else {
            if (!measured) {
                // If the last page held 20 and the search first tries 50, 21 items are laid out.
                // When they overflow, 50 is answered as too many without a layout; when they fit,
                // the loop below lays out 50, or fewer if fewer remain.
                measuredItems = lastPageItems ? qMin(lastPageItems + 1, items) : items;
                if (!(measured = layOut(measuredItems)))
                    return false;
            }
            while (items > measuredItems && measured->fits()) {
                measuredItems = qMin(qMax(items, measuredItems * 2), remaining);
                if (!(measured = layOut(measuredItems)))
                    return false;
            }
            if (items >= measuredItems) {
                fits = measured->fits();
            } else {
                const qreal height = measured->contentHeightFor(qsizetype(items));
                // A negative height means the rows' positions cannot be read from this layout. The
                // search starts over with measureEachTry set, a branch that does not come back
                // here, so this recursion goes one level deep.
                if (height < 0) {
                    measureEachTry = true;
                    return searchPage(remaining, count, final);
                }
                fits = height <= measured->contentSpace();
            }
        }
        if (search.record(fits))
            break;
    }
    *count = qMin(search.current(), remaining);
    // The final layout must show exactly count items: a measured one is reused as it is or cut
    // down by showFirst, and only if that fails is the page laid out again.
    if (measureEachTry)
        *final = std::move(tries[*count]);
    else if (measuredItems == *count || measured->showFirst(qsizetype(*count)))
        *final = std::move(measured);
    else if (!(* final = layOut(*count)))
        return false;
    return true;
}

void DoralinGenerator::createPage() {
    if (!rendering || !failure.isEmpty())
        return;
    if (sourcesGone()) {
        fail(tr("The report was abandoned."));
        return;
    }
    // True for the first page only, so an empty report closes on its second step.
    const bool empty = currentReportTotalItems == 0 && currentReportPage == 0;
    if (remainingItems >= currentReportTotalItems && !empty) {
        closePdfContext();
        return;
    }
    ++currentReportPage;
    // The item is not yet counted as placed, so layOut(1) renders the same item again under the
    // new page number.
    if (tallItemTop >= 0) {
        if (std::shared_ptr<DoralinPageLayout> next = layOut(1))
            drawTallItemPage(std::move(next));
        return;
    }
    quint64 count = 0;
    std::shared_ptr<DoralinPageLayout> layout;
    if (empty) {
        // An empty report still shows its title and table head on one page.
        if (!(layout = layOut(0)))
            return;
    } else if (!searchPage(currentReportTotalItems - remainingItems, &count, &layout)) {
        return;
    }
    if (!measureEachTry && !search.cut() && !layout->fits()) {
        // The rows were not as alike as one layout supposed: this page again, every try measured.
        measureEachTry = true;
        // Takes back the increment above, so the retry gets the same page number. measureEachTry
        // stays set for the rest of the report.
        --currentReportPage;
        queue(&DoralinGenerator::createPage);
        return;
    }
    if (!empty && search.cut()) {
        // One item taller than the page: it goes on over the next pages rather than being cut off.
        if (layout->listLength() != 1 && !(layout = layOut(1)))
            return;
        tallItemTop = 0;
        drawTallItemPage(std::move(layout));
        return;
    }
    // Must run before remainingItems moves on, because layOutAhead adds this page's count to it
    // itself.
    if (!empty)
        layOutAhead(count);
    drawer->draw(std::move(layout));
    remainingItems += empty ? 0 : search.current();
    lastPageItems = count;
    queue(&DoralinGenerator::createPage);
}

// With room for 700 and an item 1500 high, the slices are 0 to 700, 700 to 1400 and 1400 to 1500
// if contentBreak returns the limit it is given. Only the last slice counts the item as placed and
// clears tallItemTop.
void DoralinGenerator::drawTallItemPage(std::shared_ptr<DoralinPageLayout> layout) {
    const qreal height = layout->contentHeight();
    const qreal bottom =
        qMin(layout->contentBreak(tallItemTop, tallItemTop + layout->contentSpace()), height);
    layout->showSlice(tallItemTop, bottom);
    drawer->draw(std::move(layout));
    if (bottom < height) {
        tallItemTop = bottom;
    } else {
        tallItemTop = -1;
        remainingItems += 1;
        lastPageItems = 1;
    }
    queue(&DoralinGenerator::createPage);
}

void DoralinGenerator::closePdfContext() {
    // Still rendering, so no report starts, until the last pages are written.
    drawer->finish([this](const QByteArray& pdf, const QString& error) {
        if (!error.isEmpty()) {
            failure = error;
            endWithFailure();
            return;
        }
        DoralinGeneratorDelegate* target = watchDelegate && !delegateObject ? nullptr : delegate;
        reset();
        if (target)
            target->reportsGenerator(this, pdf);
    });
}

// The step that failed may still hold layouts: the report ends in a step of its own.
void DoralinGenerator::fail(const QString& message) {
    // The first failure is the one reported; a later one neither replaces it nor queues a second
    // ending.
    if (!failure.isEmpty())
        return;
    failure = message;
    queue(&DoralinGenerator::endWithFailure);
}

void DoralinGenerator::endWithFailure() {
    // Message and delegate are copied first because reset clears both. A delegate deleted
    // meanwhile is not called, but the state is still cleared.
    const QString message = failure;
    DoralinGeneratorDelegate* target = watchDelegate && !delegateObject ? nullptr : delegate;
    reset();
    if (target)
        target->reportsGeneratorDidFail(this, message);
}

// Page counters and search flags are left alone here, as createReportWithName1 sets them for the
// next report.
void DoralinGenerator::reset() {
    ahead->clear();
    drawer.reset();
    reportTemplate.reset();
    dataSource = nullptr;
    delegate = nullptr;
    dataSourceObject.clear();
    delegateObject.clear();
    failure.clear();
    rendering = false;
}
