#pragma once

#include "shell/tabs/TabPage.h"

#include <QMetaType>
#include <memory>

// What the studio keeps of one run until its reply has been handled and its question answered.
struct QueryRun {
    // The tab that started the run; kept, so a tab closed meanwhile still has its statement and reply.
    TabPagePtr page;
    // The tab's asynchronous switch when the run started: the run keeps that mode to the end.
    bool background = false;
};

using QueryRunPtr = std::shared_ptr<QueryRun>;
Q_DECLARE_METATYPE(QueryRunPtr)
