#pragma once

#include <QObject>
#include <QString>

class DoralinGeneratorDataSource;
class DoralinGeneratorDelegate;

// Turns a report template and its data source into a paginated PDF, one report at a time, on the main
// thread in steps that leave the event loop running between them.
class DoralinGenerator : public QObject {
    Q_OBJECT
public:
    static DoralinGenerator* sharedGenerator();

    // Starts a report. A template that does not parse, or a call while another report renders, is refused
    // with a sentence in *error and nothing starts. Orientation 0 is portrait; width in points.
    void createReportWithName1(const QString& name, const QString& templateString, quint64 itemsPerPage,
                               quint64 totalItems, qint64 pageOrientation,
                               DoralinGeneratorDataSource* dataSource, DoralinGeneratorDelegate* delegate,
                               QString* error, double width);

    bool isRendering() const;

private:
    explicit DoralinGenerator(QObject* parent = nullptr);
};
