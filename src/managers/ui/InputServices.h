#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace rt {
class Point;
}
namespace gpu2d::display {
class DisplayObject;
}
namespace engine {
class GameObj;
}

namespace managers {

// What the input manager asks of the playfield. The default forwards to the
// current playfield (engine::Playfield::getInstance); tests install a
// recording one.
class InputServices {
public:
    static InputServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<InputServices> install(std::shared_ptr<InputServices> services);

    virtual ~InputServices();

    // Whether a playfield exists.
    virtual bool hasPlayfield();
    // The topmost playfield object under the stage point, or null.
    virtual std::shared_ptr<engine::GameObj> getObjectAtScreenCoords(int32_t screenX, int32_t screenY);
    // Multiplies the camera zoom, keeping the anchor (stage pixels) in place.
    virtual void multiplyZoom(double zoom, const rt::Point* anchorPoint);
    // The previous zoom stop for delta < 1, else the next.
    virtual void cycleZoom(int32_t delta);
    // The world sprite that shows the object (GameObj.m_Model).
    virtual std::shared_ptr<gpu2d::display::DisplayObject> modelOf(const engine::GameObj& object);
};

} // namespace managers
