#pragma once

#include "forms/model/FmTypes.h"
#include "platform/ui/TableViewCell.h"

#include <QSizeF>

// The cell of a plain form row: title on the left, value on the right, styled by the row's appearance.
// The titles of a section's label and entry rows share one column as wide as the widest of them; the
// row's labeling policy says whether a long value or a long title gives way. The cell is named for
// screen readers by its row's caption.
class FmTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit FmTableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    FmTableViewCell(CellStyle style, const QString& reuseIdentifier, QWidget* parent = nullptr);

    // Keeps the row and takes its appearance's colours, fonts and alignments by whether it is enabled.
    virtual void applyAppearanceForElement(FmElement& element);

    // The width of the section's common title column (height 0).
    QSizeF getMaxValueSize() const;

    FmElementPtr element() const { return element_; }
    qint32 labelingPolicy() const { return labelingPolicy_; }
    void setLabelingPolicy(qint32 policy);

protected:
    void layoutSubviews() override;

private:
    FmElementPtr element_;
    qint32 labelingPolicy_ = 0;
};
