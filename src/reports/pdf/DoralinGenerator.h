#pragma once

#include "reports/pdf/DoralinPageSearch.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <memory>

class DoralinGeneratorDataSource;
class DoralinGeneratorDelegate;
class DoralinLayoutAhead;
class DoralinPageLayout;
class DoralinPdfDrawer;
struct DoralinRenderedPage;
class DoralinTemplate;

// Turns a report template and its data source into a paginated PDF, one report at a time, on the main
// thread in steps that leave the event loop running between them.
class DoralinGenerator : public QObject {
    Q_OBJECT
public:
    static DoralinGenerator* sharedGenerator();
    ~DoralinGenerator() override;

    // Starts a report. A template that does not parse, or a call while another report renders, is refused
    // with a sentence in *error and nothing starts. Orientation 0 is portrait; width in points.
    void createReportWithName1(const QString& name, const QString& templateString, quint64 itemsPerPage,
                               quint64 totalItems, qint64 pageOrientation,
                               DoralinGeneratorDataSource* dataSource, DoralinGeneratorDelegate* delegate,
                               QString* error, double width);

    bool isRendering() const;

    // The page size in points for the caller's width and orientation.
    static QSizeF pageSizeFor(double width, qint64 pageOrientation);

private:
    explicit DoralinGenerator(QObject* parent = nullptr);

    void queue(void (DoralinGenerator::*step)());
    void createPage();
    bool renderPage(quint64 page, quint64 offset, quint64 count, DoralinRenderedPage* rendered, QString* why);
    // Renders and lays out the current page with count items; null after failing the report.
    std::shared_ptr<DoralinPageLayout> layOut(quint64 count);
    bool searchPage(quint64 remaining, quint64* count, std::shared_ptr<DoralinPageLayout>* final);
    void layOutAhead(quint64 pageItems);
    // Draws the next page of an item taller than a page, from tallItemTop down; the item is placed once
    // its last page is drawn.
    void drawTallItemPage(std::shared_ptr<DoralinPageLayout> layout);
    void closePdfContext();
    void fail(const QString& message);
    void endWithFailure();
    void reset();
    bool sourcesGone() const;

    QString currentReportName;
    quint64 currentReportPage = 0;
    quint64 currentReportItemsPerPage = 0;
    quint64 currentReportTotalItems = 0;
    // Items placed on finished pages.
    quint64 remainingItems = 0;
    DoralinPageSearch search{1};
    // Items on the page before, a first guess of how many the next page holds.
    quint64 lastPageItems = 0;
    // Set when the content's rows cannot be read from one layout: every try lays out the page afresh.
    bool measureEachTry = false;
    // Where in its content the next page of an item taller than a page starts; -1 when none goes on.
    qreal tallItemTop = -1;
    QSizeF pageSize;

    // Pages laid out on the pool ahead of their turn.
    static constexpr quint64 PagesAhead = 4;
    std::unique_ptr<DoralinLayoutAhead> ahead;
    std::unique_ptr<DoralinTemplate> reportTemplate;
    DoralinGeneratorDataSource* dataSource = nullptr;
    DoralinGeneratorDelegate* delegate = nullptr;
    // Set when the data source or delegate is a QObject, so a deleted one is noticed.
    QPointer<QObject> dataSourceObject;
    QPointer<QObject> delegateObject;
    bool watchDataSource = false;
    bool watchDelegate = false;

    // Writes the PDF (the report's bytes) on a thread of its own.
    std::unique_ptr<DoralinPdfDrawer> drawer;
    bool rendering = false;
    // Set once the report fails; it ends in the next step.
    QString failure;
};
