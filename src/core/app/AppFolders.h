#pragma once

#include <QString>

// Where the app keeps its files, all under its own data folder (test mode redirects them).
class AppFolders {
public:
    // "<app data>/Documents", created when missing.
    static QString documentsPath();
    // "<app data>/Library/Private Documents", created with its parents when missing. Throws
    // NamedException when a file stands in its place or the folder cannot be made.
    static QString hiddenDocumentsPath();
    // A new, created temporary folder; empty when it cannot be made.
    static QString newTemporaryFolder();
};
