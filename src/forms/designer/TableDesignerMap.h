#pragma once

#include <QString>
#include <QVariantList>

class TableAddEditDataController;

// What differs between the modules' table designers: the cells of the server's column table and their
// yes/no spellings, the calls, and whether a schema is chosen.
struct TableDesignerMap {
    // A cell of the column table; yes and no are the flag's spellings, empty for a plain value.
    struct Cell {
        QString name;
        QString yes;
        QString no;
    };

    QString screenId;     // the designer's screen
    QString tablesScreen; // the tables list it is opened from
    QString segue;        // the transition from the tables list to the designer
    QString type;         // the server-side table type
    QString dataTypesMethod;

    Cell name;
    Cell dataType;
    Cell length;
    Cell precision;
    Cell scale;
    Cell nullable;
    Cell primaryKey;
    Cell identity; // no name: the module keeps no identity
    Cell defaultValue;
    // The identity cell holds other words besides identity.yes: identity is on when that word is among
    // them, and a save adds or removes only that word.
    bool identityIsWord = false;
    // Length, precision and scale the server left out become 0 instead of staying unset.
    bool missingNumberIsZero = false;
    // The form's row for identity; empty when the module has none.
    QString identityTitle;

    // The column call's parameters, after the connection token.
    QVariantList (*tableParameters)(const TableAddEditDataController& designer, bool tableEdit) = nullptr;
    // The script call's parameters: table name, schema and the column table as sent.
    QVariantList (*scriptParameters)(const TableAddEditDataController& designer, const QString& table,
                                     const QString& schema, const QVariant& columns) = nullptr;

    // The schema chooser; without a schema method the screen has none.
    QString schemaType;
    QString schemaMethod;
    QVariantList (*schemaParameters)(const TableAddEditDataController& designer) = nullptr;
    QString tableCell;     // the tables list's cell naming an edited table
    QString schemaCell;    // the tables list's cell naming an edited table's schema
    QString defaultSchema; // chosen first on an add

    // Whether the identity cell's text says identity.
    bool identityIn(const QString& cellText) const;
    // The identity cell's text after a save that sets identity on or off.
    QString identityWritten(const QString& cellText, bool on) const;
};

// The modules' designer maps by designer screen id. Registered at start-up, read on any thread after.
class TableDesignerMaps {
public:
    TableDesignerMaps() = delete;

    // Also registers the designer's transition from the tables list.
    static void registerMap(const TableDesignerMap& map);
    // Null when no module registered that screen.
    static const TableDesignerMap* forScreen(const QString& screenId);
};
