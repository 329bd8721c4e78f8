#pragma once

#include "shell/controls/ShrinkingLabel.h"

// A tile's check mark: a ticked or an empty box, with the row it belongs to.
class CheckMarkLabel : public ShrinkingLabel {
    Q_OBJECT
public:
    explicit CheckMarkLabel(QWidget* parent = nullptr);

    bool checked() const { return checked_; }
    void setChecked(bool checked);
    quint64 index() const { return index_; }
    void setIndex(quint64 index) { index_ = index; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool checked_ = false;
    quint64 index_ = 0;
};
