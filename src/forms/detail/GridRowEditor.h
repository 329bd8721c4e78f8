#pragma once

#include "forms/model/FmTypes.h"

#include <QVariantList>
#include <QVariantMap>

class BaseViewController;
class QuickDetailViewController;

// What the filter and sort forms share: the choices of their column row and how a row is saved through
// the editor screen that opened them.
class GridRowEditor {
public:
    GridRowEditor() = delete;

    // An empty grouped root with that title, made for that controller class; the rows come later.
    static FmRootElementPtr emptyForm(const QString& title, const QString& controllerName);

    // "None", then the header of every column of the table the editor's grid shows (the editor's link's
    // data controller), in column order. Only "None" when any step is missing.
    static QVariantList columnItems(const BaseViewController* editor);

    // Copies the values into the form's row, then asks the editor's data controller to keep it
    // ("saveRow" with the row). True only when the data controller accepted it; a missing caller, data
    // controller or operation is logged and keeps the form open.
    static bool saveThroughCaller(QuickDetailViewController& form, const QVariantMap& values);
};
