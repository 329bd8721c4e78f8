/*
 * Runs the openssl command line tool to write a key and certificate into a temporary folder, then
 * reads both back into memory, as the folder goes when make returns. A failure at any step returns
 * early with its reason in error.
 */
#include "support/SelfSignedCertificate.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

SelfSignedCertificate SelfSignedCertificate::make() {
    SelfSignedCertificate result;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        result.error = QStringLiteral("no temporary folder");
        return result;
    }
    const QString certPath = dir.filePath("cert.pem");
    const QString keyPath = dir.filePath("key.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-days",
                              "1", "-keyout", keyPath, "-out", certPath});
    // An openssl that can't be started fails here too: waitForFinished then returns false.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        result.error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return result;
    }
    QFile cert(certPath);
    QFile key(keyPath);
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read the generated files");
        return result;
    }
    result.certPem = cert.readAll();
    result.keyPem = key.readAll();
    return result;
}
