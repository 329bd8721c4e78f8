#pragma once

#include <QString>

// What the object browser asks of the workspace that shows it.
class ReflectorProtocol {
public:
    virtual ~ReflectorProtocol() = default;

    // Shows the source of that element of the opened assembly.
    virtual void decompile(const QString& elementId, const QString& assemblyId) {
        (void)elementId;
        (void)assemblyId;
    }
};
