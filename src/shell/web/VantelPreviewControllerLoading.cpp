// Reading the previewed file: text and images on the background pool, PDF documents through QtPdf.
#include "shell/web/VantelPreviewController.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/Dispatch.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "shell/web/ImagePreviewView.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QStringDecoder>

namespace {

struct TextRead {
    QString text;
    QString error;
    bool truncated = false;
};

TextRead readText(const QString& path, qint64 limit) {
    TextRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        read.truncated = true;
        bytes.truncate(limit);
        // End on a whole line, so no character is cut in two.
        const qsizetype lineEnd = bytes.lastIndexOf('\n');
        if (lineEnd > 0)
            bytes.truncate(lineEnd + 1);
    }
    const auto bom = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(bom.value_or(QStringConverter::Utf8));
    read.text = decoder.decode(bytes);
    // Not UTF-8 after all: an 8-bit text shows better as Latin-1 than as replacement marks.
    if (decoder.hasError())
        read.text = QString::fromLatin1(bytes);
    return read;
}

} // namespace

void VantelPreviewController::loadText(const QString& path) {
    auto* text = new ExactTextEdit(view());
    text->setObjectName(QStringLiteral("previewText"));
    text->setReadOnly(true);
    // A very long line is shown in pieces, so the screen keeps answering; a copy is the file's text.
    new ExactPlainText(text);
    text->setAccessibleName(QFileInfo(path).fileName());
    content_ = text;
    view()->layout()->addWidget(text);
    const QPointer<VantelPreviewController> self(this);
    Dispatch::dispatchBackground([self, path] {
        TextRead read = readText(path, TextLimit);
        Dispatch::dispatchMain([self, read = std::move(read)] {
            if (!self)
                return;
            auto* shown = qobject_cast<QPlainTextEdit*>(self->content_.data());
            if (!read.error.isEmpty() || !shown) {
                self->showMessage(LocalizedStrings::getMessageWithFormat(
                    QStringLiteral("The file could not be read: %@"), read.error));
                return;
            }
            ExactPlainText::of(shown)->setText(read.text);
            if (read.truncated) {
                auto* note = new QLabel(LocalizedStrings::getLocalizedString(QStringLiteral(
                                            "The file is too long to show whole; this is its start.")),
                                        self->view());
                note->setObjectName(QStringLiteral("previewNote"));
                note->setWordWrap(true);
                static_cast<QBoxLayout*>(self->view()->layout())->insertWidget(0, note);
            }
            self->markLoaded();
        });
    });
}

void VantelPreviewController::loadImage(const QString& path) {
    auto* image = new ImagePreviewView(view());
    image->setObjectName(QStringLiteral("previewImage"));
    image->setAccessibleName(QFileInfo(path).fileName());
    content_ = image;
    view()->layout()->addWidget(image);
    const QPointer<VantelPreviewController> self(this);
    Dispatch::dispatchBackground([self, path] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage read = reader.read();
        const QString error = reader.errorString();
        Dispatch::dispatchMain([self, read, error] {
            if (!self)
                return;
            auto* shown = qobject_cast<ImagePreviewView*>(self->content_.data());
            if (read.isNull() || !shown) {
                self->showMessage(LocalizedStrings::getMessageWithFormat(
                    QStringLiteral("The image could not be read: %@"), error));
                return;
            }
            shown->setImage(read);
            self->markLoaded();
        });
    });
}

void VantelPreviewController::loadPdf(const QString& path) {
    // The document belongs to the controller, not to its view: the view goes while the controller is
    // being destroyed, and a closing document still reports its status, which this controller must no
    // longer hear by then.
    auto* document = new QPdfDocument(this);
    auto* pdf = new QPdfView(view());
    pdf->setObjectName(QStringLiteral("previewPdf"));
    pdf->setAccessibleName(QFileInfo(path).fileName());
    pdf->setPageMode(QPdfView::PageMode::MultiPage);
    pdf->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    content_ = pdf;
    view()->layout()->addWidget(pdf);
    const QPointer<VantelPreviewController> self(this);
    auto settle = [self, document, pdf](QPdfDocument::Status status) {
        if (!self || self->loaded_)
            return;
        if (status == QPdfDocument::Status::Ready) {
            pdf->setDocument(document);
            self->markLoaded();
        } else if (status == QPdfDocument::Status::Error) {
            self->showMessage(
                LocalizedStrings::getLocalizedString(QStringLiteral("The PDF document could not be read.")));
        }
    };
    connect(document, &QPdfDocument::statusChanged, this, settle);
    if (path.startsWith(u':')) {
        // A resource is read through a device that lives as long as the document.
        auto* file = new QFile(path, document);
        file->open(QIODevice::ReadOnly);
        document->load(file);
    } else {
        document->load(path);
    }
    settle(document->status());
}
