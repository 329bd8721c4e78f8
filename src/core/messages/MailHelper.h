#pragma once

#include <QByteArray>
#include <QString>

class QObject;

// Opens the mail composer for a text, a CSV text, a file or any data. When the machine cannot send mail
// the user is told "Mail not Configured." and nothing opens. A view controller that is also a
// MailComposeDelegate learns how the mail ended; it plays no part in showing the composer.
class MailHelper {
public:
    MailHelper() = delete;

    // An empty recipient leaves the To field empty.
    static void sendEmailTo(const QString& to, const QString& subject, const QString& body,
                            QObject* ViewController);
    // The text attached as "data.csv" (text/csv, UTF-8) under a fixed body.
    static void sendEmailToWithAttachment(const QString& to, const QString& subject, const QString& body,
                                          QObject* ViewController);
    // The file attached as "debug.log" with the given type, body "Debug Info". A file that cannot be read
    // is reported as an error and nothing opens.
    static void sendEmailToWithFile(const QString& to, const QString& subject, const QString& filePath,
                                    QObject* ViewController, const QString& mime);
    // The data attached under the type and name, with an empty body.
    static void sendEmailToWithFile(const QString& to, const QString& subject, const QByteArray& data,
                                    const QString& mime, const QString& fileName, QObject* ViewController);
};
