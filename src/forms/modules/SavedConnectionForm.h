#pragma once

#include "forms/detail/QuickDetailViewController.h"
#include "forms/modules/SavedConnectionList.h"

#include <vector>

// What one module's connection form is, as data: its rows, title and popup size, which fields hold
// secrets, and the defaults of fields the form leaves out.
struct SavedConnectionFormTable {
    enum class Kind {
        Text,   // without autocorrection
        Secret, // hides what is typed
        Number, // a whole number, without autocorrection
        Switch  // starts off
    };
    struct Field {
        QString (*title)();
        const char* key;
        Kind kind = Kind::Text;
    };

    const char* controller; // the form's class name
    QString (*title)();
    std::vector<Field> identity; // the first, untitled section
    std::vector<Field> login;    // under "Login Info"
    QSizeF popupSize = QuickDetailViewController::DefaultPopupContentSize;
    // Stored sealed under the built-in pass phrase; sealed again only when the typed text changed.
    std::vector<const char*> secrets = {"password"};
    // Written into the record when the form's values leave the field out.
    std::vector<ServerField> defaults = {};
    // Runs first, on the record as it stood before this save.
    void (*prepare)(Server& record) = nullptr;
};

// The form that adds or edits one saved connection, driven by its module's table. The values go into the
// record, a changed secret sealed, never in the clear; the list's saveRow checks and stores it. A module's
// form class is this with its table, and its createForm is formFor with the table.
class SavedConnectionForm : public QuickDetailViewController {
    Q_OBJECT
public:
    SavedConnectionForm(const SavedConnectionFormTable& table, QObject* parent);

    // The table's rows: its identity section, "Login Info", then Save.
    static FmRootElementPtr formFor(const SavedConnectionFormTable& table);

    // The values go into the current record, then to the list's saveRow. True when it was saved.
    Q_INVOKABLE bool Save(QVariantMap values);
    QSizeF popupContentSize() const override { return table_.popupSize; }

protected:
    // Prepare, defaults and sealed secrets applied, the values copied into the record: the record, or
    // null when there is none or a secret could not be sealed (said in an alert).
    ServerPtr applyValues(QVariantMap& values);

private:
    const SavedConnectionFormTable& table_;
};
