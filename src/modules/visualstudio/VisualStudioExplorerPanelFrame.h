#pragma once

#include <QRectF>

// Where the solution explorer panel lies over the workspace, apart from any widget.
namespace VisualStudioExplorerPanelFrame {

struct Measures {
    bool pad = false;
    bool landscape = false;
    bool notched = false; // a phone whose top inset is taller than a status bar
    double width = 0;     // W: the workspace navigation view's bounds
    double height = 0;    // H
    double tabStrip = 0;  // T: the tab strip's height
    double statusBar = 0; // S: the status bar's height within the workspace's view
    double safeTop = 0;   // A: the top safe-area inset
    QRectF anchor;        // the frame of the anchor's superview (the menu bar): X, Y and height used
};

// A tablet's panel hangs 400 points wide below the anchor; a phone's spans the width (in landscape the
// bounds' height) below it; both reach down by the view's height less the strip and the status bar (the
// inset in its place on a notched device).
QRectF frame(const Measures& measures);

// The tablet panel's border on each side, in the bar colour.
inline constexpr int borderWidth = 5;
inline constexpr double padWidth = 400;

} // namespace VisualStudioExplorerPanelFrame
