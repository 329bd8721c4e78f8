/*
 * Keeps a form's sections in order and walks them to answer the table, bind or collect values, and
 * find rows. Sections are held by shared pointers while each points back to its root by a raw one,
 * so adding, removing and destroying keep the two sides in step. Visible lookups count past hidden
 * sections on each call and store no positions. The section list itself is optional: whether it
 * exists decides if tapping the root as a row opens a sub-form.
 */
#include "forms/model/FmRootElement.h"

#include "forms/binding/FmBindingEvaluator.h"
#include "forms/model/FmControllerProtocol.h"
#include "forms/model/FmSection.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <algorithm>

FmRootElement::FmRootElement() = default;

FmRootElement::~FmRootElement() {
    // A section can outlive this root and may since have joined another one, so only a pointer
    // back to this root is cleared.
    if (sections_)
        for (const FmSectionPtr& section : *sections_)
            if (section->rootElement() == this)
                section->setRootElement(nullptr);
}

// ---- sections ----

void FmRootElement::addSection(const FmSectionPtr& section) {
    if (!section)
        return;
    if (!sections_)
        sections_.emplace();
    sections_->append(section);
    section->setRootElement(this);
}

void FmRootElement::removeAllSections() {
    if (!sections_)
        return;
    for (const FmSectionPtr& section : std::as_const(*sections_))
        if (section->rootElement() == this)
            section->setRootElement(nullptr);
    // Clears the list but leaves it existing, so the row can still open as an empty sub-form.
    sections_->clear();
}

FmSectionPtr FmRootElement::getSectionForIndex(qint64 index) const {
    if (!sections_ || index < 0 || index >= sections_->size())
        return nullptr;
    return sections_->at(index);
}

qint64 FmRootElement::numberOfSections() const {
    return sections_ ? sections_->size() : 0;
}

FmSectionPtr FmRootElement::getVisibleSectionForIndex(qint64 index) const {
    if (!sections_ || index < 0)
        return nullptr;
    qint64 visible = 0;
    for (const FmSectionPtr& section : *sections_) {
        if (section->hidden())
            continue;
        // With A, hidden B and C, index 1 skips B and returns C; index 2 finds nothing.
        if (visible++ == index)
            return section;
    }
    return nullptr;
}

qint64 FmRootElement::visibleNumberOfSections() const {
    if (!sections_)
        return 0;
    return std::count_if(sections_->cbegin(), sections_->cend(),
                         [](const FmSectionPtr& section) { return !section->hidden(); });
}

// The inverse of getVisibleSectionForIndex: with A, hidden B and C, section C gives 1 and B gives
// FmNotFound.
qint64 FmRootElement::getVisibleIndexForSection(const FmSection* section) const {
    if (!sections_ || !section)
        return FmNotFound;
    qint64 visible = 0;
    for (const FmSectionPtr& candidate : *sections_) {
        if (candidate.get() == section)
            return candidate->hidden() ? FmNotFound : visible;
        if (!candidate->hidden())
            ++visible;
    }
    return FmNotFound;
}

// ---- cell and selection ----

TableViewCell* FmRootElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                  FmControllerProtocol* controller) {
    TableViewCell* cell = FmElement::getCellForTableView(tableView, controller);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Blue);
    if (!title_.isEmpty())
        cell->textLabel()->setText(title_);
    return cell;
}

void FmRootElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                             const FmIndexPath& indexPath) {
    const FmElementPtr keep = weak_from_this().lock();
    FmElement::selected(tableView, controller, indexPath);
    // The list is checked only after the callback has run, so a callback may add the first section
    // and the sub-form still opens.
    if (sections_ && controller && keep)
        controller->displayViewControllerForRoot(std::static_pointer_cast<FmRootElement>(keep));
}

void FmRootElement::handleEditingChanged() {
    if (onValueChanged_)
        onValueChanged_(*this);
}

// ---- values ----

void FmRootElement::fetchValueIntoObject(QVariant& object) {
    for (const FmSectionPtr& section : sections())
        section->fetchValueIntoObject(object);
}

void FmRootElement::fetchValueUsingBindingsIntoObject(QVariant& object) {
    // The root's own bind goes first, so a row bound to the same key path has the last word.
    FmBindingEvaluator().fetchValueFromObject(*this, object);
    for (const FmSectionPtr& section : sections())
        section->fetchValueUsingBindingsIntoObject(object);
}

void FmRootElement::bindToObject(const QVariant& object) {
    // The test is for the text "iterate" anywhere in the bind. Such a root's old sections are
    // dropped rather than bound, so they do not linger beside any the new bind adds.
    if (!FmBindingEvaluator::stringIsEmpty(bind()) && bind().contains(QLatin1String("iterate")))
        removeAllSections();
    else
        for (const FmSectionPtr& section : sections())
            section->bindToObject(object);
    FmBindingEvaluator().bindObject(*this, object);
}

// ---- lookup and focus ----

FmSectionPtr FmRootElement::sectionWithKey(const QString& key) const {
    // Qt treats a null string as equal to an empty one, so without the null check a lookup for ""
    // would match a section with no key.
    for (const FmSectionPtr& section : sections())
        if (!section->key().isNull() && section->key() == key)
            return section;
    return nullptr;
}

FmElementPtr FmRootElement::elementWithKey(const QString& key) const {
    for (const FmSectionPtr& section : sections()) {
        for (const FmElementPtr& element : section->elements()) {
            // Depth first: a row is tested before the rows nested in it, and the first match in
            // form order wins.
            if (!element->key().isNull() && element->key() == key)
                return element;
            if (const auto nested = std::dynamic_pointer_cast<FmRootElement>(element))
                if (FmElementPtr found = nested->elementWithKey(key))
                    return found;
        }
    }
    return nullptr;
}

FmElementPtr FmRootElement::rootWithKey(const QString& key) const {
    return elementWithKey(key);
}

FmElementPtr FmRootElement::findElementToFocusOnBefore(const FmElement* element) const {
    FmElementPtr previous;
    for (const FmSectionPtr& section : sections()) {
        for (const FmElementPtr& candidate : section->elements()) {
            // For an entry row A, a label B and an entry row C, asking before C gives A, and
            // before A gives null.
            if (candidate.get() == element)
                return previous;
            if (candidate->canTakeFocus())
                previous = candidate;
        }
    }
    return nullptr;
}

FmElementPtr FmRootElement::findElementToFocusOnAfter(const FmElement* element) const {
    bool passed = element == nullptr;
    for (const FmSectionPtr& section : sections()) {
        for (const FmElementPtr& candidate : section->elements()) {
            // Tested before passed is set, so the row asked about is not its own answer; a null
            // element gives the first row that can take focus.
            if (passed && candidate->canTakeFocus())
                return candidate;
            if (candidate.get() == element)
                passed = true;
        }
    }
    return nullptr;
}
