#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace gpu2d::display {
class DisplayObject;
class Sprite;
} // namespace gpu2d::display

namespace managers {

// The pointer cursors. The system cursor is set by name; the custom cursor
// kinds that tiles ask for are switched off in this game: init keeps no
// layers, the manager never counts as initialised, and every custom-cursor
// call returns at once.
class CursorManager {
public:
    static constexpr int32_t CUSTOM_DEFAULT = 0;
    static constexpr int32_t CUSTOM_MOVE_OLD = 1;
    static constexpr int32_t CUSTOM_HARVEST = 2;
    static constexpr int32_t CUSTOM_HAND = 3;
    static constexpr int32_t CUSTOM_AXE = 4;
    static constexpr int32_t CUSTOM_HAMMER = 5;
    static constexpr int32_t CUSTOM_SHOVEL = 6;
    static constexpr int32_t CUSTOM_MOVE = 7;
    static constexpr int32_t CUSTOM_ROTATE = 8;
    static constexpr int32_t CUSTOM_STORE = 9;
    static constexpr int32_t CUSTOM_SELL = 10;
    static constexpr int32_t CUSTOM_BOMB = 11;

    static constexpr const char* FLASH_AUTO = "auto";
    static constexpr const char* FLASH_ARROW = "arrow";
    static constexpr const char* FLASH_BUTTON = "button";
    static constexpr const char* FLASH_HAND = "hand";
    static constexpr const char* FLASH_IBEAM = "ibeam";

    CursorManager() = delete;

    // The game's two cursor layers; not kept.
    static void init(const std::shared_ptr<gpu2d::display::Sprite>& cursorContainer,
                     const std::shared_ptr<gpu2d::display::Sprite>& specialCursorContainer);
    static bool inited() { return false; }
    // The runtime's system cursor (rt::Mouse); an unknown name throws rt::ArgumentError.
    static void useCursor(std::string_view name);
    static void resetCursor();

    // Custom cursors: inert.
    static void setPerm(int32_t kind);
    static void setTemp(int32_t kind);
    static void dropPerm(int32_t kind);
    static void dropTemp(int32_t kind);
    static void wipePerm();
    static void wipeTemp();
    static void wipeAll();
    static void attachObject(const std::shared_ptr<gpu2d::display::DisplayObject>& object, bool atBottom);
    static void detachObject(const std::shared_ptr<gpu2d::display::DisplayObject>& object);
    static void detachAll();
};

} // namespace managers
