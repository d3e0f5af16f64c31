/*
 * Answers bounds, hit tests and rendering straight from the shape's Graphics. Nothing is cached
 * here, so a change to the drawing shows in all three at the next call.
 */
#include "rt/display/Shape.h"

namespace rt {

std::shared_ptr<Shape> Shape::create() {
    return std::make_shared<Shape>();
}

Shape::Shape() = default;

Shape::~Shape() = default;

std::string Shape::qualifiedClassName() const {
    return "flash.display::Shape";
}

std::optional<Rectangle> Shape::contentBounds(bool includeStrokes) const {
    return m_Graphics.bounds(includeStrokes);
}

bool Shape::hitTestContent(double localX, double localY) const {
    return m_Graphics.hitTest(localX, localY);
}

void Shape::renderContent(RenderContext& context) const {
    m_Graphics.render(context);
}

} // namespace rt
