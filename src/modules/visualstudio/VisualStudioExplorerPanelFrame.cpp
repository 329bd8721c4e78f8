/*
 * Pure arithmetic that turns the measures into a rectangle, with one branch for a tablet and one
 * for a phone.
 */
#include "modules/visualstudio/VisualStudioExplorerPanelFrame.h"

namespace VisualStudioExplorerPanelFrame {

QRectF frame(const Measures& m) {
    const double top = m.notched ? m.safeTop : m.statusBar;
    if (m.pad)
        return {m.anchor.x(), m.anchor.y() + m.anchor.height(), padWidth, m.height - m.tabStrip - top};
    const double y = m.notched ? m.safeTop : m.anchor.y();
    // With height 800, strip 40 and top 20, the panel is 740 high.
    return {0, y + m.anchor.height(), m.landscape ? m.height : m.width, m.height - m.tabStrip - top};
}

} // namespace VisualStudioExplorerPanelFrame
