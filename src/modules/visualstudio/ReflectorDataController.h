#pragma once

#include "framework/data/TableDataController.h"

class ReflectorViewController;

// One level of the object browser: lists an element's children on the PC, opens a level for an element
// that has children and asks the workspace for the source of one that has none (or of any element,
// through the script button).
class ReflectorDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ReflectorDataController(QObject* parent = nullptr);

    // The level's screen controller; null once it is gone.
    ReflectorViewController* reflectorViewController() const;

    // [assembly id; the "Id" of the element this level was opened from], with an empty id on top.
    Q_INVOKABLE QVariantList reflectorParameters();
    GMGridDataPtr getGMGridData(qint64 index) override;
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    Q_INVOKABLE void scriptTouched(QObject* button);
    // Tiles and columns in turn; the screen names no alternate row view.
    Q_INVOKABLE void expandcollapseTouched(QObject* button) override;

    // The row's column, read with this level's columns.
    QString column(qint64 index, const QString& name) const;

private:
    void decompile(const QString& elementId) const;
};
