#pragma once

#include "framework/data/ListSelectSource.h"
#include "framework/data/TableDataController.h"

// A pick list: tiles from the screen's texts, one image for all; a chosen tile goes to the callback with
// its position in the whole list.
class ListSelectDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListSelectDataController(QObject* parent = nullptr);

    // The screen as a pick list; null when it is not one.
    ListSelectSource* listSelectViewController() const;

    void loadData(const ParentPtr& parent) override;
    void tapOnDisclosure(qint64 index) override;
    void searchData(const QString& text) override;

protected:
    static QStringList texts(const QVariantList& rows);
};
