#pragma once

#include "forms/model/FmIndexPath.h"
#include "forms/model/FmTypes.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

class FmElement;
class FmSection;
class FmTableViewProtocol;
class TableViewCell;
class Theme;
class QWidget;

// The colours, fonts and alignments of form rows. One object serves every row of every form; each form
// restyles it from the current theme when its view loads (restyleSharedAppearance), on the main thread,
// where the cells read it. Unset values: an invalid colour, a brush with no style, no font, no view.
class FmAppearance {
public:
    // Alignments: 0 left, 1 centre, 2 right.
    enum Alignment : qint32 { Left = 0, Center = 1, Right = 2 };
    // The table sizes a header or footer itself.
    static constexpr double AutomaticDimension = -1;
    // Views are made per use: a widget can sit in one table or cell only.
    using ViewFactory = std::function<QWidget*()>;

    FmAppearance();
    virtual ~FmAppearance() = default;
    FmAppearance(const FmAppearance&) = delete;
    FmAppearance& operator=(const FmAppearance&) = delete;

    // A new appearance of the same class with this one's colours, fonts and alignments; the views, the
    // toolbar style and translucency and the border width stay the new one's defaults.
    FmAppearancePtr copy() const;

    virtual QWidget* buildHeaderForSection(FmSection& section, FmTableViewProtocol* tableView, qint64 index);
    virtual QWidget* buildFooterForSection(FmSection& section, FmTableViewProtocol* tableView, qint64 index);
    virtual double heightForHeaderInSection(FmSection& section, FmTableViewProtocol* tableView, qint64 index);
    virtual double heightForFooterInSection(FmSection& section, FmTableViewProtocol* tableView, qint64 index);
    // Called as a row's cell is about to show.
    virtual void cell(TableViewCell* cell, FmElement& element, const FmIndexPath& indexPath);

    // What every form puts on the shared appearance: centred buttons, left values, the theme's table
    // background, label and input fonts. Main thread.
    void applyFormStyle(const Theme& theme);
    // Restyles the appearance all rows share. Cells read it on the main thread, so a call from any
    // other thread is carried there (and applied when the main loop runs).
    static void restyleSharedAppearance(const Theme& theme);

    QColor labelColorDisabled;
    QColor labelColorEnabled;
    std::optional<QFont> labelFont;
    QColor backgroundColorEnabled;
    QColor backgroundColorDisabled;
    qint32 labelAlignment = Left;
    QBrush tableGroupedBackgroundColor;
    QBrush tableBackgroundColor;
    ViewFactory tableBackgroundView;
    QColor tableSeparatorColor;
    std::optional<QFont> entryFont;
    QColor entryTextColorEnabled;
    QColor entryTextColorDisabled;
    QColor valueColorEnabled;
    QColor valueColorDisabled;
    std::optional<QFont> valueFont;
    qint32 valueAlignment = Left;
    QColor actionColorEnabled;
    QColor actionColorDisabled;
    std::optional<QFont> sectionTitleFont;
    QColor sectionTitleColor;
    std::optional<QFont> sectionFooterFont;
    QColor sectionFooterColor;
    qint32 entryAlignment = Left;
    qint32 buttonAlignment = Left;
    ViewFactory selectedBackgroundView;
    QColor sectionTitleShadowColor;
    bool toolbarTranslucent = false;
    double cellBorderWidth = 0;
    qint32 toolbarStyle = 0;
    ViewFactory tableGroupedBackgroundView;

    // Qt's alignment flags for one of the alignments above, vertically centred.
    static Qt::Alignment qtAlignment(qint32 alignment);

protected:
    // The base sets nothing; each class sets its own after its base's, from its constructor.
    void setDefaults() {}
    virtual FmAppearancePtr newInstance() const;
};
