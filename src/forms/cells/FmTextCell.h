#pragma once

#include "platform/ui/TableViewCell.h"

#include <QFont>

// The cell of a long text row: the title on one line, shrunk to fit, and the text wrapped by words
// below it in whatever height the row has.
class FmTextCell : public TableViewCell {
    Q_OBJECT
public:
    explicit FmTextCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

protected:
    void layoutSubviews() override;

private:
    // The title's full-size font; each layout shrinks from it again.
    QFont titleFont_;
};
