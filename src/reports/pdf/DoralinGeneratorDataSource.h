#pragma once

#include <QString>
#include <QVariant>

class DoralinGenerator;

// Answers the data tags of a report template while the generator renders a page.
class DoralinGeneratorDataSource {
public:
    virtual ~DoralinGeneratorDataSource() = default;

    // A tag's value: a text, a list of items (QVariantList of QVariantMap) for a section, or null.
    virtual QVariant reportsGenerator(DoralinGenerator* generator, const QString& reportName,
                                      const QString& tag, quint64 page, quint64 offset,
                                      quint64 itemsCount) = 0;
};
