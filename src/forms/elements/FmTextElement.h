#pragma once

#include "forms/model/FmRootElement.h"

#include <QColor>

// A long read-only text over as many lines as it needs, under an optional title.
class FmTextElement : public FmRootElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    FmTextElement();
    explicit FmTextElement(const QString& text);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    // Tall enough for the wrapped text, the title and the margins.
    double getRowHeightForTableView(FmTableViewProtocol* tableView) override;
    void fetchValueIntoObject(QVariant& object) override;
    // An untitled text row is read out by its text.
    QString caption() const override { return title().isEmpty() ? text_ : title(); }

    QString text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    QColor color() const { return color_; }
    void setColor(const QColor& color) { color_ = color; }

private:
    QString text_;
    QColor color_ = Qt::black;
};
