#pragma once

#include "core/bridge/ResponseRow.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class BaseViewController;

// How the shell opens forms that a higher layer defines: each form class is registered by name with its
// class operations, and the form toolkit registers how a controller is made for a built root. All
// three run on the background pool and make no widgets.
class DetailFormRegistry {
public:
    // A form class's operations; the root travels as an opaque value.
    struct FormClass {
        std::function<QVariant()> createForm;
        // Optional: a form without it builds its root with createForm whatever the title.
        std::function<QVariant(const QString& title)> createFormWithTitle;
        // Optional: a form whose rows depend on the record it opens and on the opener's data controller
        // (lists fetched through it); used instead of the two above when set.
        std::function<QVariant(const QVariant& row, QObject* opener)> createFormForRow;
    };
    // The controller for a root (a new object owned by the caller), or null when none can be made.
    using ControllerForRoot = std::function<BaseViewController*(const QVariant& root)>;
    // The root of the read-only detail of a result row: title, the table's columns, the row, the screen.
    using RowDetailRoot = std::function<QVariant(const QString& title, const ResponseColumns& columns,
                                                 const ResponseRowPtr& row, QObject* parentController)>;

    DetailFormRegistry() = delete;

    static void registerFormClass(const QString& className, FormClass formClass);
    static bool isRegistered(const QString& className);
    // Any thread.
    static std::optional<FormClass> formClass(const QString& className);

    static void setControllerForRoot(ControllerForRoot make);
    // Null when no form toolkit is registered or it makes nothing. Any thread.
    static BaseViewController* controllerForRoot(const QVariant& root);

    // Registered by the form that shows a result row; main thread.
    static void setRowDetailRoot(RowDetailRoot make);
    // An invalid value when no such form is registered.
    static QVariant rowDetailRoot(const QString& title, const ResponseColumns& columns,
                                  const ResponseRowPtr& row, QObject* parentController);

    static void resetForTesting();
};
