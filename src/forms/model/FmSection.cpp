/*
 * Keeps a form section's rows in order, translates between row positions and visible positions,
 * and passes binding and value collection on to the rows. The row array exists only after the
 * first add or insert, so the methods reading it check for it first. Adding a row points its back
 * link here, and removing it clears that link only if it still names this section. Header and
 * footer views are made from a factory on first request and then kept through a QPointer, which
 * notices when somebody else deletes them.
 */
#include "forms/model/FmSection.h"

#include "forms/binding/FmBindingEvaluator.h"
#include "forms/model/FmElement.h"
#include "forms/model/FmRootElement.h"
#include "platform/ui/ImageView.h"
#include "shell/theme/ThemedImage.h"

#include <QPixmap>
#include <algorithm>

namespace {

FmSection::ViewFactory imageViewFactory(const QString& name) {
    if (name.isEmpty())
        return {};
    // Only the name is captured, so the factory can be created off the main thread; the widget and
    // pixmap come into being when it is called.
    return [name]() -> QWidget* {
        auto* view = new ImageView;
        const QPixmap image = QPixmap::fromImage(ThemedImage::imageNamed(name));
        view->setImage(image, name);
        // The size is in logical pixels: a 200 pixel wide image with a device pixel ratio of 2
        // gives a view 100 wide.
        view->resize(image.deviceIndependentSize().toSize());
        return view;
    };
}

// A view the section still owns goes when the section goes; one a table took is the table's.
void releaseOwned(QPointer<QWidget>& view) {
    if (view && !view->parent())
        view->deleteLater();
    view.clear();
}

} // namespace

FmSection::FmSection() = default;

FmSection::FmSection(const QString& title) : title_(title) {}

FmSection::~FmSection() {
    if (elements_)
        for (const FmElementPtr& element : *elements_)
            if (element->parentSection() == this)
                element->setParentSection(nullptr);
    releaseOwned(headerView_);
    releaseOwned(footerView_);
}

// ---- visible rows ----

FmElementPtr FmSection::getVisibleElementForIndex(qint64 index) const {
    if (!elements_ || index < 0)
        return nullptr;
    qint64 visible = 0;
    for (const FmElementPtr& element : *elements_) {
        if (element->hidden())
            continue;
        // Compares before counting: with rows A, hidden B and C, index 1 passes A at 0, skips B
        // and returns C at 1.
        if (visible++ == index)
            return element;
    }
    return nullptr;
}

qint64 FmSection::visibleNumberOfElements() const {
    if (!elements_)
        return 0;
    return std::count_if(elements_->cbegin(), elements_->cend(),
                         [](const FmElementPtr& element) { return !element->hidden(); });
}

qint64 FmSection::getVisibleIndexForElement(const FmElement* element) const {
    if (!elements_ || !element)
        return FmNotFound;
    qint64 visible = 0;
    for (const FmElementPtr& candidate : *elements_) {
        // A hidden row has no visible position, even though it is in the section.
        if (candidate.get() == element)
            return candidate->hidden() ? FmNotFound : visible;
        if (!candidate->hidden())
            ++visible;
    }
    return FmNotFound;
}

qint64 FmSection::visibleIndex() const {
    return rootElement_ ? rootElement_->getVisibleIndexForSection(this) : FmNotFound;
}

// ---- rows ----

void FmSection::addElement(const FmElementPtr& element) {
    if (!element)
        return;
    if (!elements_)
        elements_.emplace();
    elements_->append(element);
    element->setParentSection(this);
}

void FmSection::insertElement(const FmElementPtr& element, qint64 index) {
    if (!element)
        return;
    if (!elements_)
        elements_.emplace();
    // Out of range positions are clamped: in a section of three rows, 9 appends at 3 and -1
    // inserts at 0.
    elements_->insert(qBound(qint64(0), index, qint64(elements_->size())), element);
    element->setParentSection(this);
}

qint64 FmSection::indexOfElement(const FmElement* element) const {
    if (!elements_)
        return FmNotFound;
    for (qint64 i = 0; i < elements_->size(); ++i)
        if (elements_->at(i).get() == element)
            return i;
    return FmNotFound;
}

void FmSection::removeAllElements() {
    if (!elements_)
        return;
    // as_const keeps the loop from detaching, and so copying, a list that shares its data with one
    // handed out by elements().
    for (const FmElementPtr& element : std::as_const(*elements_))
        if (element->parentSection() == this)
            element->setParentSection(nullptr);
    elements_->clear();
}

FmElementPtr FmSection::removeElementAt(qint64 index) {
    if (!elements_ || index < 0 || index >= elements_->size())
        return nullptr;
    // The returned pointer keeps the row alive for the caller after the list has let go of it.
    FmElementPtr element = elements_->takeAt(index);
    if (element->parentSection() == this)
        element->setParentSection(nullptr);
    return element;
}

// ---- values ----

void FmSection::fetchValueIntoObject(QVariant& object) {
    // elements() returns a copy, so the loop stays valid even if a row changes the section's list
    // meanwhile.
    for (const FmElementPtr& element : elements())
        element->fetchValueIntoObject(object);
}

void FmSection::bindToObject(const QVariant& object) {
    // With "iterate" anywhere in the binding, the present rows are dropped rather than bound, so
    // rows of an earlier binding are gone before the evaluator handles the section. Otherwise the
    // rows are bound first and the section itself last.
    if (!FmBindingEvaluator::stringIsEmpty(bind_) && bind_.contains(QLatin1String("iterate")))
        removeAllElements();
    else
        for (const FmElementPtr& element : elements())
            element->bindToObject(object);
    FmBindingEvaluator().bindObject(*this, object);
}

void FmSection::fetchValueUsingBindingsIntoObject(QVariant& object) {
    for (const FmElementPtr& element : elements())
        element->fetchValueUsingBindingsIntoObject(object);
}

// ---- header and footer ----

void FmSection::setHeaderImage(const QString& name) {
    headerImage_ = name;
    // An empty name gives an empty factory, which leaves the section without a custom header.
    setHeaderViewFactory(imageViewFactory(name));
}

void FmSection::setFooterImage(const QString& name) {
    footerImage_ = name;
    setFooterViewFactory(imageViewFactory(name));
}

void FmSection::setHeaderViewFactory(ViewFactory factory) {
    // Dropping the kept view makes the next headerView() use the new factory.
    releaseOwned(headerView_);
    headerFactory_ = std::move(factory);
}

void FmSection::setFooterViewFactory(ViewFactory factory) {
    releaseOwned(footerView_);
    footerFactory_ = std::move(factory);
}

void FmSection::setHeaderView(QWidget* view) {
    // Setting the same view again must not schedule it for deletion.
    if (view != headerView_)
        releaseOwned(headerView_);
    // Without this, headerView() would go back to the old factory once the given view is gone.
    headerFactory_ = nullptr;
    headerView_ = view;
}

void FmSection::setFooterView(QWidget* view) {
    if (view != footerView_)
        releaseOwned(footerView_);
    footerFactory_ = nullptr;
    footerView_ = view;
}

QWidget* FmSection::headerView() {
    // The factory stays, so a view deleted along with its table is made afresh on the next
    // request.
    if (!headerView_ && headerFactory_)
        headerView_ = headerFactory_();
    return headerView_;
}

QWidget* FmSection::footerView() {
    if (!footerView_ && footerFactory_)
        footerView_ = footerFactory_();
    return footerView_;
}
