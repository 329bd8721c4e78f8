#include "FormWindowFixture.h"
#include "platform/ui/ModalPresentation.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationViewController.h"

#include <QPushButton>

namespace {

using SubFormTest = FormWindowFixture;

// The option rows of an open choice list.
TableViewCell* optionCell(FenmarchController* list, int row) {
    return list->fenmarchTableView()->cellForRowAtIndexPath(IndexPath{0, row});
}

// On a phone the choice list is pushed on the form's stack; the choice pops it, the form shows the new
// value at once, and the form, only covered meanwhile, rolled nothing back.
TEST_F(SubFormTest, onAPhoneTheChoiceListIsPushedAndPoppedAfterAChoice) {
    openWindow(kPhone, Device::Idiom::Phone);
    ConnectionForm* form = openForm(QVariant(), 1);
    ASSERT_NE(form, nullptr);
    Server::Add()->setName(QStringLiteral("unsaved"));

    tap(form, "database");
    auto* list = qobject_cast<KindChoiceController*>(navigation()->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), QStringLiteral("Kind"));
    EXPECT_EQ(Server::Count(), 1);

    const QPointer<KindChoiceController> guard(list);
    QTest::mouseClick(optionCell(list, 1), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 3000);
    EXPECT_EQ(navigation()->topViewController(), form);
    EXPECT_EQ(cellOf(form, "database")->textLabel()->text(), QStringLiteral("Kind"));
    EXPECT_EQ(cellOf(form, "database")->detailTextLabel()->text(), QStringLiteral("Oracle"));
    // The row's selection fades as the form comes back.
    EXPECT_FALSE(form->fenmarchTableView()->indexPathForSelectedRow().has_value());
    EXPECT_EQ(Server::Count(), 1);

    // Leaving the form now discards the unsaved add.
    navigation()->popViewControllerAnimated(true);
    EXPECT_EQ(Server::Count(), 0);
}

// A second tap on the row while its list slides in opens nothing more, so one choice brings the form
// back.
TEST_F(SubFormTest, aDoubleTapOpensTheChoiceListOnce) {
    for (const Device::Idiom idiom : {Device::Idiom::Phone, Device::Idiom::Pad}) {
        SCOPED_TRACE(idiom == Device::Idiom::Phone ? "phone" : "pad");
        openWindow(idiom == Device::Idiom::Phone ? kPhone : kPad, idiom);
        ConnectionForm* form = openForm(QVariant(), 2);
        ASSERT_NE(form, nullptr);
        tap(form, "database");
        tap(form, "database");
        KindChoiceController* list = nullptr;
        if (idiom == Device::Idiom::Phone) {
            EXPECT_EQ(navigation()->viewControllers().size(), 3);
            list = qobject_cast<KindChoiceController*>(navigation()->topViewController());
        } else {
            EXPECT_EQ(form->findChildren<TrevanePopoverController*>().size(), 1);
            list = qobject_cast<KindChoiceController*>(form->popoverBeingPresentedParent());
        }
        ASSERT_NE(list, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(optionCell(list, 1) && optionCell(list, 1)->isVisible(), 3000);
        const QPointer<KindChoiceController> guard(list);
        QTest::mouseClick(optionCell(list, 1), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull() || !guard->view()->isVisible(), 3000);
        if (idiom == Device::Idiom::Phone)
            EXPECT_EQ(navigation()->topViewController(), form);
        else
            EXPECT_EQ(form->popoverBeingPresentedParent(), nullptr);
        EXPECT_EQ(cellOf(form, "database")->detailTextLabel()->text(), QStringLiteral("Oracle"));
    }
}

// On a tablet the list opens in a 320 x 360 popover pointing at the tapped row, inside a navigation
// stack; after the choice the popover closes and the form's table shows the value, although nothing
// but the list's own code closed it.
TEST_F(SubFormTest, onATabletTheChoiceListOpensInAPopoverAtTheRow) {
    openWindow(kPad, Device::Idiom::Pad);
    ConnectionForm* form = openForm(QVariant(), 2);
    ASSERT_NE(form, nullptr);
    tap(form, "database");

    TrevanePopoverController* popover =
        form->popoverBeingPresentedParent()
            ? qobject_cast<KindChoiceController*>(form->popoverBeingPresentedParent())
                  ->popoverBeingPresented()
            : nullptr;
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(form->popoverForChildRoot(), nullptr);
    EXPECT_EQ(popover->contentSize(), QSizeF(320, 360));
    EXPECT_EQ(popover->arrowDirection(), TrevanePopoverController::ArrowAny);
    // The anchor is the tapped row's rectangle in the form's view.
    const QRect row = cellOf(form, "database")->geometry();
    const QRect anchor = popover->fromView()->geometry();
    EXPECT_EQ(anchor.size(), row.size());
    EXPECT_EQ(popover->fromView()->mapTo(form->view(), QPoint(0, 0)),
              cellOf(form, "database")->mapTo(form->view(), QPoint(0, 0)));
    auto* stack = qobject_cast<NavigationViewController*>(popover->viewController());
    ASSERT_NE(stack, nullptr);
    auto* list = qobject_cast<KindChoiceController*>(stack->rootViewController());
    ASSERT_NE(list, nullptr);
    // The list's title shows once, in the stack's bar, not again in the popover above it.
    EXPECT_FALSE(list->title().isEmpty());
    EXPECT_TRUE(popover->title().isEmpty()) << popover->title().toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(optionCell(list, 0) && optionCell(list, 0)->isVisible(), 3000);

    const QPointer<TrevanePopoverController> guard(popover);
    QTest::mouseClick(optionCell(list, 0), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(list->popoverBeingPresented(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 3000);
    EXPECT_EQ(cellOf(form, "database")->detailTextLabel()->text(), QStringLiteral("MySQL"));
    EXPECT_EQ(form->popoverBeingPresentedParent(), nullptr);
    // The form itself still shows in the screen's popover.
    EXPECT_TRUE(form->view()->isVisible());
}

// A sub-form that does not want to know its popover is remembered by the form, which forgets it when
// the popover goes (a press outside closes it).
TEST_F(SubFormTest, aPopoverOfAPlainControllerIsKeptByTheForm) {
    openWindow(kPad, Device::Idiom::Pad);
    ConnectionForm* form = openForm(QVariant(), 2);
    ASSERT_NE(form, nullptr);
    auto* plain = new PopupOnlyController;
    form->displayViewController(plain, FmRootElement::Popover);
    TrevanePopoverController* popover = form->popoverForChildRoot();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->viewController(), plain);
    EXPECT_EQ(popover->contentSize(), QSizeF(200, 120));
    const QPointer<TrevanePopoverController> guard(popover);
    popover->dismissPopoverAnimated(true);
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 3000);
    EXPECT_EQ(form->popoverForChildRoot(), nullptr);
}

// Modal modes wrap the sub-form in a stack with a Close button that dismisses it; a sub-form that is
// the first of its stack closes itself by being dismissed.
TEST_F(SubFormTest, modalSubFormsCarryACloseButton) {
    struct Case {
        qint32 mode;
        ModalPresentation::Style style;
    };
    for (const Case& c : {Case{FmRootElement::ModalForm, ModalPresentation::Style::FormSheet},
                          Case{FmRootElement::ModalFullScreen, ModalPresentation::Style::FullScreen},
                          Case{FmRootElement::ModalPage, ModalPresentation::Style::PageSheet}}) {
        SCOPED_TRACE(c.mode);
        openWindow(kPad, Device::Idiom::Pad);
        ConnectionForm* form = openForm(QVariant(), 2);
        ASSERT_NE(form, nullptr);
        const FmRootElementPtr kinds = kindRow(c.mode);
        form->displayViewControllerForRoot(kinds);
        auto* stack =
            qobject_cast<NavigationViewController*>(ModalPresentation::presentedViewController(form));
        ASSERT_NE(stack, nullptr);
        auto* list = qobject_cast<KindChoiceController*>(stack->rootViewController());
        ASSERT_NE(list, nullptr);
        auto* close = qobject_cast<QPushButton*>(list->leftBarButtonItem());
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("Close"));
        EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_EQ(ModalPresentation::presentedViewController(form), nullptr);

        // Shown again, the list closes itself after a choice.
        form->displayViewControllerForRoot(kinds);
        stack = qobject_cast<NavigationViewController*>(ModalPresentation::presentedViewController(form));
        ASSERT_NE(stack, nullptr);
        list = qobject_cast<KindChoiceController*>(stack->rootViewController());
        QTRY_VERIFY_WITH_TIMEOUT(optionCell(list, 1) && optionCell(list, 1)->isVisible(), 3000);
        QTest::mouseClick(optionCell(list, 1), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(ModalPresentation::presentedViewController(form), nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<TestEntryElement>(kinds)->textValue, QStringLiteral("Oracle"));
    }
}

// From any thread: closing a sub-form hops to the main thread and waits for it.
TEST_F(SubFormTest, closingFromThePoolWaitsForTheMainThread) {
    openWindow(kPhone, Device::Idiom::Phone);
    ConnectionForm* form = openForm(QVariant(), 2);
    ASSERT_NE(form, nullptr);
    tap(form, "database");
    auto* list = qobject_cast<KindChoiceController*>(navigation()->topViewController());
    ASSERT_NE(list, nullptr);
    std::atomic<bool> returned = false;
    std::atomic<bool> poppedBeforeReturn = false;
    const QPointer<NavigationController> stack(navigation());
    Dispatch::dispatchBackground([&] {
        list->popToPreviousRootElement();
        poppedBeforeReturn = stack->topViewController() == form;
        returned = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(returned.load(), 3000);
    EXPECT_TRUE(poppedBeforeReturn);
}

} // namespace
