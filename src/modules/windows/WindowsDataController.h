#pragma once

#include "forms/modules/SavedServerDataController.h"

// The saved Windows machines: the first screen after a bridge log-on. Checks and saves a machine and logs
// on to the tapped one, which opens its management menu.
class WindowsDataController : public SavedServerDataController {
    Q_OBJECT
public:
    static constexpr qint64 kWindowsServerType = 6;

    Q_INVOKABLE explicit WindowsDataController(QObject* parent = nullptr);

    qint64 serverType() const override { return kWindowsServerType; }
    QString tileImage() const override { return QStringLiteral("windows"); }
    QList<Column> columns() const override;

    // Every failed check in one information alert; else the store is saved. True when saved.
    Q_INVOKABLE bool saveRow(const QVariant& record);
    Q_INVOKABLE void getToken(const QVariant& record) override;
};
