#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Lets the person choose an image file: a file dialog of the desktop over the given window. The
// answer comes later on the main thread: the chosen file, or none when the dialog was cancelled.
// Tests put a picker of their own in its place.
class FmImagePicker {
public:
    using Completion = std::function<void(const std::optional<QString>& path)>;
    using Picker = std::function<void(QWidget* parent, Completion done)>;

    FmImagePicker() = delete;

    static void pick(QWidget* parent, Completion done);
    // Null puts the file dialog back.
    static void setPickerForTesting(Picker picker);
};
