#include "platform/text/JoinedRowsLayout.h"

#include "platform/text/ExactPlainText.h"
#include "platform/text/RowTabStops.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The characters whose pairs the estimates kern: printable ASCII.
constexpr char16_t kKernedFrom = 0x20;
constexpr char16_t kKernedTo = 0x7F;
constexpr int kKerned = kKernedTo - kKernedFrom;

bool kerned(char16_t unit) {
    return unit >= kKernedFrom && unit < kKernedTo;
}

// The toolkit's longest run of text shaped as one.
constexpr qsizetype kShapedRun = 4096;
// The characters either side of a seam laid out with a piece measured exactly.
constexpr qsizetype kPastTheSeam = 4;
// The most pieces measured exactly for one Up or Down (some 262,000 characters of default pieces, a
// fraction of a second): past it the estimated widths stand, so that a key never freezes the screen.
constexpr int kExactBudget = 256;

// The characters since the toolkit's shaped run started, after a piece holding `text` that began `since`
// characters into one: a tab ends a run.
qsizetype shapedRunAfter(const QString& text, qsizetype since) {
    const qsizetype lastTab = text.lastIndexOf(u'\t');
    return lastTab >= 0 ? text.size() - lastTab - 1 : since + text.size();
}

} // namespace

void JoinedRowsLayout::Reach::take(const Reach& other) {
    ascent = std::max(ascent, other.ascent);
    descent = std::max(descent, other.descent);
    leading = std::max(leading, other.leading);
}

qreal JoinedRowsLayout::Reach::height() const {
    // As the toolkit counts a row with its leading: out to a whole pixel.
    return std::ceil(ascent + descent + std::max<qreal>(leading, 0));
}

JoinedRowsLayout::Reach JoinedRowsLayout::Reach::of(const QTextLine& row) {
    return {row.ascent(), row.descent(), row.leading()};
}

JoinedRowsLayout::JoinedRowsLayout(QTextDocument* document, QPlainTextEdit* editor)
    : QPlainTextDocumentLayout(document), editor_(editor), blocks_(document->blockCount()) {
    // Laid out anew as a whole (a new width or font): every piece counts a line until counted again.
    connect(this, &QAbstractTextDocumentLayout::update, this, [this] {
        if (!changing_)
            recount();
    });
}

void JoinedRowsLayout::follow(const ExactPlainText* exact) {
    exact_ = exact;
    // Heard after the pieces have taken the change in.
    connect(document(), &QTextDocument::contentsChange, this, &JoinedRowsLayout::seamsMoved);
    // Pieces coming into view are laid out before they are painted, those left of it moving the view.
    if (editor_)
        connect(editor_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                &JoinedRowsLayout::prepareView);
    ++placed_;
    recount();
}

bool JoinedRowsLayout::joins() const {
    return exact_ && editor_ && exact_->seamCount() > 0 &&
           (editor_->lineWrapMode() == QPlainTextEdit::NoWrap ||
            editor_->wordWrapMode() == QTextOption::NoWrap);
}

bool JoinedRowsLayout::goesOn(int block) const {
    return exact_->continuesLine(block);
}

std::pair<QTextBlock, int> JoinedRowsLayout::headOf(QTextBlock block, int number) const {
    while (goesOn(number - 1) && block.previous().isValid()) {
        block = block.previous();
        --number;
    }
    return {block, number};
}

int JoinedRowsLayout::numberOf(const QTextBlock& block) const {
    // Counted from the document's start, which the toolkit's walks along a row of thousands of pieces
    // would do at every step: kept by the block's own index until the text changes.
    const int index = block.fragmentIndex();
    if (index < 0)
        return block.blockNumber();
    if (index >= int(numbers_.size()))
        numbers_.resize(index + 1);
    auto& [counted, number] = numbers_[index];
    if (counted != numbered_) {
        counted = numbered_;
        number = block.blockNumber();
    }
    return number;
}

const JoinedRowsLayout::Piece& JoinedRowsLayout::placed(const QTextBlock& block, int number) const {
    if (number >= int(pieces_.size()) || pieces_[number].placed != placed_)
        placeRow(block, number);
    return pieces_[number];
}

void JoinedRowsLayout::placeRow(const QTextBlock& block, int number) const {
    const auto [head, first] = headOf(block, number);
    const int count = document()->blockCount();
    if (int(pieces_.size()) < count)
        pieces_.resize(count);
    const qreal margin = document()->documentMargin();
    if (!fontKnown_)
        learnFont();
    qreal x = margin;
    bool joined = true;
    Reach reach;
    int last = first;
    for (QTextBlock piece = head;;) {
        Piece& each = pieces_[last];
        if (!each.known) {
            // A piece laid out already is as wide as its row; any other as its text is estimated.
            const QString text = piece.text();
            const QTextLayout* layout = piece.layout();
            each.separator = text.contains(QChar::LineSeparator);
            each.exact = false;
            each.measured = layout && layout->lineCount() == 1;
            if (each.measured)
                measureRow(layout->lineAt(0), text, each);
            else
                estimate(text, each);
            each.known = true;
        }
        each.x = x;
        each.width = widthAt(each, x - margin);
        x += each.width;
        joined = joined && !each.separator;
        reach.take(each.reach);
        const QTextBlock next = piece.next();
        if (!goesOn(last) || !next.isValid() || last + 1 >= count)
            break;
        piece = next;
        ++last;
    }
    // The row held whole is as high as its highest characters, less a leading below none, as the toolkit
    // counts a block.
    const qreal height = reach.height() + (reach.leading < 0 ? std::ceil(reach.leading) : 0);
    if (pieces_[last].rowHeight != height && pieces_[last].rowHeight > 0)
        sizeChangedLater();
    for (int each = first; each <= last; ++each) {
        pieces_[each].joined = joined;
        pieces_[each].placed = placed_;
        pieces_[each].rowHeight = height;
        pieces_[each].row = reach;
    }
    // The widest row sets how far the view scrolls: estimated where it is not laid out.
    const qreal right = x + margin;
    if (joined && (right > widest_ || first == widestRow_)) {
        widestRow_ = first;
        if (right != widest_) {
            widest_ = right;
            sizeChangedLater();
        }
    }
}

void JoinedRowsLayout::learnFont() const {
    const QFontMetricsF metrics(document()->defaultFont(), paintDevice());
    for (int code = 0; code < int(latin_.size()); ++code) {
        latin_[code] = metrics.horizontalAdvance(QChar(code));
        latinLacked_[code] = code != u'\t' && !metrics.inFontUcs4(char32_t(code));
    }
    others_.clear();
    kerns_.assign(size_t(kKerned) * kKerned, std::numeric_limits<qreal>::quiet_NaN());
    reaches_.clear();
    QTextLayout alone(QStringLiteral(" "), document()->defaultFont(), paintDevice());
    alone.beginLayout();
    const QTextLine row = alone.createLine();
    alone.endLayout();
    fontReach_ = Reach::of(row);
    tab_ = tabDistance(document()->defaultTextOption());
    fontKnown_ = true;
}

qreal JoinedRowsLayout::advanceOf(char32_t character) const {
    const auto known = others_.constFind(character);
    if (known != others_.cend())
        return *known;
    // A mark goes on its base; any other character as wide as the font draws it alone.
    const qreal advance = QChar::isMark(character) ? 0
                                                   : QFontMetricsF(document()->defaultFont(), paintDevice())
                                                         .horizontalAdvance(QString::fromUcs4(&character, 1));
    others_.insert(character, advance);
    return advance;
}

qreal JoinedRowsLayout::kernOf(char16_t before, char16_t after) const {
    qreal& kern = kerns_[size_t(before - kKernedFrom) * kKerned + (after - kKernedFrom)];
    if (std::isnan(kern)) {
        const QChar pair[] = {QChar(before), QChar(after)};
        kern = QFontMetricsF(document()->defaultFont(), paintDevice()).horizontalAdvance(QString(pair, 2)) -
               latin_[before] - latin_[after];
    }
    return kern;
}

JoinedRowsLayout::Reach JoinedRowsLayout::reachOf(char32_t character) const {
    const auto known = reaches_.constFind(character);
    if (known != reaches_.cend())
        return *known;
    const QFont font = document()->defaultFont();
    Reach reach = fontReach_;
    if (!QFontMetricsF(font, paintDevice()).inFontUcs4(character)) {
        QTextLayout alone(QString::fromUcs4(&character, 1), font, paintDevice());
        alone.beginLayout();
        const QTextLine row = alone.createLine();
        alone.endLayout();
        reach = Reach::of(row);
    }
    reaches_.insert(character, reach);
    return reach;
}

void JoinedRowsLayout::estimate(const QString& text, Piece& piece) const {
    if (!fontKnown_)
        learnFont();
    qreal x = 0;
    qreal head = 0;
    bool tabbed = false;
    Reach reach = fontReach_;
    // Kerned with the character before it: a few pixels short over a run between tabs can keep a tab from
    // the stop after.
    char16_t before = 0;
    const qsizetype length = text.size();
    for (qsizetype at = 0; at < length; ++at) {
        const char16_t unit = text.at(at).unicode();
        if (unit < latin_.size() && latinLacked_[unit])
            reach.take(reachOf(unit));
        if (kerned(unit) && kerned(before))
            x += kernOf(before, unit);
        before = unit;
        if (unit == u'\t' && !tabbed) {
            // Counted on from the stop the first tab goes to, which is where a stop of the row is.
            tabbed = true;
            head = x;
            x = 0;
        } else if (unit == u'\t') {
            x = nextTabStop(x, tab_);
        } else if (unit < latin_.size()) {
            x += latin_[unit];
        } else if (QChar::isHighSurrogate(unit) && at + 1 < length && text.at(at + 1).isLowSurrogate()) {
            const char32_t character = QChar::surrogateToUcs4(unit, text.at(at + 1).unicode());
            x += advanceOf(character);
            reach.take(reachOf(character));
            ++at;
        } else {
            x += advanceOf(unit);
            reach.take(reachOf(unit));
        }
    }
    piece.reach = reach;
    piece.tabbed = tabbed;
    piece.head = tabbed ? head : x;
    piece.tail = tabbed ? x : 0;
}

void JoinedRowsLayout::measureRow(const QTextLine& row, const QString& text, Piece& piece) const {
    const qsizetype tab = text.indexOf(u'\t');
    piece.natural = row.naturalTextWidth();
    piece.reach = Reach::of(row);
    // The next piece goes on at this one's advance: the natural width takes in ink reaching past it.
    const qreal advance = row.cursorToX(int(text.size())) - row.x();
    piece.tabbed = tab >= 0;
    if (!piece.tabbed) {
        piece.head = advance;
        piece.tail = 0;
        return;
    }
    piece.head = row.cursorToX(int(tab)) - row.x();
    piece.tail = advance - (row.cursorToX(int(tab) + 1) - row.x());
}

void JoinedRowsLayout::measureExactly(const QTextBlock& block, int number, qsizetype since) const {
    Piece& piece = pieces_[number];
    const int phase = int(since % kShapedRun);
    if (piece.separator || (piece.exact && piece.phase == phase))
        return;
    if (!fontKnown_)
        learnFont();
    // Kerning or a ligature over a seam moves what follows it on the row held whole: the characters either
    // side of the piece are laid out with it.
    const QString own = block.text();
    QString before;
    QString after;
    if (const QTextBlock previous = block.previous(); goesOn(number - 1) && previous.isValid())
        before = previous.text().right(kPastTheSeam);
    if (const QTextBlock next = block.next(); goesOn(number) && next.isValid())
        after = next.text().left(kPastTheSeam);
    const QString text = before + own + after;
    const qsizetype start = before.size();
    const qsizetype end = start + own.size();
    // The toolkit shapes a tab on its own, and the text between tabs in runs of at most kShapedRun
    // characters from the last tab or the line's start: nothing joins over their ends.
    std::vector<qsizetype> cuts{0};
    for (qsizetype at = 1, runFrom = start - since; at < text.size(); ++at) {
        const bool tab = text.at(at) == u'\t' || text.at(at - 1) == u'\t';
        if (text.at(at - 1) == u'\t')
            runFrom = at;
        if (tab || (at > runFrom && (at - runFrom) % kShapedRun == 0))
            cuts.push_back(at);
    }
    cuts.push_back(text.size());
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    qreal head = 0;
    qreal tail = 0;
    bool tabbed = false;
    for (size_t each = 0; each + 1 < cuts.size(); ++each) {
        const qsizetype from = std::max(cuts[each], start);
        const qsizetype to = std::min(cuts[each + 1], end);
        if (from >= to)
            continue;
        if (text.at(from) == u'\t') {
            // The first tab goes to a stop of the row; those after it to stops counted from there.
            if (tabbed)
                tail = nextTabStop(tail, tab_);
            tabbed = true;
            continue;
        }
        QTextLayout layout(text.mid(cuts[each], cuts[each + 1] - cuts[each]), document()->defaultFont(),
                           paintDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine row = layout.createLine();
        layout.endLayout();
        if (!row.isValid())
            continue;
        const qreal width = row.cursorToX(int(to - cuts[each])) - row.cursorToX(int(from - cuts[each]));
        (tabbed ? tail : head) += width;
    }
    piece.tabbed = tabbed;
    piece.head = head;
    piece.tail = tail;
    piece.phase = phase;
    piece.measured = true;
    piece.exact = true;
}

bool JoinedRowsLayout::withinBudget(QTextBlock head, int first, int last, qreal x) const {
    qsizetype since = 0;
    int wanted = 0;
    for (int number = first; number < last;) {
        const Piece& each = placed(head, number);
        if (!each.exact || each.phase != int(since % kShapedRun))
            if (++wanted > kExactBudget)
                return false;
        since = shapedRunAfter(head.text(), since);
        if (x < each.x + each.width || !goesOn(number) || !head.next().isValid())
            break;
        head = head.next();
        ++number;
    }
    return true;
}

void JoinedRowsLayout::measureRowExactly(QTextBlock head, int first, int last, qreal x) {
    placed(head, first);
    if (!withinBudget(head, first, last, x))
        return;
    const qreal margin = document()->documentMargin();
    const qreal viewLeft = editor_ ? contentX(editor_, 0) : -1;
    bool moved = false;
    qreal shift = 0;
    qreal at = margin;
    QTextBlock piece = head;
    // Characters since the start of the toolkit's shaped run (the line's or its last tab's end).
    qsizetype since = 0;
    for (int number = first; number < last;) {
        Piece& each = pieces_[number];
        const qreal wasRight = each.x + each.width;
        measureExactly(piece, number, since);
        since = shapedRunAfter(piece.text(), since);
        const qreal width = widthAt(each, at - margin);
        moved = moved || width != each.width || at != each.x;
        // What lies right of the last piece wholly left of the view moves as far as that piece's end.
        if (wasRight <= viewLeft)
            shift = at + width - wasRight;
        if (x < at + width || !goesOn(number) || !piece.next().isValid())
            break;
        at += width;
        piece = piece.next();
        ++number;
    }
    if (!moved)
        return;
    ++placed_;
    if (shift != 0)
        shiftView(shift);
}

void JoinedRowsLayout::measureExactlyBefore(const QTextBlock& block) {
    if (!block.isValid() || !joins())
        return;
    const int number = numberOf(block);
    const auto [head, first] = headOf(block, number);
    if (first < number && placed(head, first).joined)
        measureRowExactly(head, first, number, std::numeric_limits<qreal>::infinity());
}

JoinedRowsLayout::Reach JoinedRowsLayout::rowReach(const QTextBlock& block) const {
    if (!block.isValid() || !joins())
        return {};
    const int number = numberOf(block);
    if (!goesOn(number) && !goesOn(number - 1))
        return {};
    const Piece& piece = placed(block, number);
    return piece.joined ? piece.row : Reach{};
}

qreal JoinedRowsLayout::widthAt(const Piece& piece, qreal x) const {
    if (!piece.tabbed)
        return piece.head;
    return nextTabStop(x + piece.head, tab_) - x + piece.tail;
}

bool JoinedRowsLayout::tabsAstray(const QTextBlock& block, const Piece& piece) const {
    if (!piece.tabbed)
        return false;
    // The toolkit lays a block out again with the document's own option, whose stops are the piece's own.
    const bool ofTheRow = !block.layout()->textOption().tabs().isEmpty();
    const qreal x = piece.x - document()->documentMargin();
    if (onTabStop(x, tab_))
        return ofTheRow;
    return !ofTheRow || piece.tabsFrom != x;
}

void JoinedRowsLayout::layOutTabs(const QTextBlock& block, Piece& piece) const {
    QTextLayout* layout = block.layout();
    const qreal x = piece.x - document()->documentMargin();
    const QTextLine was = layout->lineAt(0);
    const qreal width = was.width();
    const qreal y = was.y();
    const auto layOut = [&](const QTextOption& option) {
        layout->setTextOption(option);
        layout->beginLayout();
        qreal top = y;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(piece.x, top));
            top += line.height();
        }
        layout->endLayout();
    };
    const QString text = block.text();
    QTextOption stops = tabsFromRowStart(document()->defaultTextOption(), text, x, piece.width + tab_);
    layOut(stops);
    // A stop that the row held whole passes a tab on from is left out, so that the tab goes on to the next.
    for (qreal passed; (passed = stopPassedOnRow(layout->lineAt(0), text, stops, x)) >= 0;) {
        stops = withoutStop(stops, passed);
        layOut(stops);
    }
    piece.tabsFrom = x;
}

std::pair<qreal, qreal> JoinedRowsLayout::viewSpan() const {
    const qreal width = editor_->viewport()->width();
    const qreal left = contentX(editor_, 0);
    return {left - width, left + 2 * width};
}

bool JoinedRowsLayout::wanted(int number, const Piece& piece, bool holds) const {
    // The change being laid out lays its piece out itself.
    if (changing_)
        return holds && rowHeight_ < 0;
    if (holds)
        return true;
    if (placing_)
        return false;
    if (asked_ == number)
        return true;
    const auto [caret, anchor] = caretBlocks();
    if (number == caret || number == anchor)
        return true;
    if (hitX_ >= 0)
        return false;
    const qreal right = piece.x + piece.width;
    if (paintTo_ >= paintFrom_)
        return piece.x <= paintTo_ && right >= paintFrom_;
    const auto [left, farRight] = viewSpan();
    return piece.x <= farRight && right >= left;
}

std::pair<int, int> JoinedRowsLayout::caretBlocks() const {
    // Asked for every piece a walk along a row passes: found again only once the caret or the text moved.
    const QTextCursor cursor = editor_->textCursor();
    if (cursor.position() != caretAt_.position || cursor.anchor() != caretAt_.anchor ||
        caretAt_.numbered != numbered_) {
        caretAt_ = {cursor.position(), cursor.anchor(), numbered_, cursor.blockNumber(),
                    document()->findBlock(cursor.anchor()).blockNumber()};
    }
    return {caretAt_.block, caretAt_.anchorBlock};
}

bool JoinedRowsLayout::measure(const QTextBlock& block, int number) const {
    Piece& piece = pieces_[number];
    // Laid out in a font its estimate did not foresee: the row's height is found again.
    if (const Reach reach = Reach::of(block.layout()->lineAt(0)); reach != piece.reach) {
        piece.reach = reach;
        ++placed_;
    }
    if (piece.exact || (piece.measured && piece.natural == block.layout()->lineAt(0).naturalTextWidth()))
        return false;
    const qreal was = piece.width;
    measureRow(block.layout()->lineAt(0), block.text(), piece);
    piece.measured = true;
    const qreal width = widthAt(piece, piece.x - document()->documentMargin());
    if (width == was)
        return false;
    piece.width = width;
    ++placed_;
    // Wholly left of the view: what the view shows moves along, and the view with it.
    if (editor_ && piece.x + was <= contentX(editor_, 0))
        shiftView(width - was);
    return true;
}

void JoinedRowsLayout::shiftView(qreal dx) const {
    shift_ += dx;
    // Found while a piece is being laid out: once it is.
    if (!placing_)
        shiftViewSoon();
}

void JoinedRowsLayout::shiftViewSoon() const {
    auto* self = const_cast<JoinedRowsLayout*>(this);
    const auto apply = [self] {
        const int by = int(std::lround(self->shift_));
        if (!self->editor_ || by == 0)
            return;
        self->shift_ -= by;
        QScrollBar* bar = self->editor_->horizontalScrollBar();
        // The range follows the estimate, which may not have caught up yet.
        if (bar->value() + by > bar->maximum())
            bar->setMaximum(bar->value() + by);
        const bool preparing = std::exchange(self->preparing_, true);
        bar->setValue(bar->value() + by);
        self->preparing_ = preparing;
    };
    // Not while a change is laid out, a paint is under way or a point is being hit.
    if (!changing_ && paintTo_ < paintFrom_ && hitX_ < 0)
        apply();
    else
        QMetaObject::invokeMethod(self, apply, Qt::QueuedConnection);
}

void JoinedRowsLayout::prepareView() {
    if (preparing_ || !joins())
        return;
    preparing_ = true;
    // The rows from the view's top to its bottom, each asked for its pieces' bounds.
    const QTextDocument* text = document();
    QTextBlock block = text->findBlockByLineNumber(editor_->verticalScrollBar()->value());
    qreal height = 0;
    const qreal bottom = editor_->viewport()->height();
    for (; block.isValid() && height <= bottom; block = block.next())
        height += blockBoundingRect(block).height();
    preparing_ = false;
}

bool JoinedRowsLayout::countRow(const QTextBlock& block, int number, bool joined) const {
    QTextBlock counted = block;
    if (joined && goesOn(number - 1) && placed(block, number).joined) {
        if (block.lineCount() == 0)
            return false;
        counted.setLineCount(0);
        return true;
    }
    if (block.lineCount() != 0 || !block.isVisible())
        return false;
    const QTextLayout* layout = block.layout();
    counted.setLineCount(std::max(1, layout ? layout->lineCount() : 0));
    return true;
}

QRectF JoinedRowsLayout::ownRows(const QTextBlock& block) const {
    const QRectF bounds = QPlainTextDocumentLayout::blockBoundingRect(block);
    // A block placed along a joined row while the pieces' own edit was under way (their seams not yet
    // taken in), and on none once it was, keeps that place until its text changes: its rows start at the
    // margin, as any line's.
    QTextLayout* layout = block.layout();
    const qreal margin = document()->documentMargin();
    if (layout && layout->lineCount() > 0 && layout->lineAt(0).x() != margin) {
        QTextLine row = layout->lineAt(0);
        row.setPosition(QPointF(margin, row.y()));
    }
    return bounds;
}

QRectF JoinedRowsLayout::blockBoundingRect(const QTextBlock& block) const {
    if (!block.isValid() || !joins())
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    const int number = numberOf(block);
    const bool after = goesOn(number);
    const bool before = goesOn(number - 1);
    if (!after && !before)
        return ownRows(block);
    if (!placed(block, number).joined) {
        if (countRow(block, number, true))
            sizeChangedLater();
        return ownRows(block);
    }
    // The piece under the point told holds the row's height, else the last one.
    const auto holds = [&](const Piece& piece) {
        const qreal right = piece.x + piece.width;
        return hitX_ >= 0 ? (hitX_ < right || !after) && (hitX_ >= piece.x || !before) : !after;
    };
    // Most pieces a walk along a row passes, laid out or not, when no change or layout is under way and
    // their line is counted: no height, as wide as placed.
    if (!changing_ && !placing_ && (!before || block.lineCount() == 0)) {
        const Piece& piece = placed(block, number);
        const bool holding = holds(piece);
        if (!holding && !wanted(number, piece, holding))
            return besideBounds(piece);
    }
    QTextLayout* layout = block.layout();
    bool laid = layout && layout->lineCount() > 0;
    if (!laid) {
        const Piece& piece = placed(block, number);
        const bool holding = holds(piece);
        if (wanted(number, piece, holding)) {
            const bool was = std::exchange(placing_, true);
            ensureBlockLayout(block);
            placing_ = was;
            if (!placing_ && std::abs(shift_) >= 0.5)
                shiftViewSoon();
            laid = layout->lineCount() > 0;
        } else if (!holding) {
            // Not wanted while a change or a layout is under way: no height, as wide as estimated.
            return besideBounds(piece);
        }
    }
    if (laid && layout->lineCount() != 1) {
        if (countRow(block, number, true))
            sizeChangedLater();
        return ownRows(block);
    }
    if (laid) {
        placed(block, number);
        measure(block, number);
    }
    const Piece& piece = placed(block, number);
    // A piece's tabs go to the row's stops where it is shown or asked about: elsewhere its advances place it.
    if (laid && !changing_ && tabsAstray(block, piece) && wanted(number, piece, holds(piece)))
        layOutTabs(block, pieces_[number]);
    const qreal margin = document()->documentMargin();
    const bool last = !block.next().isValid();
    QRectF bounds;
    if (laid) {
        bounds = QPlainTextDocumentLayout::blockBoundingRect(block);
        rowHeight_ = bounds.height() - (last ? margin : 0);
        QTextLine row = layout->lineAt(0);
        if (row.x() != piece.x)
            row.setPosition(QPointF(piece.x, row.y()));
        if (before && block.lineCount() != 0) {
            QTextBlock counted = block;
            counted.setLineCount(0);
            sizeChangedLater();
        }
    } else {
        bounds = QRectF(0, 0, 0, std::max<qreal>(rowHeight_, 0) + (last ? margin : 0));
    }
    if (!holds(piece))
        return besideBounds(piece, bounds.top());
    // As high as the line held whole, whichever of the row's pieces holds its height.
    if (piece.rowHeight > 0)
        bounds.setHeight(piece.rowHeight + (last ? margin : 0));
    const qreal right = piece.x + piece.width;
    bounds.setWidth(right + margin);
    // Off the stretch being painted: above it, so not drawn, and still no higher.
    if (paintTo_ >= paintFrom_ && (piece.x > paintTo_ || right < paintFrom_))
        bounds.moveTop(-1e9);
    return bounds;
}

QRectF JoinedRowsLayout::besideBounds(const Piece& piece, qreal top) const {
    const qreal right = piece.x + piece.width;
    // Off the stretch being painted: above it, so not drawn, and still no higher.
    if (paintTo_ >= paintFrom_ && (piece.x > paintTo_ || right < paintFrom_))
        top = -1e9;
    return QRectF(0, top, right + document()->documentMargin(), 0);
}

bool JoinedRowsLayout::reaches(const QTextBlock& block, qreal from, qreal to) const {
    if (!block.isValid() || !joins())
        return true;
    const int number = numberOf(block);
    if (!goesOn(number) && !goesOn(number - 1))
        return true;
    const Piece& piece = placed(block, number);
    return !piece.joined || (piece.x <= to && piece.x + piece.width >= from);
}

QTextBlock JoinedRowsLayout::pieceAt(const QTextBlock& block, qreal x) {
    if (!block.isValid() || !joins())
        return {};
    auto [piece, number] = headOf(block, numberOf(block));
    if (!goesOn(number) || !placed(piece, number).joined)
        return {};
    measureRowExactly(piece, number, std::numeric_limits<int>::max(), x);
    // Laying a piece out may find it wider or narrower than estimated, which moves only those after it.
    for (;;) {
        while (goesOn(number) && x >= placed(piece, number).x + placed(piece, number).width &&
               piece.next().isValid()) {
            piece = piece.next();
            ++number;
        }
        const int was = std::exchange(asked_, number);
        blockBoundingRect(piece);
        asked_ = was;
        const Piece& laid = placed(piece, number);
        if (!goesOn(number) || x < laid.x + laid.width || !piece.next().isValid())
            return piece;
    }
}

QSizeF JoinedRowsLayout::documentSize() const {
    const QSizeF size = QPlainTextDocumentLayout::documentSize();
    if (!joins())
        return size;
    return QSizeF(std::max(size.width(), widest_), size.height());
}

void JoinedRowsLayout::setPaintSpan(qreal from, qreal to) {
    paintFrom_ = from;
    paintTo_ = to;
}

void JoinedRowsLayout::take(int from, int removed, int added) {
    Q_UNUSED(removed);
    const QTextDocument* text = document();
    const int count = text->blockCount();
    const int before = std::exchange(blocks_, count);
    ++placed_;
    // Blocks are numbered anew only where some came or went: not for text typed or taken out within one
    // (what went held no block's end when as many blocks stand and what came lies in one).
    if (count != before || (added > 0 && text->findBlock(from) != text->findBlock(from + added - 1)))
        ++numbered_;
    // A text put in whole, or a new font or tab stops: every width is found again, in the new font.
    if (from == 0 && added >= text->characterCount()) {
        pieces_.clear();
        widest_ = 0;
        widestRow_ = -1;
        fontKnown_ = false;
        rowHeight_ = -1;
        return;
    }
    // Kept from the first joined row on.
    if (pieces_.empty())
        return;
    if (int(pieces_.size()) < before)
        pieces_.resize(before);
    const int first = std::max(0, text->findBlock(from).blockNumber());
    const int gained = count - before;
    const auto at = pieces_.begin() + std::min<qsizetype>(first + 1, qsizetype(pieces_.size()));
    if (gained > 0)
        pieces_.insert(at, gained, Piece{});
    else if (gained < 0)
        pieces_.erase(at, at + std::min<qsizetype>(-gained, pieces_.end() - at));
    const int last = text->findBlock(std::min(from + added, text->characterCount() - 1)).blockNumber();
    for (int number = first; number <= last && number < int(pieces_.size()); ++number)
        pieces_[number].known = false;
    // The pieces either side are measured again with the characters over their seams, keeping their
    // widths until then: one left of the view that is not laid out does not move what is shown.
    for (const int number : {first - 1, last + 1})
        if (number >= 0 && number < int(pieces_.size()))
            pieces_[number].exact = false;
}

void JoinedRowsLayout::documentChanged(int from, int removed, int added) {
    if (!std::exchange(taken_, false))
        take(from, removed, added);
    changing_ = true;
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
    changing_ = false;
    if (!joins())
        return;
    // The pieces laid out anew count a line each again: the toolkit sets them from the change's start as
    // far as its removed and added characters together reach, beyond what was added.
    const QTextDocument* text = document();
    QTextBlock block = text->findBlock(from);
    const int reach = std::max(from + added, from + removed + added - 1);
    const QTextBlock last = text->findBlock(std::min(reach, text->characterCount() - 1));
    bool changed = false;
    for (int number = block.blockNumber(); block.isValid(); block = block.next(), ++number) {
        changed = countRow(block, number, true) || changed;
        if (block == last)
            break;
    }
    if (changed)
        sizeChangedLater();
}

void JoinedRowsLayout::seamsMoved(int from, int removed, int added) {
    take(from, removed, added);
    taken_ = true;
    recount();
    // An edit of the pieces' own (a piece emptied joined on, a line cut) is taken in by them only once it
    // is done, and a block it took out leaves the counts of those after it astray: counted once it is.
    if (exact_ && exact_->takingIn() && !recountQueued_) {
        recountQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                recountQueued_ = false;
                recount();
            },
            Qt::QueuedConnection);
    }
}

void JoinedRowsLayout::recount() {
    if (!exact_)
        return;
    const bool joined = joins();
    const bool was = std::exchange(joined_, joined);
    const QTextDocument* text = document();
    // Where rows are joined a block is a line unless a seam is before it; once they are not, the pieces
    // count their own rows again.
    if (joined ? text->lineCount() == text->blockCount() - exact_->seamCount() : !was)
        return;
    bool changed = false;
    int number = 0;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next(), ++number)
        changed = countRow(block, number, joined) || changed;
    if (changed)
        sizeChangedLater();
}

void JoinedRowsLayout::sizeChangedLater() const {
    if (sizeQueued_)
        return;
    sizeQueued_ = true;
    auto* self = const_cast<JoinedRowsLayout*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->sizeQueued_ = false;
            emit self->documentSizeChanged(self->documentSize());
            if (self->editor_)
                self->editor_->viewport()->update();
        },
        Qt::QueuedConnection);
}

qreal JoinedRowsLayout::contentX(const QPlainTextEdit* editor, qreal x) {
    const QScrollBar* bar = editor->horizontalScrollBar();
    return x + (editor->isRightToLeft() ? bar->maximum() - bar->value() : bar->value());
}

void JoinedRowsLayout::atX(const QPlainTextEdit* editor, qreal x, const std::function<void()>& handle) {
    auto* joined = qobject_cast<JoinedRowsLayout*>(editor->document()->documentLayout());
    if (!joined) {
        handle();
        return;
    }
    const qreal was = std::exchange(joined->hitX_, contentX(editor, x));
    handle();
    joined->hitX_ = was;
}

QTextCursor JoinedRowsLayout::cursorAt(const QPlainTextEdit* editor, const QPoint& point) {
    QTextCursor cursor;
    atX(editor, point.x(), [&] { cursor = editor->cursorForPosition(point); });
    return cursor;
}

QRect JoinedRowsLayout::cursorRect(const QPlainTextEdit* editor, const QTextCursor& cursor) {
    auto* joined = qobject_cast<JoinedRowsLayout*>(editor->document()->documentLayout());
    if (!joined)
        return editor->cursorRect(cursor);
    const int was = std::exchange(joined->asked_, cursor.block().blockNumber());
    const QRect rect = editor->cursorRect(cursor);
    joined->asked_ = was;
    return rect;
}
