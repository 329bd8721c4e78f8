#pragma once

#include "platform/ui/FlowLayout.h"

// Items in columns, top to bottom and then left to right, each sized by the view's data source; the
// content scrolls sideways. A strip as tall as its items is one row of items.
class HorizontalFlowLayout : public FlowLayout {
public:
    HorizontalFlowLayout() : FlowLayout(Qt::Horizontal) {}
};
