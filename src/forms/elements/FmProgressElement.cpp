/*
 * Builds a row whose cell holds a progress bar. Each new cell gets its own bar, which replaces the
 * remembered one and receives the stored progress; later calls to setProgress move that bar for as
 * long as it exists.
 */
#include "forms/elements/FmProgressElement.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/appearance/FmTableViewCell.h"
#include "platform/Dispatch.h"

#include <QEvent>
#include <QProgressBar>

namespace {

// Keeps the bar centred in the content view, 60 points narrower, at its own height.
class CentredBar : public QObject {
public:
    // The bar must already have a parent, which is watched for resizing. As the bar's child, this
    // object is deleted along with it.
    explicit CentredBar(QProgressBar* bar) : QObject(bar), bar_(bar) {
        bar->parentWidget()->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place() {
        const QWidget* content = bar_->parentWidget();
        // Content 320 wide gives a bar 260 wide starting at 30; content narrower than 60 gives a
        // width of 0, not a negative one.
        const int width = qMax(0, content->width() - 60);
        const int height = bar_->sizeHint().height();
        bar_->setGeometry((content->width() - width) / 2, (content->height() - height) / 2, width, height);
    }

    QProgressBar* bar_;
};

} // namespace

FmProgressElement::FmProgressElement() = default;

void FmProgressElement::setProgress(float progress) {
    // The value is stored unclamped from whatever thread calls; only the bar is limited to its
    // range. 0.25 shows as step 250, and 1.7 as step 1000 while progress() still answers 1.7.
    progress_ = progress;
    if (bar_ && Dispatch::isMainThread())
        bar_->setValue(qRound(qBound(0.0f, progress, 1.0f) * BarSteps));
}

TableViewCell* FmProgressElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                      FmControllerProtocol* controller) {
    Q_UNUSED(tableView);
    Q_UNUSED(controller);
    auto* cell = new FmTableViewCell(QString());
    cell->applyAppearanceForElement(*this);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto* bar = new QProgressBar(cell->contentView());
    bar->setRange(0, BarSteps);
    bar->setTextVisible(false);
    bar->setAccessibleName(LocalizedStrings::getLocalizedString(QStringLiteral("Progress")));
    new CentredBar(bar);
    bar_ = bar;
    // Must follow the assignment of bar_, through which setProgress reaches the new bar.
    setProgress(progress_);
    return cell;
}
