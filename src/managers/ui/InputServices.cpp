/*
 * Forwards the input manager's playfield requests to the playfield that exists at the moment of
 * the call. It is looked up afresh each time, so nothing here needs telling when a playfield comes
 * or goes. Without one, the object lookup answers null and the zoom calls do nothing. One
 * replaceable instance serves all callers.
 */
#include "managers/ui/InputServices.h"

#include "engine/objects/GameObj.h"
#include "engine/playfield/Playfield.h"
#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"

#include <utility>

namespace managers {

namespace {

std::shared_ptr<InputServices>& installedInputServices() {
    static std::shared_ptr<InputServices> services = std::make_shared<InputServices>();
    return services;
}

} // namespace

InputServices& InputServices::get() {
    return *installedInputServices();
}

std::shared_ptr<InputServices> InputServices::install(std::shared_ptr<InputServices> services) {
    if (!services)
        services = std::make_shared<InputServices>();
    // The slot is never left empty, which get() relies on as it dereferences without a check.
    // Handing the returned instance back to install() restores it.
    return std::exchange(installedInputServices(), std::move(services));
}

InputServices::~InputServices() = default;

bool InputServices::hasPlayfield() {
    return engine::Playfield::getInstance() != nullptr;
}

std::shared_ptr<engine::GameObj> InputServices::getObjectAtScreenCoords(int32_t screenX, int32_t screenY) {
    const auto playfield = engine::Playfield::getInstance();
    return playfield ? playfield->getObjectAtScreenCoords(screenX, screenY) : nullptr;
}

void InputServices::multiplyZoom(double zoom, const rt::Point* anchorPoint) {
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->multiplyZoom(zoom, anchorPoint);
}

void InputServices::cycleZoom(int32_t delta) {
    if (const auto playfield = engine::Playfield::getInstance())
        playfield->cycleZoom(delta);
}

std::shared_ptr<gpu2d::display::DisplayObject> InputServices::modelOf(const engine::GameObj& object) {
    return object.model();
}

} // namespace managers
