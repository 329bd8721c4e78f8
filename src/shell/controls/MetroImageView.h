#pragma once

#include "platform/ui/ImageView.h"

// The image of a tile; found again in a reused cell by its tag.
class MetroImageView : public ImageView {
    Q_OBJECT
public:
    explicit MetroImageView(QWidget* parent = nullptr);
};
