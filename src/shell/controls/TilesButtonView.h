#pragma once

#include "platform/ui/ImageView.h"

// An action image on a tile; its index names the row a tap belongs to.
class TilesButtonView : public ImageView {
    Q_OBJECT
public:
    explicit TilesButtonView(QWidget* parent = nullptr);
    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }

private:
    quint64 index_ = 0;
};
