#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"

#include <QStringList>

class QAbstractButton;
class SqlKeyboardProtocol;

// The SQL key strip that stands in for the keyboard while a query is written: 36 keyword keys of
// 80 x 30 in columns of five that scroll sideways, 200 points high in the toolbar colour. A tapped key
// reports its keyword to the parent (the keyboard accessory that made it), which inserts it.
class SqlKeyboardView : public CollectionView, public CollectionViewDataSource {
    Q_OBJECT
public:
    static inline const QString CellIdentifier = QStringLiteral("cvCell");
    static constexpr int keyWidth = 80;
    static constexpr int keyHeight = 30;
    static constexpr int spacing = 5;
    static constexpr int stripHeight = 200;
    static constexpr int keyTag = 100;

    // The parent is not owned.
    explicit SqlKeyboardView(SqlKeyboardProtocol* parent, QWidget* parentWidget = nullptr);
    ~SqlKeyboardView() override;

    // The key captions in display order.
    QStringList keywords;
    void initKeywords();
    SqlKeyboardProtocol* keyboardParent() const { return parent_; }

    // A key's tap: its title goes to the parent.
    void buttonClicked(QAbstractButton* key);

    qint64 numberOfItems(CollectionView* view) override;
    void configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) override;
    QSizeF sizeForItem(CollectionView* view, qint64 item) override;

    QSize sizeHint() const override;

private:
    SqlKeyboardProtocol* parent_;
};
