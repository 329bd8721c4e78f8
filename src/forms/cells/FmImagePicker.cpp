#include "forms/cells/FmImagePicker.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace {

FmImagePicker::Picker& replacement() {
    static FmImagePicker::Picker picker;
    return picker;
}

QString imageFilter() {
    QStringList patterns;
    // Formats png and jpg, for instance, become "*.png *.jpg" inside the brackets.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.%1").arg(QString::fromLatin1(format));
    return QFileDialog::tr("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

void FmImagePicker::pick(QWidget* parent, Completion done) {
    if (replacement()) {
        replacement()(parent, std::move(done));
        return;
    }
    // Open, not exec: the main loop keeps running while the dialog is up.
    auto* dialog =
        new QFileDialog(parent, QFileDialog::tr("Choose Image"),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), imageFilter());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // An accepted dialog also emits finished. Both handlers share this flag, so done isn't called
    // again with no file; that relies on fileSelected arriving first.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [done, answered](const QString& path) {
        *answered = true;
        done(path);
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [done, answered](int) {
        if (!*answered)
            done(std::nullopt);
    });
    dialog->open();
}

void FmImagePicker::setPickerForTesting(Picker picker) {
    replacement() = std::move(picker);
}
