#pragma once

#include "forms/appearance/FmAppearance.h"

// The appearance in use: white rows, dark blue values on the right, black titles in the headline font,
// grey when disabled; no header or footer views of its own.
class FmFlatAppearance : public FmAppearance {
public:
    FmFlatAppearance();

protected:
    void setDefaults();
    FmAppearancePtr newInstance() const override;
};
