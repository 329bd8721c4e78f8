#include "modules/tfs/WorkItem.h"

#include <QMetaProperty>

QVariantMap WorkItem::toDictionary() const {
    QVariantMap fields;
    const QMetaObject* meta = metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString text = property.read(this).toString();
        // An empty field would overwrite the server's value with nothing; it is left out as an unset one.
        if (!text.isEmpty())
            fields.insert(QString::fromLatin1(property.name()), text);
    }
    return fields;
}
