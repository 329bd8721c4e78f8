#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// One run of the query studio, handed to the module's query data controller.
struct Query {
    // The tab's SQL text as typed.
    QString query;
    // "S" when the tab's non-query switch is on, else "N".
    QString nonquery;
    // The studio sets it on every run; the data controllers send only runs that have it.
    bool isAsync = false;
    // Travels as the bridge request's tag and comes back with the reply: the studio's record of the run.
    QVariant tag;
};
