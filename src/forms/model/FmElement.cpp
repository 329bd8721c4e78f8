/*
 * Supplies the behaviour a form row has unless its kind overrides it: a cell reset to a neutral
 * state, the handling of taps, and values passed through the binding evaluator. A tap gives the
 * row's cell the focus, runs the row's callback and then sends its named action to the
 * controller's object. Appearances resolve from the row to its form to a table kept per class,
 * which rows share and a mutex guards.
 */
#include "forms/model/FmElement.h"

#include "forms/appearance/FmFlatAppearance.h"
#include "forms/appearance/FmTableViewCell.h"
#include "forms/binding/FmBindingEvaluator.h"
#include "forms/model/FmControllerProtocol.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "forms/model/FmTableViewProtocol.h"
#include "framework/registry/Invocation.h"
#include "platform/ui/ImageView.h"
#include "shell/rows/TapRecognizer.h"

#include <QHash>
#include <QLabel>
#include <QMutex>

namespace {

// Class-wide appearances; forms are built on the pool while cells ask on the main thread.
struct ClassAppearances {
    QMutex lock;
    QHash<const QMetaObject*, FmAppearancePtr> byClass;
};

ClassAppearances& classAppearances() {
    static ClassAppearances table;
    return table;
}

} // namespace

FmElement::FmElement() = default;

FmElement::FmElement(const QString& key) : key_(key) {}

FmElement::~FmElement() = default;

// ---- appearance ----

FmAppearancePtr FmElement::appearanceForClass(const QMetaObject* cls) {
    if (!cls)
        cls = &staticMetaObject;
    ClassAppearances& table = classAppearances();
    {
        // The lock ends with this block: QMutex is not recursive, so holding it through the call
        // for the superclass would deadlock.
        QMutexLocker lock(&table.lock);
        if (FmAppearancePtr attached = table.byClass.value(cls))
            return attached;
    }
    if (cls != &staticMetaObject && cls->superClass())
        return appearanceForClass(cls->superClass());
    QMutexLocker lock(&table.lock);
    FmAppearancePtr& made = table.byClass[cls];
    // Looked up again under the lock, since another thread may have made the default after the
    // first lookup.
    if (!made)
        made = std::make_shared<FmFlatAppearance>();
    return made;
}

// A null appearance drops the entry, so the class inherits from its superclass again; for the base
// class the next request makes a new default.
void FmElement::setAppearanceForClass(const QMetaObject* cls, FmAppearancePtr appearance) {
    ClassAppearances& table = classAppearances();
    QMutexLocker lock(&table.lock);
    if (appearance)
        table.byClass.insert(cls ? cls : &staticMetaObject, std::move(appearance));
    else
        table.byClass.remove(cls ? cls : &staticMetaObject);
}

FmAppearancePtr FmElement::appearance() {
    if (appearance_)
        return appearance_;
    // The form's appearance is not stored in the row, so a later change on the form still reaches
    // it.
    if (parentSection_ && parentSection_->rootElement())
        if (FmAppearancePtr formAppearance = parentSection_->rootElement()->appearance())
            return formAppearance;
    // Once kept, this hides later changes to the class or form until setAppearance replaces it.
    appearance_ = appearanceForClass(metaObject());
    return appearance_;
}

// ---- cells and selection ----

FmTableViewCell* FmElement::getOrCreateEmptyCell(FmTableViewProtocol* tableView) {
    // Key and class both go in, so that rows of different kinds or keys ask for different cells.
    // The two-argument arg() fills both places in one pass, which keeps a % in the key literal.
    const QString identifier = QStringLiteral("FenmarchformElementCell%1%2").arg(key_, className());
    if (tableView)
        if (auto* reused =
                qobject_cast<FmTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(identifier)))
            return reused;
    return new FmTableViewCell(identifier);
}

// The cell may come from another row, so whatever that row set on these parts is cleared here; an
// override fills in its own content after this call.
TableViewCell* FmElement::getCellForTableView(FmTableViewProtocol* tableView,
                                              FmControllerProtocol* controller) {
    Q_UNUSED(controller);
    FmTableViewCell* cell = getOrCreateEmptyCell(tableView);
    cell->applyAppearanceForElement(*this);
    cell->textLabel()->clear();
    if (QLabel* detail = cell->detailTextLabel())
        detail->clear();
    cell->imageView()->setImage(QPixmap());
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setShowsReorderControl(true);
    cell->setAccessoryView(nullptr);
    cell->setLabelingPolicy(labelingPolicy_);
    return cell;
}

void FmElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                         const FmIndexPath& indexPath) {
    if (tableView)
        if (TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath))
            cell->becomeFirstResponder();
    handleElementSelected(controller);
}

void FmElement::handleElementSelected(FmControllerProtocol* controller) {
    // The callback may rebuild the form; the row stays alive until it is done here.
    const FmElementPtr keep = weak_from_this().lock();
    // Runs even while the table is being edited; the check below holds back only the controller
    // action.
    if (onSelected_)
        onSelected_();
    if (controllerAction_.isEmpty())
        return;
    // While a reorder form edits, only a plain button row still acts.
    const bool plainButton = className() == QLatin1String("FmButtonElement");
    FmTableViewProtocol* table = controller ? controller->formTableView() : nullptr;
    if (!plainButton && table && table->isEditing())
        return;
    sendControllerAction(controller, controllerAction_);
}

void FmElement::selectedAccessory(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                  const FmIndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    if (!controllerAccessoryAction_.isEmpty())
        sendControllerAction(controller, controllerAccessoryAction_);
}

// The row travels as a shared pointer, so it stays alive during the call; a row that no shared
// pointer owns arrives as null.
void FmElement::sendControllerAction(FmControllerProtocol* controller, const QString& action) {
    QObject* target = controller ? controller->controllerObject() : nullptr;
    Invocation::invoke(target, action, {QVariant::fromValue(weak_from_this().lock())});
}

double FmElement::getRowHeightForTableView(FmTableViewProtocol* tableView) {
    Q_UNUSED(tableView);
    // Zero or a negative height means unset: 0 gives 44, 60 gives 60.
    return height_ > 0 ? height_ : DefaultHeight;
}

void FmElement::attachImageOnSelected(ImageView* imageView) {
    if (!imageView || imageView->image().isNull() || !onImageSelected_)
        return;
    // Held weakly so that the tap handler on the image view neither keeps the row alive nor
    // touches one already gone.
    const std::weak_ptr<FmElement> row = weak_from_this();
    TapRecognizer::attach(imageView, [row](QWidget*) {
        if (const FmElementPtr element = row.lock())
            element->imageTouched();
    });
}

void FmElement::imageTouched() {
    if (onImageSelected_)
        onImageSelected_(*this);
}

// ---- indexing ----

qint64 FmElement::visibleIndex() const {
    return parentSection_ ? parentSection_->getVisibleIndexForElement(this) : FmNotFound;
}

std::optional<FmIndexPath> FmElement::getIndexPath() const {
    if (hidden_ || !parentSection_)
        return std::nullopt;
    const qint64 section = parentSection_->visibleIndex();
    const qint64 row = visibleIndex();
    if (section == FmNotFound || row == FmNotFound)
        return std::nullopt;
    return FmIndexPath{section, row};
}

// ---- values ----

void FmElement::fetchValueIntoObject(QVariant& object) {
    Q_UNUSED(object);
}

void FmElement::bindToObject(const QVariant& object) {
    FmBindingEvaluator().bindObject(*this, object);
}

void FmElement::fetchValueUsingBindingsIntoObject(QVariant& object) {
    FmBindingEvaluator().fetchValueFromObject(*this, object);
}
