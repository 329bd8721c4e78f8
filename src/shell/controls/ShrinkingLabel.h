#pragma once

#include <QLabel>

// A label whose text shrinks, down to a minimum size, until it fits the label's width when asked to.
class ShrinkingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ShrinkingLabel(QWidget* parent = nullptr);

    bool adjustsFontSizeToFitWidth() const { return adjusts_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // In points (pixels at scale 1).
    int minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(int size);
    // The font the text is drawn in at the current width.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool adjusts_ = false;
    int minimumFontSize_ = 0;
};
