#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Where a very long line is cut to be shown as pieces of at most `longest` characters (the document lays
// out a piece, not the line, at each edit). A cut falls between whole characters only: never inside a
// surrogate pair, never before a combining mark, a joiner or a variation selector, so each piece shapes
// as the line would. Within the last eighth of a piece, a cut after a tab is preferred, then one after a
// space or punctuation: words, keywords and numbers mostly stay whole, and a piece cut after a tab starts on
// a tab stop of its row.
namespace LinePieces {

// The positions in `line` where a piece ends, in order, each in (0, line.size()); none for a line of at
// most `longest` characters. `longest` is at least 64.
QList<qsizetype> cuts(QStringView line, qsizetype longest);

// `line` cut at its cuts: the line itself when it needs none.
QStringList pieces(const QString& line, qsizetype longest);

// Whether a cut at `at` (0 < at < line.size()) leaves every character whole.
bool cutsWhole(QStringView line, qsizetype at);

} // namespace LinePieces
