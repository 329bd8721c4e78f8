/*
 * Runs the life of an edit form from binding a row to leaving the screen. When the view loads, the
 * fields are created, the row is bound and the table is built; saving gathers the bound values and
 * passes them to the hooks a form class declares. A successful save ends in afterSave, which loads
 * a fresh row, pops the form or dismisses the popup. The calling screen and its data controller
 * are looked up anew at each step, and either may be absent.
 */
#include "forms/detail/QuickDetailViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/store/ManagedObjectContextHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/appearance/FmAppearance.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/model/FmRootElement.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"
#include "platform/NavigationController.h"
#include "shell/theme/Theme.h"

#include <QDebug>

namespace {

// The parameter list tells the two hooks apart: the first must answer whether the form may close,
// while the second's result is not read.
constexpr const char* kSaveSignature = "Save(QVariantMap)";
constexpr const char* kSaveSenderSignature = "Save(QVariantMap,QObject*)";

} // namespace

QuickDetailViewController::QuickDetailViewController(QObject* parent) : FenmarchController(parent) {}

QuickDetailViewController::~QuickDetailViewController() = default;

BaseViewController* QuickDetailViewController::caller() const {
    return qobject_cast<BaseViewController*>(callingViewController.data());
}

BaseDataController* QuickDetailViewController::callerDataController() const {
    BaseViewController* screen = caller();
    return screen ? screen->dataController.get() : nullptr;
}

void QuickDetailViewController::initWithRoot(const FmRootElementPtr& root) {
    // Runs on the pool: the shared appearance is restyled when the view loads, on the main thread where
    // cells read it, so two forms made at once never race on it.
    FenmarchController::initWithRoot(root);
}

void QuickDetailViewController::EnableDisable(bool enable) {
    Q_UNUSED(enable);
}

// ---- view ----

void QuickDetailViewController::loadView() {
    // Fields come before the binding, since a row bound earlier by loadData could not reach
    // elements that did not exist yet.
    createFields();
    if (currentRow_.isValid() && root())
        root()->bindToObject(currentRow_);
    EnableDisable(false);
    // The theme of this moment: a form opened after the person changed the style has the new fonts.
    FmAppearance::restyleSharedAppearance(*Theme::current());
    FenmarchController::loadView();
}

void QuickDetailViewController::setFenmarchTableView(FenmarchTableView* tableView) {
    currentStyle = Theme::current();
    FenmarchController::setFenmarchTableView(tableView);
    if (!tableView)
        return;
    tableView->setBackgroundView(nullptr);
    tableView->setBackgroundColor(currentStyle->BackColor());
    tableView->setBounces(false);
}

// Works before and after the view is built: without a table only the tree is bound, and with one
// the cells are reloaded to show the new values. afterSave also uses it to start the next entry.
void QuickDetailViewController::loadData(const QVariant& row) {
    if (root())
        root()->bindToObject(row);
    if (FenmarchTableView* table = fenmarchTableView())
        table->reloadData();
    setCurrentRow(row);
}

// ---- saving ----

void QuickDetailViewController::onSave(const FmElementPtr& element) {
    Q_UNUSED(element);
    QVariant values = QVariantMap();
    if (root())
        root()->fetchValueUsingBindingsIntoObject(values);
    const QVariantMap fetched = values.toMap();
    // A form may declare either hook or both. With both, a false from the first stops the second
    // as well.
    if (Invocation::implements(this, kSaveSignature)) {
        if (!Invocation::invoke(this, QStringLiteral("Save"), {fetched}).toBool())
            // The form reported its failed check; nothing may go on to the data controller.
            return;
        afterSave();
    }
    if (Invocation::implements(this, kSaveSenderSignature))
        Invocation::invoke(this, QStringLiteral("Save"), {fetched, QVariant::fromValue<QObject*>(this)});
}

void QuickDetailViewController::afterSave() {
    afterSave(true);
}

void QuickDetailViewController::afterSave(bool refresh) {
    BaseViewController* screen = caller();
    // Set ahead of every way out below, so a form that stays open for another entry still marks
    // its caller.
    if (screen)
        screen->refresh = refresh;
    if (continueAdd()) {
        if (BaseDataController* data = callerDataController())
            loadData(Invocation::invoke(data, QStringLiteral("getnewRow")));
        return;
    }
    // A form pushed on a stack (every form on a phone, one asked to push on a tablet) is popped.
    NavigationController* navigation = navigationController();
    const QList<ViewController*> stack =
        navigation ? navigation->viewControllers() : QList<ViewController*>();
    // The index is -1 when the form is not on a stack and 0 when it is the bottom screen; neither
    // has a screen below to pop to. With a list under the form the index is 1, and the pop goes to
    // the list at 0.
    const qsizetype at = stack.indexOf(this);
    if (DeviceHelper::isIPHONE() || at > 0) {
        if (at > 0)
            navigation->popToViewController(stack.at(at - 1), true);
        // The pop path leaves the caller with only its refresh flag; refreshView is called
        // directly just for a dismissed popup.
        return;
    }
    if (!screen)
        return;
    screen->dismissPopup();
    if (refresh)
        screen->refreshView();
}

void QuickDetailViewController::SetParentDirty() {
    if (BaseViewController* screen = caller())
        screen->refresh = true;
}

QString QuickDetailViewController::getAddEditPrefix() const {
    const BaseDataController* data = callerDataController();
    if (!data)
        return QString();
    if (data->lastClickedButton == 1)
        return LocalizedStrings::Add();
    if (data->lastClickedButton == 2)
        return LocalizedStrings::Edit();
    return QString();
}

// In portrait 10 rows reach the limit exactly, 10 * 50 + 150 = 650; otherwise 7 rows would need
// 500 and are cut to 480.
double QuickDetailViewController::calculateHeight(qint64 rowCount) {
    const double height = double(rowCount) * 50 + 150;
    return qMin(height, DeviceHelper::isPortrait() ? 650.0 : 480.0);
}

// Here 15 rows fill the portrait limit, 15 * 50 + 150 = 900.
double QuickDetailViewController::calculateActualHeight(qint64 rowCount) {
    const double height = double(rowCount) * 50 + 150;
    return qMin(height, DeviceHelper::isPortrait() ? 900.0 : 675.0);
}

// ---- leaving ----

bool QuickDetailViewController::isCoveredOnItsStack() const {
    const NavigationController* navigation = navigationController();
    if (!navigation)
        return false;
    const QList<ViewController*> stack = navigation->viewControllers();
    // Second from the top means that exactly one screen lies over this form.
    return stack.size() >= 2 && stack.at(stack.size() - 2) == this;
}

void QuickDetailViewController::viewWillDisappear(bool animated) {
    FenmarchController::viewWillDisappear(animated);
    // A sub-form (a choice list) pushed on the form only covers it.
    if (isCoveredOnItsStack())
        return;
    const BaseDataController* data = callerDataController();
    // No record of a save is consulted, so closing after a successful one can pass here too:
    // changes must be committed before the form closes, or the rollback drops them.
    if (data && (data->lastClickedButton == 1 || data->lastClickedButton == 2))
        ManagedObjectContextHelper::rollback();
}
