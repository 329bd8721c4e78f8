// Alerts as the desktop shows them in the real application: two at once, each waiting for its own answer
// and staying over the window as it changes width; a bridge's message of a million characters shown by
// its beginning at once and copied whole.
#include "AppFixture.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AlertPresenter.h"
#include "platform/MessageBoxAlertPresenter.h"
#include "support/OpenMessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>

namespace {

// The fixture also answers a GetToken under kAuthType. This type differs, so the machine's token
// and the bridge's log-on token are two separate replies.
const QString kTokenType = QStringLiteral("Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows");
const QString kServicesType = QStringLiteral("Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows");

// A list of services that holds none: nothing can be selected in it.
QJsonObject noServices() {
    // The reply succeeds and describes its column, so the list loads as usual, but with no row for
    // Stop to act on.
    const QJsonObject table{
        {"Name", "Services"},
        {"CurrentPage", 1},
        {"TotalPages", 1},
        {"Columns",
         QJsonArray{QJsonObject{{"Name", "Name"}, {"Header", "Name"}, {"Order", 1}, {"Hide", "N"}}}},
        {"Rows", QJsonArray{}}};
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", QJsonArray{table}}};
}

// Alerts go to the fixture's recorder until a test has reached the services list. It then installs
// the desktop presenter, so the boxes it counts come from its own steps and not from the way
// there.
class AlertRoadTest : public AppFixture {
protected:
    void prepare() override {
        bridge.addReply(
            kTokenType, QStringLiteral("GetToken"),
            QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"machine-token"}}});
        saveLoopbackBridge();
        saveMachine();
    }

    void TearDown() override {
        // The recorder goes back first because desktop is destroyed before the members of
        // AppFixture. The boxes close while their parent window still exists, also when a failed
        // assertion ended the test early.
        AlertPresenter::setCurrent(&alerts);
        support::closeOpenMessageBoxes();
        AppFixture::TearDown();
    }

    // Set the GetServices handler before calling this, since the last step waits for that request
    // to arrive. Each title is awaited before the next press, so a tile is not looked for on the
    // previous screen.
    void toServices() {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Windows"))) << topTitle().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("FileServer")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("FileServer")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Services")));
        ASSERT_TRUE(waitForTitle(QStringLiteral("Services")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetServices")) >= 1; }, kWait));
    }

    // The message boxes open, oldest first.
    static QList<QMessageBox*> boxes() {
        QList<QMessageBox*> open;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                open.append(box);
        return open;
    }

    bool standsInWindow(const QMessageBox* box) const {
        const QRect area = window->frameGeometry();
        const QRect shown = box->frameGeometry();
        // Compares the left and right edges, frames included; the vertical position is not
        // checked.
        return shown.left() >= area.left() && shown.right() <= area.right();
    }

    bool standsCentredOverWindow(const QMessageBox* box) const {
        // The pixel of tolerance covers whole-number centres: a window spanning 0 to 399 has its
        // centre at 199, while a box of odd width spanning 50 to 350 has it at 200.
        return standsInWindow(box) &&
               std::abs(box->frameGeometry().center().x() - window->frameGeometry().center().x()) <= 1;
    }

    MessageBoxAlertPresenter desktop;
};

TEST_P(AlertRoadTest, twoAlertsAtOnceEachWaitForTheirAnswerOverTheWindowAsItChangesWidth) {
    bridge.setHandler(kServicesType, QStringLiteral("GetServices"),
                      [](const QJsonObject&) { return noServices(); });
    toServices();
    AlertPresenter::setCurrent(&desktop);
    // A screen reader presses Stop with no row selected.
    press(QStringLiteral("Stop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes().size() == 1; }, kWait))
        << alerts.count() << " recorded; " << topTitle().toStdString();
    // The first box has the keyboard when the second alert comes. The reader's second press is held by the
    // box, as a click would be; the second comes from the application itself, as one a reply brings would.
    boxes().first()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == boxes().first(); }, kWait));
    press(QStringLiteral("Stop"));
    EXPECT_EQ(boxes().size(), 1);
    MessageHelper::ShowMessage(LocalizedStrings::PleaseSelectRow(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes().size() == 2; }, kWait));
    // A QPointer turns null when its box is destroyed, so the waits below see the box deleted, not
    // merely hidden.
    const QPointer<QMessageBox> first(boxes().at(0));
    const QPointer<QMessageBox> second(boxes().at(1));
    for (QMessageBox* box : {first.data(), second.data()}) {
        EXPECT_EQ(box->text(), QStringLiteral("Please select a Row."));
        // Both belong to the window rather than the second to the first, so closing one does not
        // take the other with it.
        EXPECT_EQ(box->parentWidget(), window.get());
    }

    // tablet() reads the test's parameter, not the current width, so the same expression still
    // gives the new size inside the wait.
    window->resize(tablet() ? kPhone : kTablet);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return window->size() == (tablet() ? kPhone : kTablet) && standsCentredOverWindow(first) &&
                   standsCentredOverWindow(second);
        },
        kWait))
        << "window " << window->frameGeometry().left() << ".." << window->frameGeometry().right()
        << ", alert " << first->frameGeometry().left() << ".." << first->frameGeometry().right();

    QTest::keyClick(first->buttons().first(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kWait));
    // Answering the first box must leave the second open; this also guards the dereference that
    // follows.
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    QTest::keyClick(second->buttons().first(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull() && boxes().isEmpty(); }, kWait));
    // Neither press of Stop may reach the bridge, as no row was selected.
    EXPECT_EQ(requestsOf(QStringLiteral("ChangeServiceStatus")), 0);
    EXPECT_EQ(topTitle(), QStringLiteral("Services"));
}

TEST_P(AlertRoadTest, aMillionCharacterRefusalShowsItsBeginningAndCopiesWhole) {
    QString message = QStringLiteral("Access is denied: ");
    // The opening has 18 characters and each piece 17, so the loop stops after 58,823 pieces at
    // 1,000,009; the ending makes 1,000,013. The no-break spaces must survive copying, since the
    // clipboard is compared exactly.
    while (message.size() < 1'000'000)
        message += QStringLiteral("0123456789abcdef\u00A0");
    message += QStringLiteral("end.");
    bool refuse = false;
    // The flag is captured by reference: the first load succeeds, and setting it later turns the
    // reply to Refresh into the refusal.
    bridge.setHandler(kServicesType, QStringLiteral("GetServices"), [&](const QJsonObject&) {
        if (refuse)
            return QJsonObject{{"Success", false}, {"Message", message}};
        return noServices();
    });
    toServices();
    AlertPresenter::setCurrent(&desktop);
    refuse = true;
    press(QStringLiteral("Refresh"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes().size() == 1; }, kWait));
    const QPointer<QMessageBox> box(boxes().first());
    // This is the object name Qt gives the box's text label. Reading the label checks what is
    // displayed, which is cut short and ends in an ellipsis.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->text().size(), 10'000);
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(label->accessibleName().startsWith(QStringLiteral("Access is denied: 0123456789abcdef")));
    EXPECT_TRUE(standsInWindow(box)) << window->frameGeometry().left() << ".."
                                     << window->frameGeometry().right() << " box "
                                     << box->frameGeometry().left() << ".." << box->frameGeometry().right()
                                     << " y " << box->frameGeometry().top() << ".."
                                     << box->frameGeometry().bottom();

    // Cleared first, so text left from an earlier copy cannot satisfy the comparison.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), message);
    QTest::keyClick(box, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, kWait));
    EXPECT_EQ(topTitle(), QStringLiteral("Services"));
}

// With both sizes, the resizing test goes from wide to narrow and from narrow to wide.
INSTANTIATE_TEST_SUITE_P(BothIdioms, AlertRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
