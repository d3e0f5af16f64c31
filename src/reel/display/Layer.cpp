/*
 * Turns a movie's frame number into what one timeline layer shows. The constructor makes the
 * display objects up front and adds them to the movie, so playback only switches visibility and
 * sets properties. drawFrame moves m_KeyframeIdx forward to the keyframe in force, swaps
 * m_CurrentDisplay when needed, then writes the plain or tweened values. The cursor never goes
 * back by itself: movieLooped must be called before an earlier frame is drawn. An empty m_Displays
 * marks a layer with one blank sprite and nothing to draw.
 */
#include "reel/display/Layer.h"

#include "gpu2d/display/DisplayObjectContainer.h"
#include "gpu2d/display/Quad.h"
#include "gpu2d/display/Sprite.h"
#include "reel/display/Library.h"
#include "reel/display/Movie.h"
#include "reel/mold/KeyframeMold.h"
#include "reel/mold/LayerMold.h"
#include "rt/lang/Error.h"

#include <cmath>
#include <utility>

namespace reel::display {

using gpu2d::display::DisplayObject;
using gpu2d::display::DisplayObjectPtr;

Layer::Layer(Movie& movie, std::shared_ptr<mold::LayerMold> src, Library& library, bool flipbook)
    : m_Mold(std::move(src)), m_Movie(movie) {
    const auto& keyframes = m_Mold->m_Keyframes;
    // The rest of the class indexes the first and last keyframe without checking, so an empty list
    // is refused here.
    if (keyframes.empty())
        throw rt::RangeError("Error #1125: The index -1 is out of range 0.", 1125);
    m_Name = m_Mold->m_Name;
    m_NumFrames = m_Mold->frames();

    bool isEmpty = !flipbook;
    for (const auto& keyframe : keyframes) {
        if (keyframe->m_Ref) {
            isEmpty = false;
            break;
        }
    }
    if (isEmpty) {
        m_CurrentDisplay = std::make_shared<gpu2d::display::Sprite>();
        m_Movie.addChild(m_CurrentDisplay);
    } else {
        m_Displays.reserve(keyframes.size());
        for (size_t index = 0; index < keyframes.size(); ++index) {
            const auto& ref = keyframes[index]->m_Ref;
            // Keyframes with refs A, A, B, A make three objects: the first two share one, while
            // the last gets its own because only the neighbour is compared. Neighbouring blank
            // keyframes share a sprite likewise.
            if (index > 0 && ref == keyframes[index - 1]->m_Ref) {
                m_Displays.push_back(m_Displays.back());
                continue;
            }
            DisplayObjectPtr display;
            if (ref)
                display = library.createDisplayObject(*ref);
            else
                display = std::make_shared<gpu2d::display::Sprite>();
            display->setVisible(false);
            m_Movie.addChild(display);
            m_Displays.push_back(std::move(display));
        }
        m_CurrentDisplay = m_Displays.front();
        m_CurrentDisplay->setVisible(true);
    }
    m_CurrentDisplay->setName(m_Name);
}

Layer::~Layer() = default;

void Layer::movieLooped() {
    // The cursor may already be 0, so the flag makes the next drawFrame check the display even if
    // the index does not move.
    m_NeedsKeyframeUpdate = true;
    m_KeyframeIdx = 0;
}

void Layer::advanceTime(double dt) {
    if (auto* animatable = dynamic_cast<gpu2d::animation::IAnimatable*>(m_CurrentDisplay.get()))
        animatable->advanceTime(dt);
}

void Layer::drawFrame(int32_t frame) {
    if (m_Displays.empty())
        return;
    const auto& keyframes = m_Mold->m_Keyframes;
    const int32_t lastKeyframe = static_cast<int32_t>(keyframes.size()) - 1;
    if (frame >= m_NumFrames) {
        // The layer ends before the movie does.
        m_CurrentDisplay->setVisible(false);
        m_KeyframeIdx = lastKeyframe;
        m_NeedsKeyframeUpdate = true;
        return;
    }
    // With keyframes starting at 0, 5 and 12, frame 7 stops at index 1. A jump over several
    // keyframes is caught up in one call, provided the indices ascend.
    while (m_KeyframeIdx < lastKeyframe &&
           keyframes[static_cast<size_t>(m_KeyframeIdx) + 1]->m_Index <= frame) {
        ++m_KeyframeIdx;
        m_NeedsKeyframeUpdate = true;
    }
    if (m_NeedsKeyframeUpdate) {
        const DisplayObjectPtr& display = m_Displays[static_cast<size_t>(m_KeyframeIdx)];
        if (display != m_CurrentDisplay) {
            m_CurrentDisplay->setName("");
            m_CurrentDisplay->setVisible(false);
            if (auto* movie = dynamic_cast<Movie*>(display.get()))
                movie->addedToLayer();
            m_CurrentDisplay = display;
            m_CurrentDisplay->setName(m_Name);
        }
        m_NeedsKeyframeUpdate = false;
    }

    const mold::KeyframeMold& keyframe = *keyframes[static_cast<size_t>(m_KeyframeIdx)];
    DisplayObject& display = *m_CurrentDisplay;
    // The last keyframe has no successor to tween towards, and on a keyframe's own frame the
    // progress would be 0, so both take the plain values.
    if (m_KeyframeIdx == lastKeyframe || frame == keyframe.m_Index || !keyframe.m_Tweened) {
        display.setX(keyframe.m_X);
        display.setY(keyframe.m_Y);
        display.setScaleX(keyframe.m_ScaleX);
        display.setScaleY(keyframe.m_ScaleY);
        display.setSkewX(keyframe.m_SkewX);
        display.setSkewY(keyframe.m_SkewY);
        display.setAlpha(keyframe.m_Alpha);
    } else {
        const mold::KeyframeMold& next = *keyframes[static_cast<size_t>(m_KeyframeIdx) + 1];
        // For a keyframe at 10 lasting 8 frames, frame 14 gives 0.5. Ease -1 turns that into 0.75,
        // and ease 0.5 into 0.5 * 0.5 + 0.5 * 0.25 = 0.375: the size of the ease sets how much of
        // the curve is mixed in.
        double progress = static_cast<double>(frame - keyframe.m_Index) / keyframe.m_Duration;
        const double ease = keyframe.m_Ease;
        if (ease != 0) {
            // Negative eases start fast and slow down, positive ones the reverse.
            const double curve = ease < 0 ? 1 - (1 - progress) * (1 - progress) : progress * progress;
            progress = progress * (1 - std::abs(ease)) + std::abs(ease) * curve;
        }
        display.setX(keyframe.m_X + progress * (next.m_X - keyframe.m_X));
        display.setY(keyframe.m_Y + progress * (next.m_Y - keyframe.m_Y));
        display.setScaleX(keyframe.m_ScaleX + progress * (next.m_ScaleX - keyframe.m_ScaleX));
        display.setScaleY(keyframe.m_ScaleY + progress * (next.m_ScaleY - keyframe.m_ScaleY));
        display.setSkewX(keyframe.m_SkewX + progress * (next.m_SkewX - keyframe.m_SkewX));
        display.setSkewY(keyframe.m_SkewY + progress * (next.m_SkewY - keyframe.m_SkewY));
        display.setAlpha(keyframe.m_Alpha + progress * (next.m_Alpha - keyframe.m_Alpha));
    }
    // Pivot and visibility are not tweened but change with the keyframe. Setting visibility last
    // also shows a display that was just swapped in, or one hidden past the layer's end.
    display.setPivotX(keyframe.m_PivotX);
    display.setPivotY(keyframe.m_PivotY);
    display.setVisible(keyframe.m_Visible);
}

void Layer::setColor(uint32_t color) {
    if (color == m_Color)
        return;
    m_Color = color;
    if (m_Displays.empty()) {
        colorDisplay(*m_CurrentDisplay, color);
        return;
    }
    // Hidden displays are coloured too, so a later swap shows the right colour; a shared one is
    // simply set again.
    for (const auto& display : m_Displays)
        colorDisplay(*display, color);
}

rt::Rectangle& Layer::expandBounds(const DisplayObject* targetSpace, rt::Rectangle& result) const {
    const auto& keyframe = m_Mold->m_Keyframes[static_cast<size_t>(m_KeyframeIdx)];
    if (!keyframe->m_Ref)
        return result;
    // An empty result is replaced, not widened: joining an empty rectangle at 0 with bounds from
    // 50 to 80 would stretch them to start at 0.
    if (result.isEmpty()) {
        result = m_CurrentDisplay->getBounds(targetSpace);
        return result;
    }
    const rt::Rectangle bounds = m_CurrentDisplay->getBounds(targetSpace);
    if (bounds.left() < result.left())
        result.setLeft(bounds.left());
    if (bounds.right() > result.right())
        result.setRight(bounds.right());
    if (bounds.top() < result.top())
        result.setTop(bounds.top());
    if (bounds.bottom() > result.bottom())
        result.setBottom(bounds.bottom());
    return result;
}

void Layer::colorDisplay(DisplayObject& display, uint32_t color) {
    // Movies are tested first so that their own setColor runs instead of a plain walk over
    // children. Objects of other kinds are left as they are.
    if (auto* movie = dynamic_cast<Movie*>(&display)) {
        movie->setColor(color);
    } else if (auto* quad = dynamic_cast<gpu2d::display::Quad*>(&display)) {
        quad->setColor(color);
    } else if (auto* container = dynamic_cast<gpu2d::display::DisplayObjectContainer*>(&display)) {
        for (int32_t index = container->numChildren() - 1; index >= 0; --index)
            colorDisplay(*container->getChildAt(index), color);
    }
}

} // namespace reel::display
