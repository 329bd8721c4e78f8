#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes the desktop's part while it lives: every address handed to the desktop with one of these
// schemes is kept here instead of opening a program.
class DesktopUrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit DesktopUrlCatcher(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                                      QStringLiteral("file"), QStringLiteral("mailto")})
        : schemes_(std::move(schemes)) {
        for (const QString& scheme : std::as_const(schemes_))
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopUrlCatcher() override {
        for (const QString& scheme : std::as_const(schemes_))
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    QStringList schemes_;
};
