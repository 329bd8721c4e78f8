/*
 * Shows a strip of SQL keywords as keys and hands the text of a clicked key to its
 * SqlKeyboardProtocol parent. The view is its own data source: the collection asks it for the
 * number of items, their size and the content of each cell, all drawn from the keyword list. That
 * list must therefore be filled before the first reload. Cells are reused, so a key is built once
 * per cell and given its keyword again each time the cell is configured.
 */
#include "query/SqlKeyboardView.h"

#include "core/helpers/DeviceHelper.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/HorizontalFlowLayout.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/BButton.h"
#include "shell/keyboard/SqlKeyboardProtocol.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemeFonts.h"

namespace {

std::shared_ptr<HorizontalFlowLayout> keyLayout() {
    auto layout = std::make_shared<HorizontalFlowLayout>();
    const qreal inset = SqlKeyboardView::spacing;
    layout->setSectionInset(QMarginsF(inset, inset, inset, inset));
    layout->setMinimumInteritemSpacing(SqlKeyboardView::spacing);
    layout->setMinimumLineSpacing(SqlKeyboardView::spacing);
    return layout;
}

} // namespace

SqlKeyboardView::SqlKeyboardView(SqlKeyboardProtocol* parent, QWidget* parentWidget)
    : CollectionView(keyLayout(), parentWidget), parent_(parent) {
    setObjectName(QStringLiteral("sqlKeyboard"));
    setAccessibleName(tr("SQL keywords"));
    // The keys type into the editor that has the focus; the strip never takes it.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int width = static_cast<int>(DeviceHelper::getScreenSize().width());
    // A screen width of zero or less falls back to 320, so the strip never starts without a width.
    resize(width > 0 ? width : 320, stripHeight);
    initKeywords();
    setCellReuseIdentifier(CellIdentifier);
    setDataSource(this);
    setBackgroundBrush(Theme::current()->toolbarColor());
    reloadData();
}

SqlKeyboardView::~SqlKeyboardView() {
    // The base destructor runs after this class's part is gone; detaching now keeps it from
    // calling back into a data source that no longer exists.
    setDataSource(nullptr);
}

// The position in the list is the item number: item 0 is SELECT and item 5 is ORDER BY, a single
// key that sends both words.
void SqlKeyboardView::initKeywords() {
    keywords = {QStringLiteral("SELECT"),    QStringLiteral("*"),        QStringLiteral("FROM"),
                QStringLiteral("WHERE"),     QStringLiteral("DISTINCT"), QStringLiteral("ORDER BY"),
                QStringLiteral("GROUP BY"),  QStringLiteral("HAVING"),   QStringLiteral("OR"),
                QStringLiteral("AND"),       QStringLiteral("JOIN"),     QStringLiteral("INNER"),
                QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),    QStringLiteral("INSERT"),
                QStringLiteral("UPDATE"),    QStringLiteral("DELETE"),   QStringLiteral("CREATE"),
                QStringLiteral("ALTER"),     QStringLiteral("DROP"),     QStringLiteral("IF"),
                QStringLiteral("ELIF"),      QStringLiteral("CASE"),     QStringLiteral("WHEN"),
                QStringLiteral("THEN"),      QStringLiteral("BEGIN"),    QStringLiteral("END"),
                QStringLiteral("TABLE"),     QStringLiteral("VIEW"),     QStringLiteral("INDEX"),
                QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"), QStringLiteral("CONSTRAINT"),
                QStringLiteral("TRIGGER"),   QStringLiteral("COMMIT"),   QStringLiteral("ROLLBACK")};
}

// The label is also what gets sent, so changing a key's text changes what it types.
void SqlKeyboardView::buttonClicked(QAbstractButton* key) {
    if (key && parent_)
        parent_->clickedSql(key->text());
}

qint64 SqlKeyboardView::numberOfItems(CollectionView* view) {
    Q_UNUSED(view);
    return keywords.size();
}

QSizeF SqlKeyboardView::sizeForItem(CollectionView* view, qint64 item) {
    Q_UNUSED(view);
    Q_UNUSED(item);
    return QSizeF(keyWidth, keyHeight);
}

void SqlKeyboardView::configureCell(CollectionView* view, CollectionViewCell* cell, qint64 item) {
    Q_UNUSED(view);
    // An item outside the list leaves the cell as it was.
    if (item < 0 || item >= keywords.size())
        return;
    // A reused cell already has its key, found by tag. Building and connecting only when there is
    // none keeps one click from being sent several times. The handler reads the label at the time
    // of the click, so a cell that went from SELECT to WHERE sends WHERE.
    auto* key = viewWithTag<BButton>(cell, keyTag);
    if (!key) {
        key = new BButton(cell);
        setViewTag(key, keyTag);
        key->setGeometry(0, 0, keyWidth, keyHeight);
        key->setFocusPolicy(Qt::NoFocus);
        connect(key, &BButton::clicked, this, [this, key] { buttonClicked(key); });
        cell->setBackgroundColor(Qt::transparent);
        // A key is typed into the field that has the keyboard: a click on it must not take the keyboard
        // (a line edit would lose its selection), only Tab reaches it.
        cell->setFocusPolicy(Qt::TabFocus);
        key->show();
    }
    const QString& keyword = keywords.at(item);
    key->setText(keyword);
    key->setAccessibleName(keyword);
    // A reader announces the cell around the key as the key itself.
    cell->setAccessibleName(keyword);
    // Set on both branches, because a reused key may still carry the large bold font of the
    // asterisk, or the normal one.
    key->setFont(keyword == QLatin1String("*")
                     ? ThemeFonts::fontWithName(ThemeFonts::family() + QStringLiteral("-Bold"), 20)
                     : Theme::current()->subbuttonTitleFont());
}

QSize SqlKeyboardView::sizeHint() const {
    return QSize(width(), stripHeight);
}
