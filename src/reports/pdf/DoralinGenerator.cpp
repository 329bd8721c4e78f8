#include "reports/pdf/DoralinGenerator.h"

DoralinGenerator::DoralinGenerator(QObject* parent) : QObject(parent) {}

DoralinGenerator* DoralinGenerator::sharedGenerator() {
    static DoralinGenerator generator;
    return &generator;
}

void DoralinGenerator::createReportWithName1(const QString&, const QString&, quint64, quint64, qint64,
                                             DoralinGeneratorDataSource*, DoralinGeneratorDelegate*,
                                             QString* error, double) {
    if (error)
        *error = QStringLiteral("The report generator is not built yet.");
}

bool DoralinGenerator::isRendering() const {
    return false;
}
