#pragma once

#include <QPlainTextEdit>

// A plain-text editor whose copies, cuts and drags carry the selected characters as they stand. Qt's own
// carry a no-break space as a space and a line separator as a line end, so text copied or moved within a
// file would go back changed.
class ExactTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override;
    // A clipboard that holds nothing (nothing copied yet, or its owner quit) still hands Qt an object
    // without formats, which Qt's own paste reads past the end of: such a paste does nothing.
    void insertFromMimeData(const QMimeData* source) override;
};
