/*
 * Runs the list of saved bridges: loading, display as tiles or columns, search, editing and
 * log-on. loadData fills the rows with variants that hold shared record pointers, and the other
 * methods turn a row back into its record and stop or return something empty when there is none. A
 * new record is made by addRow and handed to the detail form; saveRow checks a record before it is
 * stored. What counts as a duplicate host there depends on the last clicked button and on the
 * grid's selection.
 */
#include "forms/bridges/BridgeDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/messages/MessageHelper.h"
#include "core/store/Bridge.h"
#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "shell/controllers/MainCollectionViewController.h"

#include <QPointer>

namespace {

constexpr quint64 kEditButton = 2;
constexpr qint64 kHighestPort = 65535;
const QString kBridgeImage = QStringLiteral("bridge");

// Gives a null pointer for an empty variant or one that holds another type, so callers test the
// result before using it.
BridgePtr bridgeOf(const QVariant& row) {
    return row.value<BridgePtr>();
}

// Asks for the raw attribute, which tells one that was never filled from a stored false or 0.
bool isAbsent(const Bridge& record, const char* attribute) {
    return record.primitiveValue(QString::fromLatin1(attribute)).isNull();
}

} // namespace

BridgeDataController::BridgeDataController(QObject* parent) : ServerDataController(parent) {}

MainCollectionViewController* BridgeDataController::screenController() const {
    // Null when there is no view controller or it is of another class; callers must test it.
    return qobject_cast<MainCollectionViewController*>(viewController());
}

// ---- rows ----

void BridgeDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    // Without this a reload would append the bridges a second time.
    rows.clear();
    for (const BridgePtr& bridge : Bridge::GetBridges())
        rows.append(QVariant::fromValue(bridge));
}

GMGridDataPtr BridgeDataController::getGMGridData(qint64 index) {
    const BridgePtr bridge = bridgeOf(getRowData(index));
    return std::make_shared<GMGridData>(bridge ? bridge->server() : QString(), kBridgeImage);
}

// Widths, headers and values belong together by position: image, host, port, time-out, user, SSL.
// A column added to or moved in one of the three lists must change in the other two as well.
QVariantList BridgeDataController::columnWidths() {
    return {30, 100, 60, 60, 100, 60};
}

QStringList BridgeDataController::columnHeaders() {
    return {QStringLiteral("QDGUDP_Image"), LocalizedStrings::Server(), LocalizedStrings::Port(),
            LocalizedStrings::Timeout(),    LocalizedStrings::User(),   LocalizedStrings::SSL()};
}

QVariantList BridgeDataController::columnValues(qint64 index) {
    const BridgePtr bridge = bridgeOf(getRowData(index));
    if (!bridge)
        return {};
    // Port and time-out are read raw, so an unset one stays a null value and does not show as 0.
    return {kBridgeImage,
            bridge->server(),
            bridge->primitiveValue(QStringLiteral("port")),
            bridge->primitiveValue(QStringLiteral("timeout")),
            bridge->userid(),
            bridge->ssl() ? LocalizedStrings::Yes() : LocalizedStrings::No()};
}

void BridgeDataController::searchData(const QString& text) {
    // The search text is captured by value, so the filter does not depend on the caller's string.
    // A row without a bridge does not match.
    filterRows(text, [text](const QVariant& row) {
        const BridgePtr bridge = bridgeOf(row);
        return bridge && containsFolded(bridge->server(), text);
    });
}

// ---- adding, editing, deleting ----

void BridgeDataController::addRow() {
    const BridgePtr bridge = Bridge::Add();
    // Fills the texts before the form sees the record. Nothing is checked or saved here; that is
    // left to saveRow.
    Util::initObjectWithEmptyString(bridge.get());
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(bridge));
}

void BridgeDataController::beforeEdit(const QVariant& record) {
    const BridgePtr bridge = bridgeOf(record);
    // Only an unset flag is filled in; a stored true or false stays. The change is made on the
    // record itself and not saved here.
    if (bridge && isAbsent(*bridge, "ssl"))
        bridge->setSsl(false);
}

bool BridgeDataController::deleteRow() {
    // The record comes from the grid's current selection, not from an argument. Without a grid or
    // a bridge in that row the method returns false before it touches the store.
    const GridViewControllerProtocol* grid = mainGridViewController();
    const BridgePtr bridge = grid ? bridgeOf(getRowData(grid->selectedIndex())) : nullptr;
    if (!bridge)
        return false;
    return Bridge::Delete(bridge);
}

// The checks only collect messages, so a record with no user and port 0 gets both in one alert.
// Nothing is saved while the list has entries, and the values already entered stay on the record.
bool BridgeDataController::saveRow(const QVariant& record) {
    const BridgePtr bridge = bridgeOf(record);
    if (!bridge)
        return false;
    QStringList errors;
    if (bridge->server().isEmpty()) {
        errors.append(LocalizedStrings::BridgeServerInvalid());
    } else {
        // Only the first record with the same host counts; an edited bridge may keep its own host.
        for (const QVariant& row : std::as_const(rows)) {
            const BridgePtr other = bridgeOf(row);
            if (!other || other->server() != bridge->server())
                continue;
            bool duplicate = true;
            // When editing, the match is accepted if it is the very record selected in the grid,
            // compared by pointer and not by content. Without a grid there is no selection and the
            // match counts as a duplicate; when adding, it counts in every case.
            if (lastClickedButton == kEditButton) {
                const GridViewControllerProtocol* grid = mainGridViewController();
                const BridgePtr selected = grid ? bridgeOf(getRowData(grid->selectedIndex())) : nullptr;
                duplicate = other != selected;
            }
            if (duplicate)
                errors.append(LocalizedStrings::DuplicateServer());
            break;
        }
    }
    if (bridge->userid().isEmpty())
        errors.append(LocalizedStrings::UserInvalid());
    if (bridge->password().isEmpty())
        errors.append(LocalizedStrings::PasswordInvalid());
    // A port outside the range of TCP ports, or a negative time-out, could only fail at log-on.
    if (isAbsent(*bridge, "port") || bridge->port() <= 0 || bridge->port() > kHighestPort)
        errors.append(LocalizedStrings::PortInvalid());
    // The time-out must be at least 1: 0 is refused like a negative or unset one.
    if (isAbsent(*bridge, "timeout") || static_cast<qint64>(bridge->timeout()) <= 0)
        errors.append(LocalizedStrings::TimeoutInvalid());
    if (!errors.isEmpty()) {
        MessageHelper::ShowMultipleMessage(errors, false);
        return false;
    }
    // A failed save has shown its own alert; the form stays open.
    return bridge->Save();
}

// ---- log-on ----

void BridgeDataController::getToken(const QVariant& record) {
    const BridgePtr bridge = bridgeOf(record);
    if (!bridge)
        return;
    // The reply may come after this controller is gone. The guarded pointer is null by then, where
    // a captured this would dangle.
    const QPointer<BridgeDataController> self(this);
    BridgeCaller::GetToken(*bridge, viewController(), [self](const BridgeResponsePtr&) {
        // Called only after a successful authentication, with the session token stored.
        if (self)
            self->gotoNextScreen();
    });
}
