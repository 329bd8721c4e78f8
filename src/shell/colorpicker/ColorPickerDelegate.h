#pragma once

class ColorPickerController;

// Told when the colour picker's Save or Cancel was pressed; it reads selectedColor and removes the
// picker itself, which never closes on its own.
class ColorPickerDelegate {
public:
    virtual ~ColorPickerDelegate() = default;
    virtual void colorPickerSaved(ColorPickerController* picker) = 0;
    virtual void colorPickerCancelled(ColorPickerController* picker) = 0;
};
