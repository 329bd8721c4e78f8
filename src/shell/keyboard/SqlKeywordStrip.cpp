/*
 * Builds a pad of keyword buttons: the constructor makes one key per entry of the keyword list,
 * places the keys on a content widget, then hands that widget to a scroll area that fills the
 * strip. A tap goes straight from the key to the parent's clickedSql. The parent is held by a
 * plain pointer, so it has to stay alive for as long as keys can be tapped.
 */
#include "shell/keyboard/SqlKeywordStrip.h"

#include "shell/controls/BButton.h"
#include "shell/keyboard/SqlKeyboardProtocol.h"
#include "shell/theme/Theme.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

SqlKeywordStrip::SqlKeywordStrip(SqlKeyboardProtocol* parent, QWidget* parentWidget)
    : QWidget(parentWidget), parent_(parent), scroll_(new QScrollArea(this)), content_(new QWidget) {
    setObjectName(QStringLiteral("sqlKeyboard"));
    setAccessibleName(tr("SQL keywords"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::current()->toolbarColor());
    setPalette(palette);
    resize(sizeHint());

    for (const QString& keyword : keywords()) {
        auto* key = new BButton(keyword, content_);
        key->setAccessibleName(keyword);
        // Keys never take the focus from the editor they type into.
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &BButton::clicked, this, [this, keyword] {
            if (parent_)
                parent_->clickedSql(keyword);
        });
        keys_.append(key);
    }
    // Fixes the content's size before the scroll area takes it over; the area keeps that size and
    // scrolls what does not fit.
    layoutKeys();

    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(content_);
    scroll_->viewport()->setAutoFillBackground(false);
    // setWidget turns the content's background fill on, so it is switched off only afterwards;
    // otherwise it would cover the strip's toolbar colour.
    content_->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
}

QStringList SqlKeywordStrip::keywords() {
    return {QStringLiteral("SELECT"),   QStringLiteral("FROM"),     QStringLiteral("WHERE"),
            QStringLiteral("AND"),      QStringLiteral("OR"),       QStringLiteral("NOT"),
            QStringLiteral("NULL"),     QStringLiteral("IS"),       QStringLiteral("IN"),
            QStringLiteral("LIKE"),     QStringLiteral("BETWEEN"),  QStringLiteral("AS"),
            QStringLiteral("DISTINCT"), QStringLiteral("JOIN"),     QStringLiteral("ON"),
            QStringLiteral("GROUP BY"), QStringLiteral("ORDER BY"), QStringLiteral("HAVING"),
            QStringLiteral("COUNT"),    QStringLiteral("INSERT"),   QStringLiteral("INTO"),
            QStringLiteral("VALUES"),   QStringLiteral("UPDATE"),   QStringLiteral("SET"),
            QStringLiteral("DELETE")};
}

// Keys fill a column from the top, then the next column: the strip scrolls sideways.
void SqlKeywordStrip::layoutKeys() {
    // (200 - 5) / (30 + 5) gives 5 rows; the lower bound of 1 keeps the divisions by rows valid if
    // the sizes change.
    const int rows = std::max(1, (stripHeight - spacing) / (keyHeight + spacing));
    int columns = 0;
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        // Key 7 lands in row 2 of column 1, at x = 5 + 85 = 90 and y = 5 + 2 * 35 = 75.
        const int row = static_cast<int>(i % rows);
        const int column = static_cast<int>(i / rows);
        columns = column + 1;
        keys_.at(i)->setGeometry(spacing + column * (keyWidth + spacing),
                                 spacing + row * (keyHeight + spacing), keyWidth, keyHeight);
    }
    // The 25 keywords fill 5 columns, so the content is 430 x 180, wider than the 320 of the size
    // hint.
    content_->setFixedSize(spacing + columns * (keyWidth + spacing), spacing + rows * (keyHeight + spacing));
}
