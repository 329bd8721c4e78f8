#pragma once

#include <QString>
#include <QUrl>

// What the file preview does with a file, by its type: text, pages and images and PDF documents show in
// the app, any other type goes to the desktop's program for it.
enum class FilePreviewKind { Text, Html, Image, Pdf, Other };

// The kind of a local file or resource (":/..."), by name and content.
FilePreviewKind filePreviewKind(const QString& path);

// A preview's file: the local path of a file address, or the resource path (":/...") of a "qrc" one;
// empty for anything else.
QString filePreviewPath(const QUrl& url);
