/*
 * Supplies doubles and data for the browser tests: a mail composer that is the current one for as
 * long as it lives and stores drafts instead of sending them, and a temporary folder of HTML pages
 * that is removed with its owner.
 */
#pragma once

#include "platform/MailComposer.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

// Stands in for the mail composer: keeps the drafts.
class DraftRecorder : public MailComposer {
public:
    DraftRecorder() : previous_(MailComposer::setCurrent(this)) {}
    // Recorders that overlap must end in reverse order, since each puts back the composer it
    // replaced.
    ~DraftRecorder() override { MailComposer::setCurrent(previous_); }

    bool canSendMail() override { return canSend; }
    void compose(const MailDraft& draft, Completion completion) override {
        drafts.append(draft);
        // The completion is not called, so the sender hears no outcome.
        Q_UNUSED(completion);
    }

    bool canSend = false;
    QList<MailDraft> drafts;

private:
    MailComposer* previous_;
};

// Local pages written for one test.
class LocalPages {
public:
    QUrl write(const QString& name, const QByteArray& content) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return QUrl::fromLocalFile(path);
    }
    QUrl titled(const QString& name, const QString& title) {
        return write(name, QStringLiteral("<html><head><title>%1</title></head><body><p>%1</p></body></html>")
                               .arg(title)
                               .toUtf8());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
