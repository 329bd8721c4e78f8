/*
 * Presents the first entry of the inherited index list as one signed number, with -1 standing for
 * an empty list.
 */
#include "forms/elements/FmRadioSection.h"

qint64 FmRadioSection::selected() const {
    return selectedIndexes().isEmpty() ? -1 : qint64(selectedIndexes().first());
}

void FmRadioSection::setSelected(qint64 index) {
    // A negative index is ignored, so writing back the -1 that selected() returns does not clear a
    // choice.
    if (index < 0)
        return;
    if (selectedIndexes().isEmpty())
        selectedIndexes().append(quint64(index));
    else
        selectedIndexes()[0] = quint64(index);
}
