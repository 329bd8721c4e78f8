#pragma once

#include "forms/cells/FmEntryTableViewCell.h"

class FmImageElement;
class QToolButton;

// The cell of an image row: the title, and the chosen image as a rounded square thumbnail at the right
// end, redrawn whenever the row's image changes.
class FmImageTableViewCell : public FmEntryTableViewCell {
    Q_OBJECT
public:
    explicit FmImageTableViewCell(const QString& reuseIdentifier = QStringLiteral("FenmarchformImageElement"),
                                  QWidget* parent = nullptr);

    void prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) override;
    std::shared_ptr<FmImageElement> imageElement() const;
    QToolButton* imageViewButton() const { return thumbnail_; }

protected:
    void layoutSubviews() override;

private:
    void showImage();

    QToolButton* thumbnail_;
};
