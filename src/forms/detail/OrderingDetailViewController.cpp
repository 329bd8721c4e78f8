/*
 * Lets the user drag a list of entries into a new order and returns that order to the caller. The
 * entries are read from the caller's data controller when the view loads and become label rows in
 * a sorting section. On saving, the section writes its result into a map, and the form closes only
 * if the controller accepts it. This onSave replaces the base version, so the Save hooks are not
 * used here.
 */
#include "forms/detail/OrderingDetailViewController.h"

#include "core/containers/OrderedDictionary.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/elements/FmLabelElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSortingSection.h"
#include "framework/registry/Invocation.h"
#include "shell/controllers/BaseViewController.h"

namespace {
// onSave finds the section, and then its result in the fetched map, by this same key.
const QString kSortingSection = QStringLiteral("sortingSection");
} // namespace

OrderingDetailViewController::OrderingDetailViewController(QObject* parent)
    : QuickDetailViewController(parent) {}

FmRootElementPtr OrderingDetailViewController::createForm() {
    auto root = std::make_shared<FmRootElement>();
    root->setControllerName(QStringLiteral("OrderingDetailViewController"));
    return root;
}

QList<std::pair<QString, QString>> OrderingDetailViewController::orderingEntries() const {
    BaseViewController* screen = caller();
    QObject* data = screen ? screen->dataController.get() : nullptr;
    if (!data || !Invocation::implements(data, "getOrderingData()"))
        return {};
    const QVariant ordering = Invocation::invoke(data, QStringLiteral("getOrderingData"));
    QList<std::pair<QString, QString>> entries;
    // Tested before the plain map because this type is walked in its own key sequence.
    if (ordering.canConvert<OrderedDictionary>()) {
        const OrderedDictionary dictionary = ordering.value<OrderedDictionary>();
        for (const QString& key : dictionary)
            entries.append({key, dictionary.objectForKey(key).toString()});
        return entries;
    }
    // A QVariantMap is sorted by key, so entries put in as b, a are listed as a, b.
    const QVariantMap map = ordering.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append({it.key(), it.value().toString()});
    return entries;
}

void OrderingDetailViewController::createFields() {
    const FmRootElementPtr form = root();
    if (!form)
        return;
    form->setGrouped(true);
    form->setTitle(LocalizedStrings::Order());
    setTitle(form->title());

    auto sorting = std::make_shared<FmSortingSection>();
    sorting->setKey(kSortingSection);
    for (const auto& [key, text] : orderingEntries()) {
        auto row = std::make_shared<FmLabelElement>(text, QVariant());
        // The key identifies the entry when the order is handed back; the text is only for
        // display, so two entries may share a text.
        row->setKey(key);
        sorting->addElement(row);
    }
    form->addSection(sorting);

    auto actions = std::make_shared<FmSection>();
    actions->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    form->addSection(actions);
}

void OrderingDetailViewController::onSave(const FmElementPtr& element) {
    Q_UNUSED(element);
    const FmRootElementPtr form = root();
    const FmSectionPtr sorting = form ? form->sectionWithKey(kSortingSection) : nullptr;
    // The map is wrapped in a QVariant because the section fills a generic target in place.
    QVariant values = QVariantMap();
    if (sorting)
        sorting->fetchValueIntoObject(values);
    const QVariant order = values.toMap().value(kSortingSection);
    BaseViewController* screen = caller();
    QObject* data = screen ? screen->dataController.get() : nullptr;
    // The receiver may declare its parameter in one of three ways, and each is a separate
    // signature. Without a match the form stays open and nothing is sent.
    const bool answers = data && (Invocation::implements(data, "onOrderingComplete(QVariant)") ||
                                  Invocation::implements(data, "onOrderingComplete(QVariantList)") ||
                                  Invocation::implements(data, "onOrderingComplete(QStringList)"));
    if (!answers)
        return;
    if (Invocation::invoke(data, QStringLiteral("onOrderingComplete"), {order}).toBool())
        afterSave();
}

// Asks the caller for its entries on each call, so the size does not depend on the rows having
// been created. Three entries give a height of 3 * 50 + 150 = 300.
QSizeF OrderingDetailViewController::popupContentSize() const {
    return QSizeF(400, calculateHeight(orderingEntries().size()));
}
