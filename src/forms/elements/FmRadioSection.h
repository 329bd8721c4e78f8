#pragma once

#include "forms/elements/FmSelectSection.h"

// A select section with one choice, read and written as an index.
class FmRadioSection : public FmSelectSection {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(qint64 selected READ selected WRITE setSelected)
public:
    using FmSelectSection::FmSelectSection;

    // The first chosen index, or -1.
    qint64 selected() const;
    // Replaces the first chosen index, or chooses it when none is.
    void setSelected(qint64 index);
};
