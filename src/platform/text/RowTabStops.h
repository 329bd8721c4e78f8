#pragma once

#include <QList>
#include <QString>
#include <QTextOption>

class QTextLine;

// A piece of a long line that starts along a row rather than at its start: the toolkit measures its tabs
// from where the piece's own text starts, where the line held whole measures them from the row's start.

// The room a tab takes between stops: the option's distance, or the toolkit's own when it sets none.
qreal tabDistance(const QTextOption& option);

// Whether x `x` along a row (from its start, in pixels) falls on a tab stop, as the toolkit counts it.
bool onTabStop(qreal x, qreal distance);

// `option` with stops that fall, for `text` starting `x` along a row, where the row's own stops are, as far
// as `reach` from the text's start (past it, the toolkit's stops from the text's start apply again).
// `option` itself where x is on a stop or `option` has stops of its own. The editors lay text out without a
// paint device, where the toolkit takes stops as pixels.
QTextOption tabsFromRowStart(const QTextOption& option, const QString& text, qreal x, qreal reach);

// `option` with stops at `stops` (x from a row's text start) for `text`: a tab goes to the first of them past
// where it starts, and past the last to the toolkit's own stops.
QTextOption tabsAt(const QTextOption& option, const QString& text, QList<qreal> stops);

// The x along a row of the stop a tab at `x` goes to: the next stop, or the one after where x falls less
// than a 128th of the distance short of it, as the toolkit rounds.
qreal nextTabStop(qreal x, qreal distance);

// The stop of `option`, as tabsFromRowStart sets them for `text` starting `x` along a row, that took a tab
// of `line` (which holds all of `text`) that the line held whole takes on past it (see nextTabStop): the
// first such, from the text's start; -1 for none. A stop set on the text takes a tab however short of it
// the tab falls.
qreal stopPassedOnRow(const QTextLine& line, const QString& text, const QTextOption& option, qreal x);

// `option` without its stop at `at`.
QTextOption withoutStop(const QTextOption& option, qreal at);
