#pragma once

#include "forms/model/FmControllerProtocol.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/ViewController.h"

#include <QMap>
#include <QPointer>
#include <QScrollArea>
#include <QSet>

class FormHarnessController;
class QVBoxLayout;

// A stand-in for the form's table: the root's visible rows as real cells stacked in a scroll area.
// A click on a cell selects its row and hands the tap to the row, as the form table does; rows listed
// in unloadedRows get no cell until the table scrolls to them.
class FormHarnessTable : public QScrollArea, public FmTableViewProtocol {
    Q_OBJECT
public:
    explicit FormHarnessTable(FormHarnessController* controller);

    void setRoot(const FmRootElementPtr& root, QSet<QPair<qint64, qint64>> unloadedRows = {});
    // Taps the row as a click would; nothing while the table takes no touches.
    void tap(const FmIndexPath& indexPath);
    TableViewCell* cell(qint64 section, qint64 row) const { return cellForRowAtIndexPath({section, row}); }

    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier) override;
    TableViewCell* cellForRowAtIndexPath(const FmIndexPath& indexPath) const override;
    bool isEditing() const override { return false; }
    bool isGroupedStyle() const override { return true; }
    double frameWidth() const override { return viewport()->width(); }
    void selectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) override;
    void deselectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) override;
    void scrollToRowAtIndexPath(const FmIndexPath& indexPath, ScrollPosition position,
                                bool animated) override;
    void setUserInteractionEnabled(bool enabled) override { interactive_ = enabled; }
    void setScrollEnabled(bool enabled) override { scrollEnabled_ = enabled; }
    void reloadData() override;

    bool takesTouches() const { return interactive_; }
    bool scrollEnabled() const { return scrollEnabled_; }
    QList<FmIndexPath> scrolledTo;
    QList<FmIndexPath> deselected;
    int reloads = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadRow(const FmIndexPath& indexPath);
    void placeCells();

    FormHarnessController* controller_;
    FmRootElementPtr root_;
    QWidget* content_;
    QVBoxLayout* rows_;
    QMap<QPair<qint64, qint64>, QPointer<TableViewCell>> cells_;
    bool interactive_ = true;
    bool scrollEnabled_ = true;
};

// A stand-in for the form controller: shows its root in a harness table, opens sub-forms and row
// controllers as further windows, and records what the rows asked for.
class FormHarnessController : public ViewController, public FmControllerProtocol {
    Q_OBJECT
public:
    explicit FormHarnessController(const FmRootElementPtr& root, FormHarnessController* parentForm = nullptr);
    ~FormHarnessController() override;

    FormHarnessTable* table() { return static_cast<FormHarnessTable*>(view()); }
    FmRootElementPtr root() const { return root_; }
    // Shows the form in a window of phone width and waits until it has the focus.
    bool showAndActivate(int width = 375, int height = 667);

    QObject* controllerObject() override { return this; }
    FmTableViewProtocol* formTableView() override { return table(); }
    void displayViewControllerForRoot(const FmRootElementPtr& root) override;
    void displayViewController(ViewController* controller, qint32 presentationMode) override;
    ViewController* controllerForRoot(const FmRootElementPtr& root) override;
    void popToPreviousRootElement() override;
    void setWillDisappearCallback(std::function<void()> callback) override {
        willDisappearCallback_ = std::move(callback);
    }

    void viewWillDisappear(bool animated) override;

    // What the rows asked for, in order; shown controllers stay alive until the harness goes.
    QList<QPointer<ViewController>> presented;
    QList<qint32> presentationModes;
    int pops = 0;
    bool closed = false;

    Q_INVOKABLE void onSave(const FmElementPtr& element) {
        actions.append({QStringLiteral("onSave:"), element});
    }
    Q_INVOKABLE void onDetail(const FmElementPtr& element) {
        actions.append({QStringLiteral("onDetail:"), element});
    }
    QList<QPair<QString, FmElementPtr>> actions;

    // The sub-form or row controller shown last, as the given type.
    template <typename T> T* lastPresented() const {
        return presented.isEmpty() ? nullptr : qobject_cast<T*>(presented.last().data());
    }

protected:
    void loadView() override;

private:
    FmRootElementPtr root_;
    QPointer<FormHarnessController> parentForm_;
    std::function<void()> willDisappearCallback_;
};
