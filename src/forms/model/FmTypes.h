#pragma once

#include <memory>

// The nodes of a form share ownership: a root owns its sections, a section its rows, a cell the row it
// shows. Back links (a row's section, a section's root) do not own.
class FmElement;
class FmRootElement;
class FmSection;
class FmAppearance;

using FmElementPtr = std::shared_ptr<FmElement>;
using FmRootElementPtr = std::shared_ptr<FmRootElement>;
using FmSectionPtr = std::shared_ptr<FmSection>;
using FmAppearancePtr = std::shared_ptr<FmAppearance>;
