/*
 * Once its view has loaded, the controller takes an address, starts a network request and binds
 * the answer to the form's root. reload sends the request, and its finished handler passes the
 * body to presentResult or the error text to presentError, both of which end the loading state.
 * reply_ names the request in flight, so that a new reload or the destructor can cancel it.
 */
#include "forms/controller/FenmarchWebController.h"

#include "core/messages/MessageHelper.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/model/FmRootElement.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

FenmarchWebController::FenmarchWebController(QObject* parent) : FenmarchController(parent) {}

FenmarchWebController::~FenmarchWebController() {
    // abort makes the reply emit finished at once; the handler sees the cancel error and returns,
    // so nothing is presented on a controller being destroyed.
    if (reply_)
        reply_->abort();
}

void FenmarchWebController::viewDidLoad() {
    FenmarchController::viewDidLoad();
    if (url.isEmpty() && root()) {
        const QVariant object = root()->object();
        if (object.typeId() == QMetaType::QString)
            url = object.toString();
    }
    if (url.isEmpty())
        return;
    loading(true);
    reload();
}

QNetworkAccessManager* FenmarchWebController::network() {
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    return network_.data();
}

QNetworkRequest FenmarchWebController::createRequestForUrl() {
    return QNetworkRequest(QUrl(url));
}

void FenmarchWebController::reload() {
    if (reply_)
        reply_->abort();
    QNetworkReply* reply = network()->get(createRequestForUrl());
    reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Cleared only while it still names this reply, so that the handler of an older request
        // cannot drop a newer one.
        if (reply_ == reply)
            reply_.clear();
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return;
        if (reply->error() != QNetworkReply::NoError)
            presentError(reply->errorString());
        else
            presentResult(reply->readAll());
    });
}

void FenmarchWebController::presentResult(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error == QJsonParseError::NoError && root()) {
        root()->bindToObject(document.toVariant());
        if (fenmarchTableView())
            fenmarchTableView()->reloadData();
    }
    loading(false);
}

void FenmarchWebController::presentError(const QString& description) {
    if (root()) {
        root()->bindToObject(QVariantMap());
        if (fenmarchTableView())
            fenmarchTableView()->reloadData();
    }
    MessageHelper::ShowMessage(description, true);
    loading(false);
}
