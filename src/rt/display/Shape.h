#pragma once

#include "rt/display/DisplayObject.h"
#include "rt/display/Graphics.h"

#include <memory>

namespace rt {

// A display object that only draws vector art; not interactive, so a press
// on it goes to its container.
class Shape : public DisplayObject {
public:
    static std::shared_ptr<Shape> create();
    Shape();
    ~Shape() override;

    Graphics& graphics() { return m_Graphics; }
    const Graphics& graphics() const { return m_Graphics; }

    std::string qualifiedClassName() const override;
    std::optional<Rectangle> contentBounds(bool includeStrokes) const override;
    bool hitTestContent(double localX, double localY) const override;
    void renderContent(RenderContext& context) const override;

private:
    Graphics m_Graphics{*this};
};

} // namespace rt
