/*
 * Builds a screen of two text editors, one single-line and one multi-line, for tests that need
 * fields to move between; the editors exist only after loadView has run.
 */
#pragma once

#include "shell/controllers/BaseViewController.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// A screen with a name and a query to edit, chained through the keyboard accessory by getTextFields.
class EditorScreen : public BaseViewController {
public:
    // Before loadView this returns two null pointers; afterwards the list order puts name ahead of
    // query.
    QList<QWidget*> getTextFields() override { return {name, query}; }
    QLineEdit* name = nullptr;
    QPlainTextEdit* query = nullptr;

protected:
    void loadView() override {
        BaseViewController::loadView();
        setTitle(QStringLiteral("Query"));
        auto* layout = new QVBoxLayout(view());
        name = new QLineEdit(QStringLiteral("Monthly totals"));
        name->setAccessibleName(QStringLiteral("Name"));
        query = new QPlainTextEdit(QStringLiteral("FROM orders\nWHERE total > 100"));
        query->setAccessibleName(QStringLiteral("Query"));
        query->setFixedHeight(120);
        layout->addWidget(name);
        layout->addWidget(query);
        layout->addStretch();
    }
};
