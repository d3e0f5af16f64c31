#pragma once

#include "gpu2d/display/DisplayObjectContainer.h"

#include <memory>
#include <optional>
#include <vector>

namespace gpu2d::display {

// The concrete container. It can be flattened (its subtree compiled once
// into quad batches and drawn from those until flattened again) and clipped
// to a rectangle in its own space.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;

    void dispose() override;
    rt::Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const rt::Point& localPoint, bool forTouch = false) override;
    void render(core::RenderSupport& support, double parentAlpha) override;

    // Compiles the subtree at the next render and broadcasts "flatten".
    virtual void flatten();
    void unflatten();
    bool isFlattened() const { return mFlattenedContents != nullptr || mFlattenRequested; }

    const std::optional<rt::Rectangle>& clipRect() const { return mClipRect; }
    // Keeps its own copy.
    void setClipRect(const std::optional<rt::Rectangle>& value) { mClipRect = value; }
    // The clip rectangle's bounds in targetSpace; nullopt without one.
    std::optional<rt::Rectangle> getClipRect(const DisplayObject* targetSpace) const;

private:
    void disposeFlattenedContents();

    std::unique_ptr<std::vector<std::shared_ptr<QuadBatch>>> mFlattenedContents;
    bool mFlattenRequested = false;
    std::optional<rt::Rectangle> mClipRect;
};

} // namespace gpu2d::display
