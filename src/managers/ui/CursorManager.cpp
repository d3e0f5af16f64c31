/*
 * Sets the system cursor by name through rt::Mouse, while the custom-cursor methods have empty
 * bodies. No state is kept here, so those calls neither disturb the system cursor nor depend on
 * init.
 */
#include "managers/ui/CursorManager.h"

#include "gpu2d/display/Sprite.h"
#include "rt/platform/Mouse.h"

namespace managers {

void CursorManager::init(const std::shared_ptr<gpu2d::display::Sprite>&,
                         const std::shared_ptr<gpu2d::display::Sprite>&) {}

void CursorManager::useCursor(std::string_view name) {
    rt::Mouse::setCursor(name);
}

// Does not return to an earlier cursor: after "hand" and then "button", a reset sets "auto".
void CursorManager::resetCursor() {
    rt::Mouse::setCursor(FLASH_AUTO);
}

// Custom cursors are off: each operation ends at the initialised check.
void CursorManager::setPerm(int32_t) {}
void CursorManager::setTemp(int32_t) {}
void CursorManager::dropPerm(int32_t) {}
void CursorManager::dropTemp(int32_t) {}
void CursorManager::wipePerm() {}
void CursorManager::wipeTemp() {}
void CursorManager::wipeAll() {}
void CursorManager::attachObject(const std::shared_ptr<gpu2d::display::DisplayObject>&, bool) {}
void CursorManager::detachObject(const std::shared_ptr<gpu2d::display::DisplayObject>&) {}
void CursorManager::detachAll() {}

} // namespace managers
