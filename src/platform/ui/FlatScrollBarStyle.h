#pragma once

#include <QProxyStyle>

// Scroll bars drawn flat in the widget's own palette: a plain groove, a plain handle and the arrows, over
// the base style's geometry (so hit testing, sizes and accessibility stay the base style's). A grid
// repaints its vertical bar on every page step; the base style's gradients and frames over a tall groove
// cost a third of a step.
class FlatScrollBarStyle : public QProxyStyle {
    Q_OBJECT
public:
    // One instance shared by every grid, owned by the application.
    static FlatScrollBarStyle* shared();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    FlatScrollBarStyle();
};
