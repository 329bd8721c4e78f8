#pragma once

#include <QByteArray>
#include <QString>

// A fresh self-signed certificate for localhost, made with the openssl tool, for TLS tests.
struct SelfSignedCertificate {
    QByteArray certPem;
    QByteArray keyPem;
    QString error; // why making it failed; empty on success

    static SelfSignedCertificate make();
};
