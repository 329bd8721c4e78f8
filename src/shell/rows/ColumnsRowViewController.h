#pragma once

#include "shell/rows/RowViewContoller.h"

#include <QHash>
#include <QString>
#include <optional>

class MainCollectionViewController;
class TableDataController;

// A column grid over a bridge result table: 30-point rows under a pinned header of column titles.
class ColumnsRowViewController : public RowViewContoller {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ColumnsRowViewController(QObject* parent = nullptr);

    void initWithParent(CollectionViewController* grid) override;
    MainCollectionViewController* mainGridViewController() const;

    // The image column's image name; empty when every row brings its own; unset when there is none.
    std::optional<QString> image;
    // Column Name -> width; unset until computed.
    std::optional<QHash<QString, double>> columnWidth;

    void initColumns();
    // Widths of the visible columns of the data controller's table in the row font. Text columns
    // narrower than the view are widened so that they, the image columns and `reserved` points of
    // fixed columns (disclosure, row image) together fill viewWidth; with shrinkToFit, wider ones are
    // narrowed to it as well, down to half their width.
    static QHash<QString, double> getColumnWidths(BaseDataController* dataController, double viewWidth,
                                                  double reserved = 0, bool shrinkToFit = false);

    QSizeF getRowSize() override;
    qreal getSpacing() override { return 1; }
    void clear() override { columnWidth.reset(); }
    QColor rowbackColor(qint64 index) override;
    qint64 pageSize() override;
    bool answersCreateHeader() const override { return true; }
    void CreateHeader(QWidget* header) override;
    void createRow(QWidget* contentView, qint64 index, const QSizeF& cellSize) override;

protected:
    // Whether the columns are narrowed to the view's width rather than scrolled sideways.
    virtual bool fitsViewWidth() const { return false; }
    void chooseRowImage(BaseDataController* controller);
    std::shared_ptr<CollectionViewLayout> makeLayout() override;
    TableDataController* tableController() const;
    bool hasDisclosure() const;
    double viewWidth() const;
    // Points left free before the first column when no disclosure or row image leads the row.
    double leadInset(bool hasColumns) const;
    // Points taken by the disclosure and row image columns, or the lead inset.
    double reservedWidth(bool hasColumns) const;
    // A column's frame from its left edge and width, with edges rounded so neighbours meet exactly.
    static QRect columnFrame(double x, double width);
    // The disclosure arrow at the left of a row; x moves past it.
    void placeDisclosure(QWidget* contentView, qint64 index, double& x);
    void placeImage(QWidget* contentView, int tag, double x, const QString& name);
};
