#pragma once

#include "forms/detail/QuickDetailViewController.h"

// The name form of the file browsers and the project explorer: creates a folder (or a solution folder,
// a project, an item) or renames one. The caller's data controller does the work and closes the form
// with afterSave once it succeeded.
class DirectoryDetailViewController : public QuickDetailViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DirectoryDetailViewController(QObject* parent = nullptr);

    // Titled "Create Folder".
    static FmRootElementPtr createForm();
    // A Name row bound to the entry's name, and Save.
    static FmRootElementPtr createFormWithTitle(const QString& title);
    // Writes the name into the entry (none when the field never held text) and hands the entry and the
    // form to the caller's data controller ("saveRow" with the row and the sender).
    Q_INVOKABLE void Save(QVariantMap values, QObject* sender);
    QSizeF popupContentSize() const override { return {400, 200}; }
};
