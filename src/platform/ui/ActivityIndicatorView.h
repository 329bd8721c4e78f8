#pragma once

#include <QWidget>

class QTimer;

// A small spinning wheel that tells that something is on its way: large white, white or grey.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };

    explicit ActivityIndicatorView(Style style, QWidget* parent = nullptr);

    Style style() const { return style_; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    // Takes the size the style draws at.
    void sizeToFit() { resize(sizeHint()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
    QTimer* timer_;
    int step_ = 0;
};
