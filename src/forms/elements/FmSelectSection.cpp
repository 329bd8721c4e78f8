/*
 * Keeps a list of items, one row for each, and the chosen places in that list. Rows are built from
 * the items and get a plain pointer back to the section, through which they read and edit the
 * chosen indexes when tapped. The choice leaves the section either as the items themselves or, for
 * a bound object, as index numbers.
 */
#include "forms/elements/FmSelectSection.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/elements/FmSelectItemElement.h"

FmSelectSection::FmSelectSection() {
    // The waiting row of a bound section means nothing here: the choices are given, not awaited.
    removeAllElements();
}

FmSelectSection::FmSelectSection(const QVariantList& items, const QList<quint64>& selectedIndexes,
                                 const QString& title)
    : FmSelectSection() {
    setTitle(title);
    items_ = items;
    selectedIndexes_ = selectedIndexes;
    multipleAllowed_ = selectedIndexes.size() > 1;
    createElements();
}

FmSelectSection::~FmSelectSection() {
    // Rows are shared and may outlive the section, so their pointers to it are cleared here. A row
    // that has since been given to another section keeps its new owner.
    for (const FmElementPtr& element : elements())
        if (auto* item = dynamic_cast<FmSelectItemElement*>(element.get());
            item && item->selectSection() == this)
            item->setSelectSection(nullptr);
}

std::shared_ptr<FmSelectSection> FmSelectSection::initWithItems(const QVariantList& items,
                                                                const QVariantList& selectedItems,
                                                                const QString& title) {
    QList<quint64> indexes;
    // The result follows the order of selectedItems: items A, B, C with C, X, A selected give {2,
    // 0}. For equal items the first place is used.
    for (const QVariant& chosen : selectedItems)
        if (const qsizetype index = items.indexOf(chosen); index >= 0)
            indexes.append(quint64(index));
    return std::make_shared<FmSelectSection>(items, indexes, title);
}

std::shared_ptr<FmSelectSection> FmSelectSection::initWithItems(const QVariantList& items, quint64 selected,
                                                                const QString& title) {
    return std::make_shared<FmSelectSection>(items, QList<quint64>{selected}, title);
}

void FmSelectSection::bindToObject(const QVariant& object) {
    if (bind().contains(QLatin1String("iterate")))
        FmDynamicDataSection::bindToObject(object);
    else
        FmSection::bindToObject(object);
}

void FmSelectSection::setItems(const QVariantList& items) {
    items_ = items;
    // The chosen indexes are left alone, so after going from five items to two an index of 4 may
    // remain; selectedItems() skips it.
    removeAllElements();
    createElements();
}

void FmSelectSection::createElements() {
    for (qsizetype i = 0; i < items_.size(); ++i)
        addElement(std::make_shared<FmSelectItemElement>(quint64(i), this));
}

void FmSelectSection::addElement(const FmElementPtr& element) {
    FmDynamicDataSection::addElement(element);
    // The base class has already added the row, so its place is the count less one: the third row
    // gets index 2. Rows of other kinds count towards the place too.
    if (auto* item = dynamic_cast<FmSelectItemElement*>(element.get())) {
        item->setSelectSection(this);
        item->setIndex(quint64(count() - 1));
    }
}

void FmSelectSection::addOption(const QVariant& item) {
    insertOption(item, items_.size());
}

void FmSelectSection::insertOption(const QVariant& item, qint64 index) {
    // Out-of-range places are clamped: with three items, -2 becomes 0 and 9 becomes 3, the end.
    const qint64 at = qBound(qint64(0), index, qint64(items_.size()));
    items_.insert(at, item);
    // The item must be in items_ by now, because the row's constructor reads its title from there.
    insertElement(std::make_shared<FmSelectItemElement>(quint64(at), this), at);
}

QVariantList FmSelectSection::selectedItems() const {
    QVariantList chosen;
    for (const quint64 index : selectedIndexes_)
        if (index < quint64(items_.size()))
            chosen.append(items_.at(qsizetype(index)));
    return chosen;
}

void FmSelectSection::fetchValueIntoObject(QVariant& object) {
    if (key().isEmpty())
        return;
    QVariantList indexes;
    // Indexes are written as they stand, in the order chosen, without the range check
    // selectedItems() makes.
    for (const quint64 index : selectedIndexes_)
        indexes.append(index);
    KeyValueCoding::setValueForKey(object, key(), indexes);
}
