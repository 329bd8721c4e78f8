#pragma once

#include "forms/model/FmElement.h"

#include <QPointer>

#include <QProgressBar>

// A row with a progress bar. The bar is made with the row's cell (on the main thread); setting the
// progress moves the bar shown, if any.
class FmProgressElement : public FmElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(float progress READ progress WRITE setProgress)
public:
    static constexpr int BarSteps = 1000;

    FmProgressElement();

    // Always a new cell.
    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;

    // 0 to 1.
    float progress() const { return progress_; }
    void setProgress(float progress);
    QProgressBar* bar() const { return bar_.data(); }

private:
    float progress_ = 0;
    QPointer<QProgressBar> bar_;
};
