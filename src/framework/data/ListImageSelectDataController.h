#pragma once

#include "framework/data/ListSelectDataController.h"

// A pick list with an image per text.
class ListImageSelectDataController : public ListSelectDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListImageSelectDataController(QObject* parent = nullptr);

    void loadData(const ParentPtr& parent) override;
};
