#pragma once

#include "forms/model/FmTableViewProtocol.h"
#include "forms/model/FmTypes.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <memory>
#include <optional>

class FenmarchController;
class FenmarchDataSource;
class FenmarchTableDelegate;
class FmElement;

// The table of a form: it shows the visible sections and rows of the form's root, asks the rows for
// their cells and heights through its own data source and delegate, and takes its colours from the
// root's appearance. It is also the form controller's view.
class FenmarchTableView : public TableView, public FmTableViewProtocol {
    Q_OBJECT
public:
    // Grouped when the controller's root is; shows that root.
    explicit FenmarchTableView(FenmarchController* controller, QWidget* parent = nullptr);
    ~FenmarchTableView() override;

    FenmarchController* controller() const;
    FmRootElementPtr root() const { return root_; }
    // Puts the table into editing mode (rows still selectable) when a section needs it, then reloads.
    virtual void setRoot(const FmRootElementPtr& root);
    // The root's appearance first, then everything asked again.
    void reloadData() override;
    virtual void applyAppearanceForRoot(const FmRootElementPtr& root);

    // The row's place counting hidden sections and rows, or none when it is not in the form.
    std::optional<IndexPath> indexForElement(const FmElement* element) const;
    // The scroll indicators keep the same insets as the content.
    void setContentInset(const QMarginsF& insets) override;
    // The row's cell while the row shows and is on screen, else null.
    TableViewCell* cellForElement(const FmElement& element) const override;
    // Coming back from a sub-form: the selected row is drawn again with its new value, then its
    // selection fades.
    void deselectRows();
    // Redraws the rows of the elements that are not hidden.
    void reloadCellForElements(const QList<FmElementPtr>& elements);

    bool deselectRowWhenViewAppears = true;

    // What the rows ask of their table.
    using TableView::cellForRowAtIndexPath;
    using TableView::deselectRowAtIndexPath;
    using TableView::selectRowAtIndexPath;
    void selectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) override;
    void deselectRowAtIndexPath(const FmIndexPath& indexPath, bool animated) override;
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier) override;
    TableViewCell* cellForRowAtIndexPath(const FmIndexPath& indexPath) const override;
    bool isEditing() const override { return TableView::isEditing(); }
    bool isGroupedStyle() const override { return style() == Style::Grouped; }
    double frameWidth() const override { return width(); }
    void scrollToRowAtIndexPath(const FmIndexPath& indexPath, FmTableViewProtocol::ScrollPosition position,
                                bool animated) override;
    void setUserInteractionEnabled(bool enabled) override { TableView::setUserInteractionEnabled(enabled); }
    void setScrollEnabled(bool enabled) override { TableView::setScrollEnabled(enabled); }
    using TableView::scrollToRowAtIndexPath;
    using ScrollPosition = TableView::ScrollPosition;

signals:
    // The table left the screen (its window or a container hid it).
    void hidden();

protected:
    void hideEvent(QHideEvent* event) override;
    // Text rows are as tall as the width makes them: a new width asks every row's height again.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The width the rows' heights were last asked for.
    int rowsWidth_ = -1;
    QPointer<FenmarchController> controller_;
    FmRootElementPtr root_;
    std::unique_ptr<FenmarchDataSource> dataSource_;
    std::unique_ptr<FenmarchTableDelegate> delegate_;
};
