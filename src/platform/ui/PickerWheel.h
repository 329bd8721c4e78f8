#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// A horizontal picker: arrows step through the items the data source gives, the middle shows the
// selected title behind a selection glass; the delegate hears of each choice.
class PickerWheel : public QWidget {
    Q_OBJECT
public:
    explicit PickerWheel(QWidget* parent = nullptr);

    void setDataSource(std::function<qint64()> count, std::function<QString(qint64)> title);
    void setItemFont(const QFont& font);
    void setItemColor(const QColor& color);
    void setShowGlass(bool show) { showGlass_ = show; }
    bool showGlass() const { return showGlass_; }

    void reloadData();
    qint64 numberOfItems() const { return count_; }
    qint64 selectedItem() const { return selected_; }
    QString titleForItem(qint64 item) const;
    // Shows the item without telling the delegate.
    void selectItem(qint64 item);
    // A choice by the user: shows it and tells the delegate.
    void chooseItem(qint64 item);

signals:
    void didSelectItem(qint64 item);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateShown();

    std::function<qint64()> countSource_;
    std::function<QString(qint64)> titleSource_;
    qint64 count_ = 0;
    qint64 selected_ = -1;
    bool showGlass_ = false;
    QToolButton* previous_;
    QLabel* title_;
    QToolButton* next_;
};
