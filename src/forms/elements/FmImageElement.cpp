/*
 * Holds a row's image and carries a picked file into that value. A tap runs selected, then
 * presentImagePicker, then takePickedFile, which decodes on the background pool and returns to the
 * main thread, where setImageValue stores the image and runs the observer. Each asynchronous step
 * holds the row only weakly, so a row destroyed meanwhile drops the result. The value may also
 * come from a name, which is looked up when first read on the main thread.
 */
#include "forms/elements/FmImageElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/cells/FmImagePicker.h"
#include "forms/cells/FmImageTableViewCell.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/Dispatch.h"
#include "platform/ui/ImageView.h"
#include "shell/theme/ThemedImage.h"

#include <QDebug>
#include <QImageReader>
#include <QWidget>
#include <cmath>

namespace {

const QString kIdentifier = QStringLiteral("FenmarchformImageElement");

} // namespace

FmImageElement::FmImageElement() = default;

FmImageElement::FmImageElement(const QString& title, const QImage& image) : imageValue_(image) {
    setTitle(title);
}

bool FmImageElement::isSourceAvailable(qint64 source) {
    return source == PhotoLibrary || source == SavedPhotosAlbum;
}

QImage FmImageElement::reduced(const QImage& image, float maxLength) {
    // Images are never enlarged, and the default limit, the largest float, leaves every image as
    // it is.
    if (image.isNull() || (image.width() <= maxLength && image.height() <= maxLength))
        return image;
    const float scale = maxLength / float(qMax(image.width(), image.height()));
    // One factor serves both sides: 4000 x 3000 with a limit of 1000 scales by 0.25 to 1000 x 750.
    // The lower bound of 1 keeps a thin image from vanishing: 5000 x 2 would round to a height of
    // 0.
    const QSize size(qMax(1, int(std::lround(image.width() * scale))),
                     qMax(1, int(std::lround(image.height() * scale))));
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage FmImageElement::imageValue() const {
    // Off the main thread, a name not yet looked up reads as a null image; nothing is cached then,
    // so a later read on the main thread still does the lookup.
    if (imageValue_.isNull() && !imageValueNamed_.isEmpty() && Dispatch::isMainThread())
        imageValue_ = reduced(ThemedImage::imageNamed(imageValueNamed_), imageMaxLength_);
    return imageValue_;
}

void FmImageElement::setImageValue(const QImage& image) {
    imageValue_ = image;
    // The name must go too, or setting a null image would bring the named one back at the next
    // read.
    imageValueNamed_.clear();
    if (observer_ && observerContext_)
        observer_();
}

void FmImageElement::setImageValueNamed(const QString& name) {
    imageValue_ = QImage();
    imageValueNamed_ = name;
}

// Applies a limit that was lowered after the image was stored, since setImageMaxLength leaves the
// stored image alone. The sizes are compared so that the observer runs only when something shrank.
void FmImageElement::reducedImageIfNeeded() {
    const QImage current = imageValue();
    const QImage smaller = reduced(current, imageMaxLength_);
    if (smaller.size() != current.size())
        setImageValue(smaller);
}

void FmImageElement::setImageValueObserver(QObject* context, std::function<void()> observer) {
    observerContext_ = context;
    observer_ = std::move(observer);
}

TableViewCell* FmImageElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                   FmControllerProtocol* controller) {
    auto* cell = qobject_cast<FmImageTableViewCell*>(
        tableView ? tableView->dequeueReusableCellWithIdentifier(kIdentifier) : nullptr);
    if (!cell)
        cell = new FmImageTableViewCell(kIdentifier);
    setController(controller);
    cell->prepareForElement(*this, tableView);
    return cell;
}

void FmImageElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                              const FmIndexPath& indexPath) {
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
    presentImagePicker(tableView, controller, indexPath);
}

void FmImageElement::presentImagePicker(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                        const FmIndexPath& indexPath) {
    // source_ is not passed to the picker, so an unavailable source changes nothing but the log.
    Q_UNUSED(controller);
    if (!isSourceAvailable(source_))
        qWarning() << "Source not available, using default Library type.";
    TableViewCell* cell = tableView ? tableView->cellForRowAtIndexPath(indexPath) : nullptr;
    const std::weak_ptr<FmElement> row = weak_from_this();
    FmImagePicker::pick(cell ? cell->window() : nullptr, [row](const std::optional<QString>& path) {
        const auto element = std::static_pointer_cast<FmImageElement>(row.lock());
        if (element && path)
            element->takePickedFile(*path);
    });
}

void FmImageElement::takePickedFile(const QString& path) {
    // Copied before the job starts, so the pool never reads the element's fields; a limit changed
    // later does not affect this file.
    const float maxLength = imageMaxLength_;
    const std::weak_ptr<FmElement> row = weak_from_this();
    // A photo may be large: read and scale it on the pool.
    Dispatch::dispatchBackground([path, maxLength, row] {
        QImageReader reader(path);
        // Applies the orientation stored in the photo, so the sides are measured as the picture is
        // seen.
        reader.setAutoTransform(true);
        // A failed read gives a null image, which reduced passes through, so one null check covers
        // decoding and scaling. The error text is taken here because the reader ends with this
        // job.
        const QImage picked = reduced(reader.read(), maxLength);
        const QString error = picked.isNull() ? reader.errorString() : QString();
        Dispatch::dispatchMain([row, picked, error, path] {
            const auto element = std::static_pointer_cast<FmImageElement>(row.lock());
            if (!element)
                return;
            // A file that cannot be read leaves the earlier value in place.
            if (picked.isNull()) {
                qWarning().noquote() << QStringLiteral("Couldn't read the image %1: %2").arg(path, error);
                return;
            }
            element->setImageValue(picked);
        });
    });
}

void FmImageElement::fetchValueIntoObject(QVariant& object) {
    if (!key().isEmpty())
        KeyValueCoding::setValueForKey(object, key(), imageValue());
}
