#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace game::hud {

// How the element class of a row receives the art clip.
enum class HudConstruction : uint8_t {
    Plain,     // the display object and the parent element
    Container, // the display object as a container (null when it is none)
    Art,       // the display object as the art class the row's element expects
    Text,      // the display object as a text field (null when it is none)
    Vertical,  // as Plain, plus the vertical scroll direction 1
    Nothing,   // no element, and nothing below the clip is searched
};

// One row of the art-name table: a symbol class name (or runtime class name
// such as "flash.text::TextField"), the element class it yields (empty for
// Nothing) and its construction form.
struct HudArtRow {
    std::string_view key;
    std::string_view className;
    HudConstruction form = HudConstruction::Plain;
};

// The fixed table of every art name the HUD turns into an element. Nothing
// changes it at run time; element classes register their factories by class
// name with HudElementFactory.
class HudArtTable {
public:
    HudArtTable() = delete;

    // Every row, sorted by key.
    static std::span<const HudArtRow> rows();
    // The row of exactly that key, or null.
    static const HudArtRow* find(std::string_view key);
    // "plain", "container", "art", "text", "vertical" or "nothing".
    static const char* formName(HudConstruction form);
};

} // namespace game::hud
