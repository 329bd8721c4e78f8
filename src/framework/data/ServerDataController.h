#pragma once

#include "framework/data/TableDataController.h"

// The base of every list of saved connections (bridges and the modules' servers): a disclosure tap
// logs on to the tapped record, and after a successful log-on the list opens its child screen.
class ServerDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ServerDataController(QObject* parent = nullptr);

    bool isTokenAcquired() const { return isTokenAcquired_; }
    void setIsTokenAcquired(bool acquired) { isTokenAcquired_ = acquired; }

    // Logs on to the row at that index (a filtered row while a search is active).
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // The subclass's log-on for the record; on success it stores the token and calls gotoNextScreen.
    Q_INVOKABLE virtual void getToken(const QVariant& record);
    // Performs the definition's transition; the new screen is built under a link to the selected row.
    Q_INVOKABLE void gotoNextScreen();
    // Deletes the selected saved server and saves the store; false when nothing was deleted.
    Q_INVOKABLE virtual bool deleteRow();

private:
    bool isTokenAcquired_ = false;
};
