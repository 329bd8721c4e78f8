#include "platform/AlertView.h"
#include "platform/AlertPresenter.h"
#include "platform/AlertSink.h"
#include "platform/AlertViewDelegate.h"
#include "platform/MessageBoxAlertPresenter.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/ShownText.h"
#include "support/EventuallyAsserts.h"
#include "support/OpenMessageBoxes.h"
#include "support/ReviewPictures.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Answer {
    AlertView* alert = nullptr;
    int tag = -1;
    int index = -1;
    QString text;
};

class RecordingDelegate : public QObject, public AlertViewDelegate {
public:
    void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) override {
        answers.append({alertView, alertView->tag(), buttonIndex, alertView->textFieldText()});
    }
    QList<Answer> answers;
};

AlertView* confirmation(AlertViewDelegate* delegate, int tag) {
    auto* alert = new AlertView("Stop", "Stop the pool?", delegate, "Cancel", {"Ok", "Later"});
    alert->setTag(tag);
    return alert;
}

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AlertViewTest, cancelButtonComesFirstAndOthersFollowInOrder) {
    AlertView withCancel("t", "m", nullptr, "Cancel", {"Ok", "Later"});
    EXPECT_EQ(withCancel.buttonTitles(), QStringList({"Cancel", "Ok", "Later"}));
    EXPECT_EQ(withCancel.cancelButtonIndex(), 0);
    EXPECT_EQ(withCancel.addButtonWithTitle("More"), 3);

    AlertView withoutCancel("t", "m", nullptr, QString(), {"Quit", "Continue"});
    EXPECT_EQ(withoutCancel.cancelButtonIndex(), -1);
    EXPECT_EQ(withoutCancel.buttonTitleAtIndex(1), "Continue");
}

TEST(AlertViewTest, presenterRecordsWhatWasShownAndTheAnswerReachesTheDelegate) {
    RecordingAlertPresenter presenter;
    RecordingDelegate delegate;
    int completed = -1;
    AlertView* alert = confirmation(&delegate, 7);
    alert->setCompletion([&](int index) { completed = index; });
    alert->show();

    ASSERT_EQ(presenter.count(), 1);
    const auto& shown = presenter.shown().first();
    EXPECT_EQ(shown.title, "Stop");
    EXPECT_EQ(shown.message, "Stop the pool?");
    EXPECT_EQ(shown.buttons, QStringList({"Cancel", "Ok", "Later"}));
    EXPECT_EQ(shown.cancelButtonIndex, 0);
    EXPECT_EQ(shown.tag, 7);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(delegate.answers.isEmpty());

    QSignalSpy clicked(alert, &AlertView::clicked);
    ASSERT_TRUE(presenter.answer(0, 1));
    ASSERT_EQ(delegate.answers.size(), 1);
    EXPECT_EQ(delegate.answers.first().alert, alert);
    EXPECT_EQ(delegate.answers.first().tag, 7);
    EXPECT_EQ(delegate.answers.first().index, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(clicked.count(), 1);

    // Answered alerts go away by themselves and take no second answer.
    EXPECT_FALSE(presenter.answer(0, 2));
    flushDeletes();
    EXPECT_EQ(presenter.alert(0), nullptr);
    EXPECT_EQ(delegate.answers.size(), 1);
}

TEST(AlertViewTest, buttonOutsideTheAlertIsIgnored) {
    RecordingAlertPresenter presenter;
    RecordingDelegate delegate;
    confirmation(&delegate, 1)->show();
    EXPECT_FALSE(presenter.answer(0, 3));
    EXPECT_FALSE(presenter.answer(0, -1));
    presenter.alert(0)->clickButtonAtIndex(5);
    EXPECT_TRUE(delegate.answers.isEmpty());
    EXPECT_TRUE(presenter.alert(0)->isVisible());
}

TEST(AlertViewTest, delegateDestroyedBeforeTheAnswerIsNotCalled) {
    RecordingAlertPresenter presenter;
    auto* delegate = new RecordingDelegate;
    int completed = -1;
    AlertView* alert = confirmation(delegate, 3);
    alert->setCompletion([&](int index) { completed = index; });
    alert->show();
    delete delegate;
    EXPECT_EQ(alert->delegate(), nullptr);
    ASSERT_TRUE(presenter.answer(0, 0));
    EXPECT_EQ(completed, 0);
}

TEST(AlertViewTest, alertShownFromAnotherThreadIsPresentedOnTheMainThread) {
    RecordingAlertPresenter presenter;
    QThread* worker = QThread::create([] {
        auto* alert = new AlertView("Error", "from the pool", nullptr, QString(), {"OK"});
        alert->show();
    });
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    ASSERT_EVENTUALLY_EQ(presenter.count(), 1, 5000);
    ASSERT_NE(presenter.alert(0), nullptr);
    EXPECT_EQ(presenter.alert(0)->thread(), QCoreApplication::instance()->thread());
}

TEST(AlertViewTest, alertSinkGoesThroughThePresenterAndReturnsTheChosenButton) {
    RecordingAlertPresenter presenter;
    int chosen = -1;
    AlertSink::show("Crash", "Something failed", {"Quit", "Continue"}, [&](int index) { chosen = index; });
    AlertSink::show("Information", "Saved", {"OK"});

    ASSERT_EQ(presenter.count(), 2);
    EXPECT_EQ(presenter.shown().at(0).buttons, QStringList({"Quit", "Continue"}));
    EXPECT_EQ(presenter.shown().at(0).cancelButtonIndex, -1);
    EXPECT_EQ(presenter.shown().at(1).title, "Information");
    EXPECT_EQ(chosen, -1);
    ASSERT_TRUE(presenter.answer(0, 1));
    EXPECT_EQ(chosen, 1);
}

TEST(AlertViewTest, recorderPutsThePreviousSinkBack) {
    QStringList plain;
    AlertSink::Presenter before = AlertSink::setPresenter(
        [&](const QString& title, const QString&, const QStringList&) { plain.append(title); });
    { RecordingAlertPresenter presenter; }
    int chosen = -1;
    // No answering presenter: the plain one shows it and the first button is the answer, so nobody waits.
    AlertSink::show("Crash", "m", {"Quit", "Continue"}, [&](int index) { chosen = index; });
    AlertSink::setPresenter(before);
    EXPECT_EQ(plain, QStringList({"Crash"}));
    EXPECT_EQ(chosen, 0);
}

// The desktop presenter: real message boxes, opened without a nested event loop.
class MessageBoxAlertTest : public ::testing::Test {
protected:
    void TearDown() override { support::closeOpenMessageBoxes(); }

    static QList<QMessageBox*> openBoxes() {
        QList<QMessageBox*> boxes;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                boxes.append(box);
        return boxes;
    }

    static QPushButton* button(QMessageBox* box, const QString& text) {
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == text)
                return qobject_cast<QPushButton*>(candidate);
        return nullptr;
    }

    // An alert's answers, its title naming the case.
    struct AlertCase {
        const char* what;
        const char* cancel; // none when null
        QStringList others;
        AlertView::Style style;
    };

    static AlertView* showAlert(const AlertCase& c, const char* message) {
        auto* alert = new AlertView(QString::fromLatin1(c.what), message, nullptr,
                                    c.cancel ? QString::fromLatin1(c.cancel) : QString(), c.others);
        alert->setAlertViewStyle(c.style);
        alert->show();
        return alert;
    }

    // The dialog open with the title `title`, or null.
    static QDialog* dialogTitled(const char* title) {
        QDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QDialog*>(widget);
                candidate && candidate->isVisible() && candidate->windowTitle() == QLatin1String(title))
                dialog = candidate;
        return dialog;
    }
};

TEST_F(MessageBoxAlertTest, showReturnsBeforeAnyAnswerAndAClickReachesTheDelegate) {
    ASSERT_EQ(AlertPresenter::setCurrent(nullptr), nullptr);
    RecordingDelegate delegate;
    AlertView* alert = confirmation(&delegate, 9);
    QPointer<AlertView> guard(alert);
    alert->show();

    // Back here with the box open and unanswered.
    ASSERT_EQ(openBoxes().size(), 1);
    QMessageBox* box = openBoxes().first();
    EXPECT_EQ(box->windowTitle(), "Stop");
    EXPECT_EQ(box->text(), "Stop the pool?");
    EXPECT_TRUE(delegate.answers.isEmpty());

    QPushButton* later = button(box, "Later");
    ASSERT_NE(later, nullptr);
    QTest::mouseClick(later, Qt::LeftButton);
    ASSERT_EQ(delegate.answers.size(), 1);
    EXPECT_EQ(delegate.answers.first().index, 2);
    EXPECT_EQ(delegate.answers.first().tag, 9);
    ASSERT_EVENTUALLY(guard.isNull(), 5000);
    ASSERT_EVENTUALLY(openBoxes().isEmpty(), 5000);
}

TEST_F(MessageBoxAlertTest, escapeMeansTheCancelButton) {
    RecordingDelegate delegate;
    confirmation(&delegate, 2)->show();
    ASSERT_EQ(openBoxes().size(), 1);
    QTest::keyClick(openBoxes().first(), Qt::Key_Escape);
    ASSERT_EVENTUALLY_EQ(delegate.answers.size(), 1, 5000);
    EXPECT_EQ(delegate.answers.first().index, 0);
}

TEST_F(MessageBoxAlertTest, severalAlertsStackAndAnAnswerFromCodeClosesItsBox) {
    AlertView* first = confirmation(nullptr, 1);
    first->show();
    const QPointer<AlertView> second(confirmation(nullptr, 2));
    second->show();
    ASSERT_EQ(openBoxes().size(), 2);
    first->clickButtonAtIndex(1);
    ASSERT_EVENTUALLY_EQ(openBoxes().size(), 1, 5000);
    // The other box waits for its own answer, then goes with its alert.
    ASSERT_TRUE(second);
    second->clickButtonAtIndex(0);
    ASSERT_EVENTUALLY(second.isNull() && openBoxes().isEmpty(), 5000);
}

// A save error naming a 300-character file, or a bridge's message of words joined by no-break spaces,
// stays inside the window it is shown over, in a tablet's and a phone's, wrapped at the box's width; the
// whole text stays readable, selectable and spoken without break marks.
TEST_F(MessageBoxAlertTest, aLongUnbrokenMessageWrapsInsideTheWindowAndStaysWhole) {
    const QString name =
        QStringLiteral("quarterly_") + QString(286, QLatin1Char('x')) + QStringLiteral(".sql");
    const struct {
        const char* what;
        const char* picture;
        QString message;
    } cases[] = {
        {"a long file name", "alert-long-name", QStringLiteral("Could not save %1.").arg(name)},
        // No line may end at a no-break space: words joined by them are one run to wrap.
        {"words joined by no-break spaces", "alert-no-break-spaces",
         QStringLiteral("Access is denied: ") + QStringLiteral("0123456789abcdef\u00A0").repeated(30) +
             QStringLiteral("12\u202F345\u2007678").repeated(20)},
    };
    for (const auto& c : cases) {
        for (const QSize size : {QSize(1024, 768), QSize(390, 700)}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(size.width()));
            const QString& message = c.message;
            QWidget window;
            window.resize(size);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            const QPointer<AlertView> alert(new AlertView("Error", message, nullptr, QString(), {"Ok"}));
            alert->show();
            ASSERT_EQ(openBoxes().size(), 1);
            QMessageBox* box = openBoxes().first();
            QCoreApplication::processEvents();

            const QRect area = window.frameGeometry();
            const QRect shown = box->frameGeometry();
            EXPECT_GE(shown.left(), area.left()) << shown.left() << " " << area.left();
            EXPECT_LE(shown.right(), area.right()) << shown.right() << " " << area.right();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            EXPECT_LE(label->geometry().right(), box->width());
            // Wrapped at the label's width: its narrowest layout fits in it.
            EXPECT_LE(label->minimumSizeHint().width(), label->width());
            EXPECT_EQ(label->text().remove(QChar(0x200B)), message);
            EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
            EXPECT_EQ(label->accessibleDescription(), message);
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
            ASSERT_NE(spoken, nullptr);
            EXPECT_EQ(spoken->text(QAccessible::Name), message);

            // For review: the box drawn over the window, where the desktop puts it.
            QImage picture = window.grab().toImage();
            QPainter painter(&picture);
            painter.fillRect(picture.rect(), QColor(230, 230, 230));
            painter.drawPixmap(shown.topLeft() - area.topLeft(), box->grab());
            painter.end();
            EXPECT_TRUE(picture.save(reviewPicturePath(
                QStringLiteral("%1-%2.png")
                    .arg(QLatin1String(c.picture), size.width() >= 768 ? "tablet" : "phone"))));
            // Answered, the alert goes with its box.
            alert->clickButtonAtIndex(0);
            ASSERT_EVENTUALLY(alert.isNull() && openBoxes().isEmpty(), 5000);
        }
    }
}

// A window shown and active, as the application's is when an alert comes up over it.
std::unique_ptr<QWidget> activeWindow(QRect geometry) {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(geometry);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

// A screen reader pressing Edit twice opens two alerts at once: the second is no child of the first, so
// answering the first leaves the second open until it has its own answer.
TEST_F(MessageBoxAlertTest, aSecondAlertWaitsForItsOwnAnswerWhenTheFirstIsAnswered) {
    const auto window = activeWindow(QRect(100, 100, 1024, 768));
    RecordingDelegate delegate;
    const QPointer<AlertView> first(confirmation(&delegate, 1));
    first->show();
    ASSERT_EQ(openBoxes().size(), 1);
    QMessageBox* firstBox = openBoxes().first();
    // The first box has the keyboard, as it has when the second one comes.
    firstBox->activateWindow();
    ASSERT_EVENTUALLY(QApplication::activeWindow() == firstBox, 5000);
    const QPointer<AlertView> second(confirmation(&delegate, 2));
    second->show();
    ASSERT_EQ(openBoxes().size(), 2);
    QMessageBox* secondBox = openBoxes().at(0) == firstBox ? openBoxes().at(1) : openBoxes().at(0);
    const QPointer<QMessageBox> secondGuard(secondBox);
    EXPECT_EQ(secondBox->parentWidget(), window.get());

    QTest::mouseClick(button(firstBox, "Ok"), Qt::LeftButton);
    ASSERT_EVENTUALLY(first.isNull(), 5000);
    flushDeletes();
    ASSERT_TRUE(secondGuard);
    EXPECT_TRUE(secondBox->isVisible());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());

    QTest::mouseClick(button(secondBox, "Later"), Qt::LeftButton);
    ASSERT_EQ(delegate.answers.size(), 2);
    EXPECT_EQ(delegate.answers.at(0).tag, 1);
    EXPECT_EQ(delegate.answers.at(1).tag, 2);
    EXPECT_EQ(delegate.answers.at(1).index, 2);
    ASSERT_EVENTUALLY(second.isNull() && openBoxes().isEmpty(), 5000);
}

// A run's error and its question come up in one turn, and the window system leaves the keyboard on the
// window, where no key gets past them: the newer alert takes it, Escape there hands it to the other alert,
// and the last answer gives it back to the window.
TEST_F(MessageBoxAlertTest, theKeyboardGoesToTheNewestAlertOpenAndBackToTheWindow) {
    const auto window = activeWindow(QRect(100, 100, 1024, 768));
    RecordingDelegate delegate;
    confirmation(&delegate, 1)->show();
    ASSERT_EQ(openBoxes().size(), 1);
    const QPointer<QMessageBox> firstBox(openBoxes().first());
    confirmation(&delegate, 2)->show();
    ASSERT_EQ(openBoxes().size(), 2);
    const QPointer<QMessageBox> secondBox(openBoxes().at(0) == firstBox ? openBoxes().at(1)
                                                                        : openBoxes().at(0));
    window->activateWindow();

    const auto keyboardIn = [](const QWidget* box) {
        const QWidget* focus = QApplication::focusWidget();
        return box && QApplication::activeWindow() == box && focus && box->isAncestorOf(focus);
    };
    ASSERT_EVENTUALLY(keyboardIn(secondBox), 5000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EVENTUALLY_EQ(delegate.answers.size(), 1, 5000);
    EXPECT_EQ(delegate.answers.first().tag, 2);
    ASSERT_EVENTUALLY(keyboardIn(firstBox), 5000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EVENTUALLY_EQ(delegate.answers.size(), 2, 5000);
    EXPECT_EQ(delegate.answers.last().tag, 1);
    ASSERT_EVENTUALLY(openBoxes().isEmpty() && QApplication::activeWindow() == window.get(), 5000);
}

// A run's error and its question come up in one turn over the window whose Execute was pressed. They stop
// every window of the application, the older alert too, so that a window manager giving the keyboard to
// any of them has it passed on to the newest alert, never to the window behind them, where no key would
// get past them; the last answer gives it back to Execute.
TEST_F(MessageBoxAlertTest,
       alertsOpenedTogetherStopEveryOtherWindowAndTheLastAnswerGivesBackThePressedButton) {
    const struct {
        const char* name;
        AlertView::Style newest;
    } cases[] = {
        {"two questions", AlertView::Style::Default},
        {"a question, then a password", AlertView::Style::SecureTextInput},
    };
    const auto keyboardIn = [](const QWidget* window) {
        const QWidget* focus = QApplication::focusWidget();
        return window && QApplication::activeWindow() == window && focus &&
               (focus == window || window->isAncestorOf(focus));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = activeWindow(QRect(100, 100, 1024, 768));
        auto* execute = new QPushButton(QStringLiteral("Execute"), window.get());
        execute->show();
        execute->setFocus();
        ASSERT_TRUE(keyboardIn(window.get()));
        RecordingDelegate delegate;
        confirmation(&delegate, 1)->show();
        const QPointer<QWidget> older(QApplication::activeModalWidget());
        AlertView* second = confirmation(&delegate, 2);
        second->setAlertViewStyle(c.newest);
        second->show();
        const QPointer<QWidget> newest(QApplication::activeModalWidget());
        ASSERT_TRUE(older && newest && older != newest);
        for (const QWidget* alert : {older.data(), newest.data()})
            EXPECT_EQ(alert->windowModality(), Qt::ApplicationModal) << alert->metaObject()->className();

        ASSERT_EVENTUALLY(keyboardIn(newest), 5000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_EVENTUALLY_EQ(delegate.answers.size(), 1, 5000);
        EXPECT_EQ(delegate.answers.first().tag, 2);
        ASSERT_EVENTUALLY(keyboardIn(older), 5000);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_EVENTUALLY_EQ(delegate.answers.size(), 2, 5000);
        ASSERT_EVENTUALLY(keyboardIn(window.get()) && QApplication::focusWidget() == execute, 5000);
    }
}

// The window an alert stands over closes first: the alert is answered with its cancel button rather than
// going unanswered, and is freed; one without a cancel button is not answered for the user but shown
// again.
TEST_F(MessageBoxAlertTest, anAlertWhoseWindowGoesIsAnsweredWithItsCancelButtonOrShownAgain) {
    const struct {
        const char* name;
        bool secure;
        QString cancel;
    } cases[] = {
        {"buttons", false, QStringLiteral("Cancel")},
        {"secure", true, QStringLiteral("Cancel")},
        {"quit or go on", false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = activeWindow(QRect(100, 100, 600, 500));
        RecordingDelegate delegate;
        auto* alert = new AlertView("Stop", "Stop the pool?", &delegate, c.cancel, {"Ok", "Later"});
        alert->setAlertViewStyle(c.secure ? AlertView::Style::SecureTextInput : AlertView::Style::Default);
        const QPointer<AlertView> guard(alert);
        alert->show();
        window.reset();
        if (c.cancel.isNull()) {
            ASSERT_EVENTUALLY_EQ(openBoxes().size(), 1, 5000);
            EXPECT_TRUE(delegate.answers.isEmpty());
            ASSERT_TRUE(guard);
            QTest::mouseClick(button(openBoxes().first(), "Later"), Qt::LeftButton);
        }
        ASSERT_EVENTUALLY_EQ(delegate.answers.size(), 1, 5000);
        EXPECT_EQ(delegate.answers.first().index, c.cancel.isNull() ? 1 : 0);
        ASSERT_EVENTUALLY(guard.isNull(), 5000);
    }
}

// An alert open while the window narrows from a tablet's width to a phone's, or moves, stays over it.
TEST_F(MessageBoxAlertTest, anAlertStaysCentredOverItsWindowAsTheWindowChanges) {
    const auto window = activeWindow(QRect(100, 100, 1024, 768));
    const QPointer<AlertView> alert(
        new AlertView("Error", "The build could not be queued on this agent.", nullptr, QString(), {"OK"}));
    alert->show();
    ASSERT_EQ(openBoxes().size(), 1);
    QMessageBox* box = openBoxes().first();
    const auto centredOver = [&](const QRect& area) {
        const QRect shown = box->frameGeometry();
        return shown.left() >= area.left() && shown.right() <= area.right() &&
               std::abs(shown.center().x() - area.center().x()) <= 1 &&
               std::abs(shown.center().y() - area.center().y()) <= 1;
    };
    const QRect steps[] = {QRect(100, 100, 390, 700), QRect(400, 50, 390, 700), QRect(20, 30, 1024, 768)};
    for (const QRect& step : steps) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4")
                         .arg(step.x())
                         .arg(step.y())
                         .arg(step.width())
                         .arg(step.height())
                         .toStdString());
        window->setGeometry(step);
        ASSERT_EVENTUALLY(window->geometry() == step && centredOver(window->frameGeometry()), 5000);
    }
    alert->clickButtonAtIndex(0);
    ASSERT_EVENTUALLY(alert.isNull() && openBoxes().isEmpty(), 5000);
}

// A bridge's message of any length: the box lays out and speaks its beginning, as a grid's cell does, and
// a copy of the box carries the whole message exactly (a zero-width space of its own included).
TEST_F(MessageBoxAlertTest, aLongMessageShowsItsBeginningAndACopyCarriesItWhole) {
    QString huge;
    for (int i = 0; huge.size() < 60000; ++i)
        huge += QStringLiteral("line %1 of the build output\u00A0\u200Bwith_a_long_unbroken_run_of_text\r\n")
                    .arg(i);
    huge += QStringLiteral("the end");
    const QString runs = QStringLiteral("see ") + QString(300, QLatin1Char('x')) + QStringLiteral("\u200B!");
    const struct {
        const char* name;
        QString message;
        QString beginning;
    } cases[] = {
        {"short, with long runs", runs, runs},
        {"long", huge, huge.first(ShownText::CellUnits) + QChar(0x2026)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointer<AlertView> alert(new AlertView("Build", c.message, nullptr, QString(), {"OK"}));
        alert->show();
        ASSERT_EQ(openBoxes().size(), 1);
        QMessageBox* box = openBoxes().first();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // The marks the box adds break the runs; what is left is the beginning as it stands.
        QString shown = label->text();
        EXPECT_LE(shown.size(), 2 * (ShownText::CellUnits + 1));
        EXPECT_EQ(shown.remove(QChar(0x200B)), QString(c.beginning).remove(QChar(0x200B)));
        EXPECT_EQ(label->accessibleName(), c.beginning);

        QGuiApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.message);
        alert->clickButtonAtIndex(0);
        ASSERT_EVENTUALLY(alert.isNull() && openBoxes().isEmpty(), 5000);
    }
}

// A long message shows as much of its beginning as leaves the box, its buttons with it, inside the window
// it stands over, a tablet's or a phone's. A copy carries it whole.
TEST_F(MessageBoxAlertTest, aLongMessageShowsNoMoreOfItsBeginningThanTheWindowHolds) {
    QString words;
    while (words.size() < 20000)
        words += QStringLiteral("Access is denied to the share ");
    QString joined = QStringLiteral("Access is denied: ");
    while (joined.size() < 20000)
        joined += QStringLiteral("0123456789abcdef\u00A0");
    const struct {
        const char* what;
        QString message;
    } cases[] = {{"words", words}, {"words joined by no-break spaces", joined}};
    for (const auto& c : cases) {
        qsizetype shownBefore = ShownText::CellUnits + 1;
        for (const QRect geometry : {QRect(40, 30, 1024, 768), QRect(40, 30, 390, 700)}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(geometry.width()));
            const auto window = activeWindow(geometry);
            const QPointer<AlertView> alert(new AlertView("Build", c.message, nullptr, QString(), {"OK"}));
            alert->show();
            ASSERT_EQ(openBoxes().size(), 1);
            QMessageBox* box = openBoxes().first();
            // A window manager places the box once it is on screen, and its frame only then.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
            const bool inside =
                QTest::qWaitFor([&] { return window->frameGeometry().contains(box->frameGeometry()); }, 3000);
            const QRect area = window->frameGeometry();
            const QRect shown = box->frameGeometry();
            EXPECT_TRUE(inside) << shown.top() << ".." << shown.bottom() << " in " << area.top() << ".."
                                << area.bottom();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            const QString beginning = label->accessibleName();
            ASSERT_TRUE(beginning.endsWith(QChar(0x2026)));
            EXPECT_TRUE(c.message.startsWith(beginning.chopped(1)));
            EXPECT_EQ(QString(label->text()).remove(QChar(0x200B)), beginning);
            // Less of it where the window is narrower.
            EXPECT_LT(beginning.size(), shownBefore);
            shownBefore = beginning.size();

            QGuiApplication::clipboard()->clear();
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.message);
            alert->clickButtonAtIndex(0);
            ASSERT_EVENTUALLY(alert.isNull() && openBoxes().isEmpty(), 5000);
        }
    }
}

// Part of a message selected in the box copies as exactly those characters of the message, by the keys or
// the box's menu: no break marks the box added, each line end as it came rather than the paragraph mark the
// box holds it as, a NUL as a NUL, and nothing of the "…" after a long message's beginning.
TEST_F(MessageBoxAlertTest, aSelectionInTheBoxCopiesExactlyThoseCharactersOfTheMessage) {
    const QString run = QString(45, QLatin1Char('r'));
    const QString lines = QStringLiteral("one\r\ntwo\rthree\nfour\u2028five\u2029six ") + run + QChar(0) +
                          QStringLiteral("z \u00A0e\u0301 \U0001F600 end");
    QString words;
    while (words.size() < 2 * ShownText::CellUnits)
        words += QStringLiteral("word ");
    const struct {
        const char* name;
        QString message;
        QString from; // the selection begins where this first stands in the box's text ...
        QString to;   // ... and ends after the first of this there after it; empty: the box's text's end
        QString copied;
    } cases[] = {
        {"across line ends", lines, "two", "five", QStringLiteral("two\rthree\nfour\u2028five")},
        {"over a CRLF", lines, "ne", "tw", QStringLiteral("ne\r\ntw")},
        {"across marks, a NUL and a pair", lines, "six", "\U0001F600",
         QStringLiteral("six ") + run + QChar(0) + QStringLiteral("z \u00A0e\u0301 \U0001F600")},
        {"to the end of a cut message", words, QString(), QString(), words.mid(ShownText::CellUnits - 6, 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointer<AlertView> alert(new AlertView("Build", c.message, nullptr, QString(), {"OK"}));
        alert->show();
        ASSERT_EQ(openBoxes().size(), 1);
        QMessageBox* box = openBoxes().first();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // Positions as the box counts them: in a document of its text, as Qt makes one of plain text.
        QTextDocument document;
        document.setPlainText(label->text());
        const int length = document.characterCount() - 1;
        int start = length - 7;
        int end = length;
        if (!c.from.isEmpty()) {
            const QTextCursor first = document.find(c.from);
            ASSERT_FALSE(first.isNull());
            start = first.selectionStart();
            const QTextCursor last = document.find(c.to, start);
            ASSERT_FALSE(last.isNull());
            end = last.selectionEnd();
        }
        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(byMenu ? "menu" : "keys");
            label->setSelection(start, end - start);
            ASSERT_TRUE(label->hasSelectedText());
            QGuiApplication::clipboard()->clear();
            if (byMenu) {
                QAction* copy = nullptr;
                for (QAction* action : label->actions())
                    if (action->text() == QStringLiteral("Copy"))
                        copy = action;
                ASSERT_NE(copy, nullptr);
                copy->trigger();
            } else {
                QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            }
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied);
        }
        alert->clickButtonAtIndex(0);
        ASSERT_EVENTUALLY(alert.isNull() && openBoxes().isEmpty(), 5000);
    }
}

// Short words are left as they are; only runs too long to wrap get break marks, never inside a character.
TEST(MessageBoxAlertTextTest, onlyRunsTooLongToWrapGetBreakMarks) {
    EXPECT_EQ(MessageBoxAlertPresenter::breakableText("Could not save C:/a/b.sql."),
              "Could not save C:/a/b.sql.");
    const QString longRun = QString(40, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "b";
    const QString shown = MessageBoxAlertPresenter::breakableText("see " + longRun);
    EXPECT_NE(shown, "see " + longRun);
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)), "see " + longRun);
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        if (shown.at(i) == QChar(0x200B)) {
            EXPECT_FALSE(shown.at(i + 1).isLowSurrogate()) << i;
        }
    }
}

TEST_F(MessageBoxAlertTest, aSecureAlertHidesWhatIsTypedAndHandsItOverOnlyWithOk) {
    struct Case {
        const char* what;
        bool accept;
        int index;
        const char* text;
    };
    for (const Case& c : {Case{"ok", true, 1, "pa ss"}, Case{"escape", false, 0, ""}}) {
        SCOPED_TRACE(c.what);
        RecordingDelegate delegate;
        auto* alert = new AlertView("New Password\n", "\n", &delegate, "Cancel", {"Ok"});
        alert->setAlertViewStyle(AlertView::Style::SecureTextInput);
        alert->show();

        QInputDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<QInputDialog*>(widget); candidate && candidate->isVisible())
                dialog = candidate;
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(delegate.answers.isEmpty());
        EXPECT_EQ(dialog->labelText(), "New Password");
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(field->accessibleName().isEmpty());
        QTest::keyClicks(field, "pa ss");

        if (c.accept) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(ok->text(), "Ok");
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
        ASSERT_EVENTUALLY_EQ(delegate.answers.size(), 1, 5000);
        EXPECT_EQ(delegate.answers.first().index, c.index);
        EXPECT_EQ(delegate.answers.first().text, c.text);
    }
}

// Every answer of an alert (and a password question's field) is reached by Tab in the order they stand
// on the box, round from the last to the first, and by Shift+Tab the other way: the cancel button too,
// wherever the box lays it out.
TEST_F(MessageBoxAlertTest, tabAndShiftTabGoRoundEveryAnswerInTheOrderTheyStand) {
    const AlertCase cases[] = {
        {"a cancel button and two others",
         "Keep Writing",
         {"Save Draft", "Discard"},
         AlertView::Style::Default},
        {"a confirmation", "Cancel", {"Ok"}, AlertView::Style::Default},
        {"a cancel button and three others", "Cancel", {"Ok", "Later", "Never"}, AlertView::Style::Default},
        {"two answers, neither a cancel button", nullptr, {"Quit", "Go On"}, AlertView::Style::Default},
        {"a single answer", nullptr, {"Ok"}, AlertView::Style::Default},
        {"a password question", "Cancel", {"Ok"}, AlertView::Style::SecureTextInput},
    };
    for (const AlertCase& c : cases) {
        SCOPED_TRACE(c.what);
        AlertView* alert = showAlert(c, "What you wrote has not been sent.");
        const QPointer<AlertView> guard(alert);
        QDialog* dialog = dialogTitled(c.what);
        ASSERT_NE(dialog, nullptr);
        const QPointer<QDialog> open(dialog);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));

        // What takes the keyboard on the box, as it stands: line by line, each left to right.
        QList<QWidget*> standing;
        for (QWidget* widget : dialog->findChildren<QWidget*>())
            if (widget->isVisible() &&
                (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)))
                standing.append(widget);
        const auto place = [dialog](const QWidget* widget) {
            const QPoint at = widget->mapTo(dialog, QPoint(0, 0));
            return std::pair(at.y(), at.x());
        };
        std::sort(standing.begin(), standing.end(),
                  [&](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
        const auto named = [](const QList<QWidget*>& widgets) {
            QStringList names;
            for (const QWidget* widget : widgets) {
                const auto* button = qobject_cast<const QAbstractButton*>(widget);
                names.append(button ? button->text() : QStringLiteral("the field"));
            }
            return names.join(", ").toStdString();
        };
        const qsizetype fields = c.style == AlertView::Style::SecureTextInput ? 1 : 0;
        ASSERT_EQ(standing.size(), c.others.size() + (c.cancel ? 1 : 0) + fields) << named(standing);

        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
            standing.first()->setFocus(Qt::OtherFocusReason);
            QList<QWidget*> walked;
            for (qsizetype i = 0; i < standing.size(); ++i) {
                walked.append(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                                backwards ? Qt::ShiftModifier : Qt::NoModifier);
            }
            QList<QWidget*> expected = standing;
            if (backwards)
                std::reverse(expected.begin() + 1, expected.end());
            EXPECT_EQ(walked, expected) << "walked " << named(walked) << "; standing " << named(standing);
            EXPECT_EQ(QApplication::focusWidget(), standing.first()) << "round again";
        }
        QTest::mouseClick(standing.last(), Qt::LeftButton);
        ASSERT_EVENTUALLY(guard.isNull(), 5000);
        flushDeletes();
        ASSERT_TRUE(open.isNull());
    }
}

// A reader asking what has the keyboard in an alert meets the one control that has it, whichever of the
// alert's buttons (or its field) that is: the row that holds the buttons lends the keyboard to one of them
// and is an unnamed panel to a reader, which must not say it has the keyboard too.
TEST_F(MessageBoxAlertTest, onlyTheControlWithTheKeyboardSaysItHasItToAReader) {
    const AlertCase cases[] = {
        {"a single answer", nullptr, {"Ok"}, AlertView::Style::Default},
        {"a confirmation", "Cancel", {"Ok"}, AlertView::Style::Default},
        {"two answers, neither a cancel button", nullptr, {"Quit", "Go On"}, AlertView::Style::Default},
        {"a password question", "Cancel", {"Ok"}, AlertView::Style::SecureTextInput},
    };
    const std::function<void(QAccessibleInterface*, QList<QAccessibleInterface*>&)> collectFocused =
        [&collectFocused](QAccessibleInterface* element, QList<QAccessibleInterface*>& focused) {
            if (element->state().focused)
                focused.append(element);
            for (int i = 0; i < element->childCount(); ++i)
                if (QAccessibleInterface* child = element->child(i))
                    collectFocused(child, focused);
        };
    for (const AlertCase& c : cases) {
        SCOPED_TRACE(c.what);
        AlertView* alert = showAlert(c, "The pool is stopped.");
        const QPointer<AlertView> guard(alert);
        QDialog* dialog = dialogTitled(c.what);
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(dialog);
        ASSERT_NE(tree, nullptr);

        QList<QWidget*> controls;
        for (QWidget* widget : dialog->findChildren<QWidget*>())
            if (widget->isVisible() &&
                (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)))
                controls.append(widget);
        ASSERT_EQ(controls.size(), c.others.size() + (c.cancel ? 1 : 0) +
                                       (c.style == AlertView::Style::SecureTextInput ? 1 : 0));
        // As the alert opened, and with each of its controls given the keyboard.
        controls.prepend(QApplication::focusWidget());
        for (QWidget* control : controls) {
            control->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), control);
            QList<QAccessibleInterface*> focused;
            collectFocused(tree, focused);
            ASSERT_EQ(focused.size(), 1) << "has the keyboard: " << [&focused] {
                QStringList said;
                for (QAccessibleInterface* element : focused)
                    said << QString::fromLatin1(element->object()->metaObject()->className()) + " \"" +
                                element->text(QAccessible::Name) + "\"";
                return said.join(", ").toStdString();
            }();
            EXPECT_EQ(focused.first()->object(), control);
            EXPECT_FALSE(focused.first()->text(QAccessible::Name).isEmpty());
        }
        alert->clickButtonAtIndex(0);
        ASSERT_EVENTUALLY(guard.isNull(), 5000);
        flushDeletes();
    }
}

TEST(AlertViewTest, theRecorderTypesIntoASecureAlertBeforeAnswering) {
    RecordingAlertPresenter presenter;
    RecordingDelegate delegate;
    auto* alert = new AlertView("Retype", "", &delegate, "Cancel", {"Ok"});
    alert->setAlertViewStyle(AlertView::Style::SecureTextInput);
    alert->show();
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.shown()[0].style, AlertView::Style::SecureTextInput);
    ASSERT_TRUE(presenter.answer(0, 1, "typed"));
    ASSERT_EQ(delegate.answers.size(), 1);
    EXPECT_EQ(delegate.answers.first().text, "typed");
    EXPECT_FALSE(presenter.answer(0, 1, "again"));
}

} // namespace
