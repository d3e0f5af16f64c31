#include "rt/platform/Mouse.h"

#include "rt/lang/Error.h"

#include <SDL2/SDL.h>

#include <array>
#include <utility>

namespace rt {

namespace {

bool s_SupportsCursor = true;
bool s_IsHidden = false;
std::string s_Cursor = "auto";

// The cursor this class made and set last. SDL frees every cursor when its
// video subsystem quits, so the pointer may be stale: it is only compared,
// and SDL_FreeCursor merely looks it up in SDL's own list.
SDL_Cursor* s_OwnedCursor = nullptr;
SDL_SystemCursor s_OwnedKind = SDL_SYSTEM_CURSOR_ARROW;

constexpr std::array<std::pair<std::string_view, SDL_SystemCursor>, 5> kCursors = {{
    {"auto", SDL_SYSTEM_CURSOR_ARROW},
    {"arrow", SDL_SYSTEM_CURSOR_ARROW},
    {"button", SDL_SYSTEM_CURSOR_HAND},
    {"hand", SDL_SYSTEM_CURSOR_HAND},
    {"ibeam", SDL_SYSTEM_CURSOR_IBEAM},
}};

void showSystemCursor(SDL_SystemCursor kind) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    // SDL's current cursor is ours unless the video subsystem restarted.
    if (s_OwnedCursor && SDL_GetCursor() == s_OwnedCursor && s_OwnedKind == kind)
        return;
    SDL_Cursor* cursor = SDL_CreateSystemCursor(kind);
    if (!cursor)
        return; // a driver without system cursors (offscreen)
    SDL_SetCursor(cursor);
    if (s_OwnedCursor && s_OwnedCursor != cursor)
        SDL_FreeCursor(s_OwnedCursor);
    s_OwnedCursor = cursor;
    s_OwnedKind = kind;
}

} // namespace

bool Mouse::supportsCursor() {
    return s_SupportsCursor;
}

void Mouse::setSupportsCursor(bool supportsCursor) {
    s_SupportsCursor = supportsCursor;
}

void Mouse::hide() {
    s_IsHidden = true;
}

void Mouse::show() {
    s_IsHidden = false;
}

bool Mouse::isHidden() {
    return s_IsHidden;
}

const std::string& Mouse::cursor() {
    return s_Cursor;
}

void Mouse::setCursor(std::string_view name) {
    for (const auto& [cursorName, kind] : kCursors) {
        if (cursorName != name)
            continue;
        s_Cursor = name;
        showSystemCursor(kind);
        return;
    }
    throw ArgumentError("Mouse: unknown cursor '" + std::string(name) +
                        "' (auto, arrow, button, hand or ibeam)");
}

void Mouse::reset() {
    s_SupportsCursor = true;
    s_IsHidden = false;
    s_Cursor = "auto";
}

} // namespace rt
