#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class ViewController;

// The phone toolkit's modal presentation: a controller shown over the whole window, or as a centred
// sheet on a tablet, until it is dismissed. Like the popovers it is not a modal dialog: its view goes
// into the window's root view over everything else. The presentation owns the presented controller and
// deletes it on dismissal. Main thread only.
class ModalPresentation : public QObject {
    Q_OBJECT
public:
    enum class Style { FullScreen = 0, PageSheet = 1, FormSheet = 2 };
    // A form sheet's size on a tablet; a page sheet is as wide as a portrait tablet and as tall as the
    // window. On a phone every style covers the window.
    static constexpr int FormSheetWidth = 540;
    static constexpr int FormSheetHeight = 620;
    static constexpr int PageSheetWidth = 768;

    // Shows `presented` for `presenting`, which may present one controller at a time; false (and the
    // presented controller deleted) when there is no window or the presenting one already presents.
    static bool present(ViewController* presenting, ViewController* presented, Style style, bool animated);
    // Dismisses what the controller presented, or else the presentation the controller is shown in.
    static bool dismiss(ViewController* controller, bool animated);
    static ViewController* presentedViewController(const ViewController* presenting);
    static ViewController* presentingViewController(const ViewController* presented);

    ~ModalPresentation() override;

    ViewController* presented() const { return presented_.data(); }
    ViewController* presenting() const { return presenting_.data(); }
    Style style() const { return style_; }
    // The dimmed full-window view that holds the presented view.
    QWidget* overlay() const { return overlay_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ModalPresentation(ViewController* presenting, ViewController* presented, Style style);
    void layout();
    void close();

    QPointer<ViewController> presenting_;
    QPointer<ViewController> presented_;
    Style style_;
    QPointer<QWidget> overlay_;
    QPointer<QWidget> root_;
};
