#pragma once

#include "platform/ui/ImageView.h"

// The image of a tile; tags itself 4000.
class MetroImageView : public ImageView {
    Q_OBJECT
public:
    static constexpr int Tag = 4000;
    explicit MetroImageView(QWidget* parent = nullptr);
};
