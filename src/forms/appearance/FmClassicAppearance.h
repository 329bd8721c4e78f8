#pragma once

#include "forms/appearance/FmAppearance.h"

// The older look with its own section header and footer views: bold titles in slate blue with a white
// shadow, inset by the grouped table's margin. Kept as a facility; forms use the flat appearance.
class FmClassicAppearance : public FmAppearance {
public:
    FmClassicAppearance();

    QWidget* buildHeaderForSection(FmSection& section, FmTableViewProtocol* tableView, qint64 index) override;
    // Stores the view as the section's footer view and answers none; the table shows it next time.
    QWidget* buildFooterForSection(FmSection& section, FmTableViewProtocol* tableView, qint64 index) override;
    double heightForHeaderInSection(FmSection& section, FmTableViewProtocol* tableView,
                                    qint64 index) override;
    double heightForFooterInSection(FmSection& section, FmTableViewProtocol* tableView,
                                    qint64 index) override;

    // The inset of a grouped table's rows for its width.
    double currentGroupedTableViewMarginForTableView(FmTableViewProtocol* tableView) const;

protected:
    void setDefaults();
    FmAppearancePtr newInstance() const override;

private:
    QFont titleFont() const;
    QFont footerFont() const;
};
