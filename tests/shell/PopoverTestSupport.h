/*
 * Gives the popover tests a shared base: a plain content controller, a recorder for delegate
 * calls, and a fixture that owns the main window. A test calls openWindow first, which fixes the
 * device's size and idiom and then builds the window; rotate and pressAt need that window to be
 * open. TearDown puts the process-wide device, status bar and defaults state back, so that one
 * test's settings do not reach the next.
 */
#pragma once

#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/StatusBarState.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/popover/TrevanePopoverController.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

// A content controller: a label on a white view.
class PopupContent : public ViewController {
public:
    explicit PopupContent(const QString& text = QStringLiteral("Content"), QObject* parent = nullptr)
        : ViewController(parent), text_(text) {
        setTitle(text);
    }

protected:
    void loadView() override {
        auto* view = new QWidget;
        // A child widget fills itself with its palette's Window colour only with this flag set;
        // without it the white would not show.
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, Qt::white);
        view->setPalette(palette);
        auto* layout = new QVBoxLayout(view);
        auto* label = new QLabel(text_, view);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        setView(view);
    }

private:
    QString text_;
};

// Records what popovers and popups tell their delegate.
class PopupDelegateRecorder : public QObject,
                              public TrevanePopoverControllerDelegate,
                              public SimplePopoverControllerDelegate {
public:
    void popoverControllerDidDismissPopover(TrevanePopoverController* popover) override {
        events.append(QStringLiteral("dismissed"));
        dismissedPopover = popover;
    }
    void presentedNewPopoverController(TrevanePopoverController* newPopover,
                                       TrevanePopoverController* visible) override {
        events.append(QStringLiteral("newPopover"));
        presented = newPopover;
        visiblePopover = visible;
    }
    void closebuttonClicked(TrevanePopoverController* popover) override {
        Q_UNUSED(popover);
        events.append(QStringLiteral("close"));
    }
    void SimplePopoverControllerDidDismissPopover(SimplePopupViewController* popup) override {
        events.append(QStringLiteral("popupDismissed"));
        dismissedPopup = popup;
    }

    // The calls in the order they came, so that a test can count repeats. The pointers below hold
    // just the latest argument and stay null until a first call.
    QStringList events;
    TrevanePopoverController* dismissedPopover = nullptr;
    TrevanePopoverController* presented = nullptr;
    TrevanePopoverController* visiblePopover = nullptr;
    SimplePopupViewController* dismissedPopup = nullptr;
};

// A main window of a chosen size and idiom, with the simulated status bar hidden unless a test shows it.
class PopupWindowFixture : public ::testing::Test {
protected:
    static constexpr QSize kPad{1024, 768};
    static constexpr QSize kPhone{390, 700};

    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        StatusBarState::shared().setHidden(true);
    }
    void TearDown() override {
        // The window goes first, while the override and the hidden status bar it was opened with
        // still hold.
        window.reset();
        Device::clearOverrideForTesting();
        StatusBarState::shared().setHidden(false);
        UserDefaults::standard().resetForTesting();
    }

    void openWindow(QSize size, std::optional<Device::Idiom> idiom = std::nullopt) {
        // Set before the window is built, so that code reading the device during construction
        // already gets the chosen size.
        Device::setOverrideForTesting(QSizeF(size), idiom);
        window = std::make_unique<MainWindow>();
        window->resize(size);
        window->show();
        QCoreApplication::processEvents();
        // A failure here leaves only this function; the calling test runs on.
        ASSERT_EQ(window->rootView()->size(), size);
    }

    // Resizes the window as a rotation would, with the idiom's size following.
    void rotate(QSize size) {
        // The current idiom is read back and set again, so only the size changes, and it does so
        // before the resize is handled.
        Device::setOverrideForTesting(QSizeF(size), Device::idiom());
        window->resize(size);
        QCoreApplication::processEvents();
    }

    // A press on the window's root view at that point, delivered to whatever widget lies there.
    void pressAt(QPoint point) {
        QWidget* target = window->rootView()->childAt(point);
        // childAt gives null where no visible child covers the point; the root view itself then
        // takes the press.
        if (!target)
            target = window->rootView();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window->rootView(), point));
    }

    std::unique_ptr<MainWindow> window;
};
