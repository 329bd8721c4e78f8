#pragma once

#include <QByteArray>
#include <QString>

class DoralinGenerator;

// Receives the finished document of a report, or why it stopped.
class DoralinGeneratorDelegate {
public:
    virtual ~DoralinGeneratorDelegate() = default;

    // The whole PDF.
    virtual void reportsGenerator(DoralinGenerator* generator, const QByteArray& pdf) = 0;
    // The report ended early; no document follows.
    virtual void reportsGeneratorDidFail(DoralinGenerator* generator, const QString& message) {
        Q_UNUSED(generator);
        Q_UNUSED(message);
    }
};
