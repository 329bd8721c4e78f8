#pragma once

#include <QMainWindow>

class NavigationController;

// The application's one window; its size decides the device idiom and the page sizes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    NavigationController* navigationController() const { return navigation_; }
    // The view that overlays (popovers, popups) are inserted into: the window's first subview.
    QWidget* rootView() const;

    // The application's first window among those still open, in the order they were made; null when none.
    static MainWindow* firstWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The storyboard's initial scene becomes the root the first time the window shows.
    void showEvent(QShowEvent* event) override;

private:
    NavigationController* navigation_;
};
