/*
 * Draws a container either live, child by child, or from a cached list of quad batches, with an
 * optional clip rectangle applied first. A flatten request only sets a flag; the next render that
 * gets past the clip test compiles the subtree, and later renders replay the batches with the
 * current matrix and alpha until the cache is dropped. The clip rectangle is kept in local space,
 * converted on demand, and also narrows bounds and hit tests.
 */
#include "gpu2d/display/Sprite.h"

#include "gpu2d/core/RenderSupport.h"
#include "gpu2d/display/QuadBatch.h"
#include "gpu2d/display/Stage.h"
#include "gpu2d/events/Event.h"
#include "gpu2d/utils/BlendMode.h"
#include "gpu2d/utils/MatrixUtil.h"
#include "gpu2d/utils/RectangleUtil.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace gpu2d::display {

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

void Sprite::dispose() {
    disposeFlattenedContents();
    DisplayObjectContainer::dispose();
}

void Sprite::disposeFlattenedContents() {
    if (!mFlattenedContents)
        return;
    for (const std::shared_ptr<QuadBatch>& quadBatch : *mFlattenedContents)
        quadBatch->dispose();
    // A null cache sends the next render back to the live path, unless a flatten request is
    // pending.
    mFlattenedContents.reset();
}

void Sprite::flatten() {
    mFlattenRequested = true;
    broadcastEventWith(events::Event::FLATTEN);
}

void Sprite::unflatten() {
    // Clearing the flag also cancels a request not yet rendered, so flatten() followed at once by
    // unflatten() compiles nothing.
    mFlattenRequested = false;
    disposeFlattenedContents();
}

std::optional<rt::Rectangle> Sprite::getClipRect(const DisplayObject* targetSpace) const {
    if (!mClipRect)
        return std::nullopt;
    const rt::Matrix matrix = getTransformationMatrix(targetSpace);
    // The inverted extremes make the first corner replace all four values. All corners are needed
    // because rotation can make any of them the outermost: a 10 by 20 rectangle after a quarter
    // turn gives a 20 by 10 box.
    double minX = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    const double corners[4][2] = {{mClipRect->left(), mClipRect->top()},
                                  {mClipRect->left(), mClipRect->bottom()},
                                  {mClipRect->right(), mClipRect->top()},
                                  {mClipRect->right(), mClipRect->bottom()}};
    for (const auto& corner : corners) {
        const rt::Point point = utils::MatrixUtil::transformCoords(matrix, corner[0], corner[1]);
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    return rt::Rectangle(minX, minY, maxX - minX, maxY - minY);
}

rt::Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
    rt::Rectangle bounds = DisplayObjectContainer::getBounds(targetSpace);
    if (mClipRect)
        bounds = utils::RectangleUtil::intersect(bounds, *getClipRect(targetSpace));
    return bounds;
}

DisplayObject* Sprite::hitTest(const rt::Point& localPoint, bool forTouch) {
    // The point and the clip rectangle share the sprite's own space, so no conversion is needed,
    // and a miss rules out the children too.
    if (mClipRect && !mClipRect->contains(localPoint.x, localPoint.y))
        return nullptr;
    return DisplayObjectContainer::hitTest(localPoint, forTouch);
}

void Sprite::render(core::RenderSupport& support, double parentAlpha) {
    // Popped on every way out, also when a child's render throws.
    std::optional<core::RenderSupport::ClipRectScope> clipScope;
    if (mClipRect) {
        // An empty clip returns before the compile step below, so a pending flatten request
        // survives until a later render.
        clipScope.emplace(support, *getClipRect(stage()));
        // Everything lies outside: nothing to draw.
        if (clipScope->clipRect().isEmpty())
            return;
    }

    if (mFlattenedContents || mFlattenRequested) {
        if (!mFlattenedContents)
            mFlattenedContents = std::make_unique<std::vector<std::shared_ptr<QuadBatch>>>();
        if (mFlattenRequested) {
            QuadBatch::compile(*this, *mFlattenedContents);
            support.applyClipRect();
            // Cleared only after compile returns; if it throws, the request stays pending.
            mFlattenRequested = false;
        }

        // This path bypasses the container's render, so the sprite's own alpha is applied here:
        // 0.5 under a parent alpha of 0.5 draws at 0.25.
        const double alpha = parentAlpha * this->alpha();
        const rt::Matrix mvpMatrix = support.mvpMatrix();
        // The cached batches draw at once, so quads collected earlier must go out first to stay
        // beneath them.
        support.finishQuadBatch();
        support.raiseDrawCount(static_cast<uint32_t>(mFlattenedContents->size()));
        for (const std::shared_ptr<QuadBatch>& quadBatch : *mFlattenedContents) {
            // A batch marked AUTO has no blend mode of its own and takes the one currently set in
            // the render support.
            const std::string& blendMode = quadBatch->blendMode() == utils::BlendMode::AUTO
                                               ? support.blendMode()
                                               : quadBatch->blendMode();
            quadBatch->renderCustom(mvpMatrix, alpha, blendMode);
        }
    } else {
        DisplayObjectContainer::render(support, parentAlpha);
    }
}

} // namespace gpu2d::display
