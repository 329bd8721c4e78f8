#pragma once

#include "forms/elements/FmEntryElement.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>
#include <limits>

// An image chosen by the person: the row shows it as a thumbnail at its right end; a tap opens the
// picker. Images larger than imageMaxLength on either side are scaled down to it.
class FmImageElement : public FmEntryElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(qint64 source READ source WRITE setSource)
    Q_PROPERTY(float imageMaxLength READ imageMaxLength WRITE setImageMaxLength)
    Q_PROPERTY(QImage imageValue READ imageValue WRITE setImageValue)
    Q_PROPERTY(QString imageValueNamed READ imageValueNamed WRITE setImageValueNamed)
public:
    // Numbered as the phone toolkit numbers its picker sources; the desktop has no camera.
    enum Source : qint64 { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

    FmImageElement();
    FmImageElement(const QString& title, const QImage& image);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    void fetchValueIntoObject(QVariant& object) override;
    // The row has no text to type: Previous and Next pass it by.
    bool canTakeFocus() const override { return false; }

    // Opens the picker over the form; a source the desktop lacks falls back to the library, logged.
    void presentImagePicker(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                            const FmIndexPath& indexPath);
    // The picked file, read and scaled down off the main thread, becomes the value on the main thread.
    void takePickedFile(const QString& path);
    // The value scaled down to imageMaxLength when a side is longer.
    void reducedImageIfNeeded();
    static QImage reduced(const QImage& image, float maxLength);
    static bool isSourceAvailable(qint64 source);

    qint64 source() const { return source_; }
    void setSource(qint64 source) { source_ = source; }
    float imageMaxLength() const { return imageMaxLength_; }
    void setImageMaxLength(float length) { imageMaxLength_ = length; }
    QImage imageValue() const;
    void setImageValue(const QImage& image);
    QString imageValueNamed() const { return imageValueNamed_; }
    // The bundle image of that name, looked up on the main thread and scaled down.
    void setImageValueNamed(const QString& name);

    // Told on the main thread whenever the value changes, while the context lives (the row's cell).
    void setImageValueObserver(QObject* context, std::function<void()> observer);

private:
    qint64 source_ = PhotoLibrary;
    float imageMaxLength_ = std::numeric_limits<float>::max();
    mutable QImage imageValue_;
    QString imageValueNamed_;
    QPointer<QObject> observerContext_;
    std::function<void()> observer_;
};
