#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class BButton;
class QScrollArea;
class SqlKeyboardProtocol;

// The stand-in SQL key strip: one 80 x 30 key per common keyword, laid out in columns that scroll
// sideways, 200 points high in the toolbar colour. A tapped key reports its keyword to the parent.
class SqlKeywordStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int keyWidth = 80;
    static constexpr int keyHeight = 30;
    static constexpr int spacing = 5;
    static constexpr int stripHeight = 200;

    explicit SqlKeywordStrip(SqlKeyboardProtocol* parent, QWidget* parentWidget = nullptr);

    static QStringList keywords();
    QList<BButton*> keys() const { return keys_; }
    QSize sizeHint() const override { return QSize(320, stripHeight); }

private:
    void layoutKeys();

    SqlKeyboardProtocol* parent_;
    QScrollArea* scroll_;
    QWidget* content_;
    QList<BButton*> keys_;
};
