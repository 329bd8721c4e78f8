#pragma once

#include "forms/controller/FenmarchController.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

// A form filled from a JSON document fetched from an address (the url, or else the root's object when
// that is a text): the root is bound to the parsed document, with the loading overlay shown meanwhile.
class FenmarchWebController : public FenmarchController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit FenmarchWebController(QObject* parent = nullptr);
    ~FenmarchWebController() override;

    QString url;

    virtual QNetworkRequest createRequestForUrl();
    // Fetches the address again.
    virtual void reload();
    // Binds the parsed document; a body that is not JSON leaves the form as it was.
    virtual void presentResult(const QByteArray& data);
    // Binds an empty dictionary and tells the person what went wrong.
    virtual void presentError(const QString& description);

protected:
    void viewDidLoad() override;

private:
    QNetworkAccessManager* network();

    QPointer<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> reply_;
};
