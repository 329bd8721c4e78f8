#pragma once

#include <QByteArray>
#include <QString>

// Images a report template names by "bundleimage://name.ext" (a resource of the application) or
// "documentsimage://folder/name.ext" (a file inside the application's documents folder, never outside it).
class DoralinImageSource {
public:
    DoralinImageSource() = delete;

    // Whether the address uses one of the two schemes, letters in any case.
    static bool handles(const QString& address);
    // The image's bytes; on failure an empty array and the reason in *error.
    static QByteArray load(const QString& address, QString* error);
    // Where a "documentsimage" name lives under the given folder; empty (with the reason) when the name
    // leaves the folder by "..", an absolute path or a link.
    static QString documentsPath(const QString& folder, const QString& name, QString* error);
};
