#pragma once

#include "core/files/FileInfo.h"
#include "core/files/TextFileDecoding.h"

#include <QList>
#include <QString>
#include <functional>

// The application's own files under its documents folder. Records name an entry by parent folder and name;
// names holding "/" or being empty, "." or ".." are refused before anything on disk is touched.
// Failures of the file system are thrown as PLNException with a readable reason.
class FileManager {
public:
    FileManager() = delete;

    // Shows an information text to the user; set by the layer that owns alerts.
    using InformationHandler = std::function<void(const QString& message)>;
    static void setInformationHandler(InformationHandler handler);

    // The application's Documents folder, made when missing.
    static QString documentsDirectory();
    static FileInfoPtr getHomeDirectory();
    static QList<FileInfoPtr> getChilds(const FileInfoPtr& folder);
    static QList<FileInfoPtr> getHomeDirectoryContents();

    // Sets fullName; false (after telling the user) when something already exists there.
    static bool createDirectory(const FileInfoPtr& info);
    // The folder under the documents folder, made when missing; a null text when it cannot be.
    static QString createDirectoryName(const QString& name);
    static bool isFileExists(const FileInfoPtr& info);
    // Sets fullName and removes what is there, a folder with everything in it.
    static void removeFileInfo(const FileInfoPtr& info);
    static void writeToTextFile(const FileInfoPtr& info, const QString& content);
    static QString readtTextFile(const FileInfoPtr& info);
    // The same text with the encoding it was read in and where it is not what the file holds.
    static TextFileDecoding::DecodedText readTextFileDecoded(const FileInfoPtr& info);
    // Says where a text read from the file differs from the file's bytes; empty when it does not.
    static QString describeInexactReading(const QString& name, const TextFileDecoding::DecodedText& decoded);
    // Writes "<name>_<date and time>.txt" into the "logs" folder; failures are ignored. Returns its path.
    static QString writeLogFile(const QString& name, const QString& content);

    // Whether a text may stand as one entry name in a folder.
    static bool isValidEntryName(const QString& name);

private:
    static QString pathOf(const FileInfoPtr& info);
    static void showInformation(const QString& message);
};
