#pragma once

#include "platform/ui/ImageView.h"

// The disclosure arrow of a row; its index names the row a tap belongs to.
class DisclosureView : public ImageView {
    Q_OBJECT
public:
    explicit DisclosureView(QWidget* parent = nullptr);
    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }

private:
    quint64 index_ = 0;
};
