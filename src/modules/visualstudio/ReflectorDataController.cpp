/*
 * Drives one level of a tree of assembly elements, where each level is a screen of its own.
 * Tapping a row with children pushes a further level; a row without them has its Id handed, with
 * the assembly Id, to the level's delegate. The link created at the tap ties the new level to its
 * parent row, and reflectorParameters() reads that row's Id back from it. File, assembly and
 * delegate are copied from level to level, so the whole stack works on the same ones.
 */
#include "modules/visualstudio/ReflectorDataController.h"

#include "core/bridge/ResponseRow.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/screens/BridgeScreenData.h"
#include "modules/visualstudio/ReflectorProtocol.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "platform/NavigationController.h"

namespace {

const QString kTreeScreen = QStringLiteral("SCREEN_VISUALSTUDIO_REFLECTOR_ID");
const QString kTiles = QStringLiteral("ListSelectRowViewController");
const QString kColumns = QStringLiteral("ListSelectColumnsRowViewController");

// A cell of a tree row, read with the columns of the level that listed it.
QString treeCell(const QVariant& data, const BaseDataController* source, const QString& name) {
    // Data holding no row, or a source without a table, reads as a null text, so callers can pass
    // on whatever they have.
    const ResponseRowPtr row = data.value<ResponseRowPtr>();
    if (!row || !source || !source->table)
        return {};
    return row->GetColumnValue(name, source->table->Columns).toString();
}

} // namespace

ReflectorDataController::ReflectorDataController(QObject* parent) : TableDataController(parent) {}

ReflectorViewController* ReflectorDataController::reflectorViewController() const {
    return qobject_cast<ReflectorViewController*>(viewController());
}

QString ReflectorDataController::column(qint64 index, const QString& name) const {
    return treeCell(getRowData(index), this, name);
}

QVariantList ReflectorDataController::reflectorParameters() {
    const ReflectorViewController* level = reflectorViewController();
    const QString assembly = level ? level->assemblyId : QString();
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    // The parent row is read through the link's own controller, because this level's table
    // describes other rows. Without a link the element stays empty.
    const QString element =
        link ? treeCell(link->data, link->dataController.data(), QStringLiteral("Id")) : QString();
    // Empty texts, never nulls: the PC expects two strings.
    return {assembly.isNull() ? QString(QLatin1String("")) : assembly,
            element.isNull() ? QString(QLatin1String("")) : element};
}

GMGridDataPtr ReflectorDataController::getGMGridData(qint64 index) {
    GMGridDataPtr item = TableDataController::getGMGridData(index);
    if (item)
        item->Image = column(index, QStringLiteral("QDGUDP_IMAGE"));
    return item;
}

void ReflectorDataController::decompile(const QString& elementId) const {
    const ReflectorViewController* level = reflectorViewController();
    // A missing level also yields a null workspace, so level can be used without a check inside
    // the branch.
    if (ReflectorProtocol* workspace = level ? level->reflectorDelegate() : nullptr)
        workspace->decompile(elementId, level->assemblyId);
}

void ReflectorDataController::tapOnDisclosure(qint64 index) {
    GridViewControllerProtocol* grid = mainGridViewController();
    ReflectorViewController* level = reflectorViewController();
    if (!grid || !level || index < 0 || index >= count())
        return;
    // createParent() below is given no index, so the tapped row must be selected before it is
    // called.
    grid->setSelectedIndex(index);
    const QString id = column(index, QStringLiteral("Id"));
    // A missing or non-numeric count converts to 0 and is treated as childless: "3" opens a level,
    // "" does not.
    if (column(index, QStringLiteral("ChildCount")).toLongLong() <= 0) {
        decompile(id);
        return;
    }
    NavigationController* tab = level->navigationController();
    if (!tab)
        return;
    const ParentPtr link = grid->createParent();
    auto* next = new ReflectorViewController;
    next->fileInfo = level->fileInfo;
    next->assemblyId = level->assemblyId;
    next->delegate = level->delegate;
    next->setScreen(VisualStudioScreenFactory::GetScreen(kTreeScreen, link));
    next->BaseViewController::parentLink = link;
    tab->pushViewController(next, true);
}

// Unlike a tap, this ignores ChildCount, so a selected row with children is handed over too.
void ReflectorDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    if (!isRowSelected())
        return;
    const GridViewControllerProtocol* grid = mainGridViewController();
    decompile(column(grid ? grid->selectedIndex() : -1, QStringLiteral("Id")));
}

void ReflectorDataController::expandcollapseTouched(QObject* button) {
    Q_UNUSED(button);
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->changeRowViewController(grid->rowViewInherits(kColumns) ? kTiles : kColumns);
}
