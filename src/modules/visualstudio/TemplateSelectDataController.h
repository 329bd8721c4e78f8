#pragma once

#include "framework/data/TableDataController.h"

class ListSelectViewController;

// A pick list of templates: a tapped row and its index go to the list's handler. No screen shows it yet.
class TemplateSelectDataController : public TableDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TemplateSelectDataController(QObject* parent = nullptr);

    ListSelectViewController* listSelectViewController() const;

    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // The list's rows, as it was given them.
    Q_INVOKABLE QVariantList projectTemplateParameters();
};
