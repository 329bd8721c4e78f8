#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

// The item every row view draws: a text, an image name and the object behind it.
class GMGridData {
public:
    GMGridData() = default;
    GMGridData(const QString& menu, const QString& image) : Menu(menu), Image(image) {}
    explicit GMGridData(const QVariant& data) : Data(data) {}

    QString Menu;
    QString Image;
    QVariant Data;
};

using GMGridDataPtr = std::shared_ptr<GMGridData>;
Q_DECLARE_METATYPE(GMGridDataPtr)
