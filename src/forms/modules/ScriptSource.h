#pragma once

#include "framework/screens/BridgeScreenData.h"

#include <QString>
#include <QVariant>
#include <optional>

class TableDataController;

// What a database list's Script action sends and where its text goes: values read from the selected row
// or an ancestor's, and the studio opened on the reply's text. A missing value or text is an error
// alert, so that nothing is sent or opened in its place.
class ScriptSource {
public:
    // Where the key values are read.
    enum class KeysFrom {
        Parameters, // as keyValue reads them: from the ancestor a parameter names, else the own row
        OwnRow,     // from the list's selected row only
    };
    // What the value is wanted for, as the missing-value alert says it.
    enum class Use { Script, Delete, Size, Help, Start, Stop };
    // What a Script names: the list's definition and its key values in order.
    struct Selection {
        BridgeScreenDataPtr screen;
        QVariantList keys;
    };

    ScriptSource() = delete;

    // The guard of every Script: nothing when the list shows no definition, when no row is selected (the
    // user is told) or when a key has no value (an error alert).
    static std::optional<Selection> selection(TableDataController& list,
                                              KeysFrom from = KeysFrom::Parameters);

    // The list's own definition; null when it shows none.
    static BridgeScreenDataPtr screenOf(const TableDataController& list);
    // The column of the row selected on that screen (the list's own or an ancestor's).
    static std::optional<QVariant> value(const TableDataController& list, const QString& screenId,
                                         const QString& column, Use use = Use::Script);
    // A key field: from the ancestor the list's parameter of that name points to, otherwise from the
    // list's selected row.
    static std::optional<QVariant> keyValue(const TableDataController& list, const QString& column);
    // Every key field of the list, in order; nothing when one is missing.
    static std::optional<QVariantList> keyValues(const TableDataController& list);
    // Opens the studio on the text; an empty text is reported as a reply without a result.
    static void open(TableDataController& list, const QString& text);
};
