#pragma once

#include "framework/data/BaseDataController.h"
#include "query/Query.h"
#include "query/QueryModuleTable.h"

#include <QPointer>

class QueryStudioViewController;

// The data controller of the query studio: it loads nothing, answers the studio's toolbar (home, mail,
// save, open) and sends a run of SQL to the bridge as the module's table row says. The six modules'
// controllers are this class over their row.
class QueryDataController : public BaseDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit QueryDataController(QObject* parent = nullptr);

    // The studio this controller serves: the one set, else the screen that made the controller.
    QueryStudioViewController* queryViewController() const;
    void setQueryViewController(QueryStudioViewController* studio);

    // Null for the plain controller, which sends nothing.
    const QueryModule* module() const { return module_; }

    // Sends the run with the studio as delegate and the run's tag, all rows in one page; true when it was
    // sent. A run that is not asynchronous is not sent.
    virtual bool executeQuery(const Query& query);
    // The positional parameters of a run, before the bridge client puts the token in front: the text,
    // the non-query flag and (but for Access) the chosen schema or database, "" when none is chosen.
    QVariantList runParameters(const Query& query) const;

    Q_INVOKABLE void homeTouched(QObject* button);
    Q_INVOKABLE void mailTouched(QObject* button);
    Q_INVOKABLE void saveTouched(QObject* button);
    Q_INVOKABLE void openTouched(QObject* button);

protected:
    QueryDataController(const char* className, QObject* parent);

private:
    const QueryModule* module_ = nullptr;
    QPointer<QueryStudioViewController> queryViewController_;
};
