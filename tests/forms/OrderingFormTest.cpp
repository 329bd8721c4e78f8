/*
 * Checks the form in which a list's entries are put into a new order. One test opens it with no
 * list behind it and expects an empty section; the other sets an OrderingList as the host's data
 * controller first, because the entries are asked for while the form opens. A save hands the keys
 * back to the list, and the list's answer decides whether the popup closes.
 */
#include "FormWindowFixture.h"
#include "core/containers/OrderedDictionary.h"
#include "forms/detail/OrderingDetailViewController.h"
#include "forms/model/FmSortingSection.h"

namespace {

// A list that offers entries to reorder and takes the new order.
class OrderingList : public BaseDataController {
    Q_OBJECT
public:
    // The captions go in unsorted, so a form that sorted them itself would fail the check on the
    // row captions.
    Q_INVOKABLE QVariant getOrderingData() {
        OrderedDictionary entries;
        entries.setObject(QStringLiteral("Beta"), QStringLiteral("b"));
        entries.setObject(QStringLiteral("Alpha"), QStringLiteral("a"));
        entries.setObject(QStringLiteral("Gamma"), QStringLiteral("g"));
        return QVariant::fromValue(entries);
    }
    // Records each order, even a refused one. The answer starts as false, so a first save has to
    // leave the form open.
    Q_INVOKABLE bool onOrderingComplete(const QVariant& order) {
        orders.append(order.toStringList());
        return accept;
    }
    QList<QStringList> orders;
    bool accept = false;
};

using OrderingFormTest = FormWindowFixture;

TEST_F(OrderingFormTest, orderButtonOpensAnEmptyReorderFormFourHundredWide) {
    openWindow(kPad, Device::Idiom::Pad);
    auto* form = openForm<OrderingDetailViewController>(QVariant(QVariantMap()), 38);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), "Order");
    EXPECT_TRUE(form->root()->grouped());
    ASSERT_EQ(form->root()->sections().size(), 2);
    const auto sorting = std::dynamic_pointer_cast<FmSortingSection>(form->root()->sections().first());
    ASSERT_NE(sorting, nullptr);
    EXPECT_EQ(sorting->key(), "sortingSection");
    EXPECT_TRUE(sorting->elements().isEmpty());
    EXPECT_EQ(form->root()->sections().last()->elements().first()->controllerAction(), "onSave:");
    ASSERT_NE(host->popupController, nullptr);
    EXPECT_EQ(host->popupController->contentSize(), QSizeF(400, 150));
    // Nobody takes the order: saving leaves the form open.
    form->onSave(nullptr);
    EXPECT_EQ(host->popupController->viewController(), form);
}

TEST_F(OrderingFormTest, newOrderGoesToTheListWhichDecidesWhetherTheFormCloses) {
    openWindow(kPad, Device::Idiom::Pad);
    auto list = std::make_shared<OrderingList>();
    host->dataController = list;
    auto* form = openForm<OrderingDetailViewController>(QVariant(QVariantMap()), 38);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(host->popupController->contentSize(),
              QSizeF(400, OrderingDetailViewController::calculateHeight(3)));
    const auto sorting =
        std::dynamic_pointer_cast<FmSortingSection>(form->root()->sectionWithKey("sortingSection"));
    ASSERT_NE(sorting, nullptr);
    QStringList captions;
    for (const FmElementPtr& row : sorting->elements())
        captions.append(row->caption());
    EXPECT_EQ(captions, (QStringList{"Beta", "Alpha", "Gamma"}));

    // Beta, Alpha, Gamma becomes Alpha, Beta, Gamma; the list must receive the keys a, b, g, not
    // the captions.
    sorting->moveElementFromRow(1, 0);
    form->onSave(nullptr);
    ASSERT_EQ(list->orders.size(), 1);
    EXPECT_EQ(list->orders.first(), (QStringList{"a", "b", "g"}));
    EXPECT_EQ(host->popupController->viewController(), form);

    // The same order is now accepted. The popup may go away only after events have run, hence the
    // polling.
    list->accept = true;
    form->onSave(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(host->popupController.isNull(), 5000);
}

} // namespace

#include "OrderingFormTest.moc"
