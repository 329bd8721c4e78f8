#pragma once

#include <QObject>
#include <QPointer>

class MainWindow;

// The process's one application delegate: receives the life-cycle events and knows the main window.
class ApplicationDelegateBase : public QObject {
    Q_OBJECT
public:
    explicit ApplicationDelegateBase(QObject* parent = nullptr);
    ~ApplicationDelegateBase() override;

    // The delegate the process runs with (the one made last); null before it exists.
    static ApplicationDelegateBase* shared();

    // Life cycle. Launch returns whether the launch succeeded.
    virtual bool didFinishLaunching() { return true; }
    virtual void willEnterForeground() {}
    virtual void didBecomeActive() {}
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willTerminate() {}

    MainWindow* window() const;
    void setWindow(MainWindow* window);

    // The screen on top of the main window's navigation stack; null without a window.
    QObject* visibleScreen() const;

    // Turns the platform's application state into the life-cycle calls above.
    void applicationStateChanged(Qt::ApplicationState state);

private:
    QPointer<MainWindow> window_;
    Qt::ApplicationState state_ = Qt::ApplicationActive;
    bool inBackground_ = false;
};
