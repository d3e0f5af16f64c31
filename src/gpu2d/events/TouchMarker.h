#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"

namespace gpu2d::events {

// The overlay shown while a second finger is simulated with the keyboard:
// child 0 marks the real finger, child 1 the mock finger, mirrored through
// a centre point. Both images share one circle texture that the marker owns.
class TouchMarker : public display::Sprite {
public:
    TouchMarker();
    ~TouchMarker() override;

    void dispose() override;

    // With withCenter the centre moves along with the real marker.
    void moveMarker(double x, double y, bool withCenter = false);
    // Sets the centre and mirrors the mock marker about it.
    void moveCenter(double x, double y);

    double realX() const;
    double realY() const;
    double mockX() const;
    double mockY() const;

private:
    display::Image& realMarker() const;
    display::Image& mockMarker() const;
    static textures::TexturePtr createTexture();

    rt::Point mCenter;
    textures::TexturePtr mTexture;
};

} // namespace gpu2d::events
