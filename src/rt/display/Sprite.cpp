/*
 * Forwards the sprite's own bounds, hit test and rendering to its Graphics; these three overrides
 * do not look at the children.
 */
#include "rt/display/Sprite.h"

namespace rt {

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

Sprite::Sprite() = default;

// For derived classes: hands their tag on to the container base.
Sprite::Sprite(UnnamedTag tag) : DisplayObjectContainer(tag) {}

Sprite::~Sprite() = default;

std::string Sprite::qualifiedClassName() const {
    return "flash.display::Sprite";
}

std::optional<Rectangle> Sprite::contentBounds(bool includeStrokes) const {
    return m_Graphics.bounds(includeStrokes);
}

bool Sprite::hitTestContent(double localX, double localY) const {
    return m_Graphics.hitTest(localX, localY);
}

void Sprite::renderContent(RenderContext& context) const {
    m_Graphics.render(context);
}

} // namespace rt
