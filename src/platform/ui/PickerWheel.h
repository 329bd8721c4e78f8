#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

class QLabel;
class QPainter;
class QToolButton;

// A horizontal picker: arrows step through the items the data source gives, the middle shows the
// selected title behind a selection glass; the delegate hears of each choice.
class PickerWheel : public QWidget {
    Q_OBJECT
public:
    // How the wheel is drawn: painters for the background, the glass over the selected item and the
    // shadow over everything, and a rounded border that also clips. Empty painters draw nothing.
    struct Look {
        std::function<void(QPainter*, const QRect&)> background;
        std::function<void(QPainter*, const QRect&)> glass;
        std::function<void(QPainter*, const QRect&)> shadow;
        qreal cornerRadius = 0;
        QColor borderColor;
        qreal borderWidth = 0;
    };

    explicit PickerWheel(QWidget* parent = nullptr);

    void setLook(Look look);
    const Look& look() const { return look_; }
    // Where the selected item's title (and the glass) is.
    QRect titleRect() const;

    void setDataSource(std::function<qint64()> count, std::function<QString(qint64)> title);
    void setItemFont(const QFont& font);
    void setItemColor(const QColor& color);
    // What the arrows are heard as, for what the items are ("Previous page", "Next page"); each also
    // says the title it goes to.
    void setStepNames(const QString& previous, const QString& next);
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
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Overlay;
    void updateShown();
    void updateMask();

    std::function<qint64()> countSource_;
    std::function<QString(qint64)> titleSource_;
    qint64 count_ = 0;
    qint64 selected_ = -1;
    bool showGlass_ = false;
    QToolButton* previous_;
    QLabel* title_;
    QToolButton* next_;
    Overlay* overlay_;
    Look look_;
};
