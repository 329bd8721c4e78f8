#pragma once

#include "shell/controllers/MainCollectionViewController.h"

#include <QPointer>
#include <QStringList>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// The table designer's screen: a top bar with the table name and, where the module has one, the schema
// chooser, above the grid of columns.
class TableViewController : public MainCollectionViewController {
    Q_OBJECT
public:
    static inline const QString SceneIdentifier = QStringLiteral("TableViewController");

    Q_INVOKABLE explicit TableViewController(QObject* parent = nullptr);

    // Fills the name and schema once, fetches the schemas once; the columns load only the first time.
    void loadData() override;
    QRectF gridviewContentSize() const override;

    QString tableName() const;
    // The edited table's schema, or the one chosen; empty when none is.
    QString chosenSchema() const;
    QStringList schemas() const { return schemas_; }
    QLineEdit* tableField() const { return table_.data(); }
    QComboBox* schemaPicker() const { return schemaPickerView_.data(); }
    QLineEdit* schemaField() const { return textSchema_.data(); }

protected:
    void loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSchema();
    void initSchemaPickerView();
    void layoutTopBar();
    bool schemaBelowName() const;
    int topBarHeight() const;

    static constexpr int kTopBarHeight = 44;
    static constexpr int kSchemaRowTop = 45;
    QPointer<QWidget> topcontainerView_;
    QPointer<QLabel> labelTable_;
    QPointer<QLabel> labelSchema_;
    QPointer<QLineEdit> table_;
    QPointer<QComboBox> schemaPickerView_;
    QPointer<QLineEdit> textSchema_;
    QStringList schemas_;
    bool schemasAsked_ = false;
    bool filled_ = false;
};
