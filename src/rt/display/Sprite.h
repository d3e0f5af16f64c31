#pragma once

#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Graphics.h"

#include <memory>

namespace rt {

// A container with its own vector drawing beneath its children.
class Sprite : public DisplayObjectContainer {
public:
    static std::shared_ptr<Sprite> create();
    Sprite();
    ~Sprite() override;

    Graphics& graphics() { return m_Graphics; }
    const Graphics& graphics() const { return m_Graphics; }
    // Kept for the callers that set them; the cursor is the window's.
    bool buttonMode() const { return m_IsButtonMode; }
    void setButtonMode(bool isButtonMode) { m_IsButtonMode = isButtonMode; }
    bool useHandCursor() const { return m_IsHandCursorUsed; }
    void setUseHandCursor(bool isUsed) { m_IsHandCursorUsed = isUsed; }

    std::string qualifiedClassName() const override;
    std::optional<Rectangle> contentBounds(bool includeStrokes) const override;
    bool hitTestContent(double localX, double localY) const override;
    void renderContent(RenderContext& context) const override;

protected:
    explicit Sprite(UnnamedTag tag);

private:
    Graphics m_Graphics{*this};
    bool m_IsButtonMode = false;
    bool m_IsHandCursorUsed = true;
};

} // namespace rt
