/*
 * Keeps a stage-sized picture of the display list up to date by repainting only what changed, and
 * ties the stage to an application's frames. Changes come from the walk over the children, from
 * the bounds that removed children leave in m_PendingDirty, and from the flag that marks the whole
 * layer. renderLayer() turns them into a few pixel boxes, clears those in the layer, redraws the
 * children clipped to them and reports the union. composite() and writeCompositePng() go through
 * renderLayer(), so they use up pending changes too.
 */
#include "rt/platform/NativeStage.h"

#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/app/Log.h"
#include "rt/image/PngWriter.h"
#include "rt/display/DisplayRenderer.h"
#include "rt/display/MovieClip.h"

#include <algorithm>

namespace rt {

namespace {

// Enough separate areas to keep scattered changes cheap, few enough that
// culling against them stays cheap.
constexpr size_t kMaxDirtyAreas = 16;
// Areas closer than this merge: one larger area beats two passes.
constexpr int kMergeGap = 8;

// The cast comes before the product, so the area is computed in 64 bits.
int64_t areaOf(const PixelBox& box) {
    return static_cast<int64_t>(box.width()) * box.height();
}

PixelBox unionOf(const PixelBox& first, const PixelBox& second) {
    return PixelBox{std::min(first.left, second.left), std::min(first.top, second.top),
                    std::max(first.right, second.right), std::max(first.bottom, second.bottom)};
}

// Both axes must be within the gap: spans 0-10 and 18-30 are near (18 <= 10 + 8), 0-10 and 19-30
// are not.
bool isNear(const PixelBox& first, const PixelBox& second) {
    return first.left <= second.right + kMergeGap && second.left <= first.right + kMergeGap &&
           first.top <= second.bottom + kMergeGap && second.top <= first.bottom + kMergeGap;
}

// Whole-pixel areas inside the stage, merged until few and apart.
std::vector<PixelBox> mergeAreas(const std::vector<BoundsBox>& areas, const PixelBox& stageBox) {
    std::vector<PixelBox> boxes;
    for (const BoundsBox& area : areas) {
        const PixelBox box = intersect(pixelBoxOf(area), stageBox);
        // Areas wholly off the stage come out empty and are dropped.
        if (!box.isEmpty())
            boxes.push_back(box);
    }
    bool isMerged = true;
    // A grown box may now be near one already passed over, so the scan restarts after a merge.
    // Each merge removes a box, so the loop ends.
    while (isMerged) {
        isMerged = false;
        for (size_t i = 0; i < boxes.size() && !isMerged; ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                if (isNear(boxes[i], boxes[j])) {
                    boxes[i] = unionOf(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    isMerged = true;
                    break;
                }
            }
        }
    }
    // Still too many: join the pair whose union adds the least area. Two 10 by 10 boxes in a row,
    // 20 apart, cost 40 * 10 - 100 - 100 = 200 extra pixels.
    while (boxes.size() > kMaxDirtyAreas) {
        size_t bestFirst = 0;
        size_t bestSecond = 1;
        int64_t bestGrowth = INT64_MAX;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const int64_t growth = areaOf(unionOf(boxes[i], boxes[j])) - areaOf(boxes[i]) - areaOf(boxes[j]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestFirst = i;
                    bestSecond = j;
                }
            }
        }
        boxes[bestFirst] = unionOf(boxes[bestFirst], boxes[bestSecond]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bestSecond));
    }
    return boxes;
}

} // namespace

std::shared_ptr<NativeStage> NativeStage::create(int stageWidth, int stageHeight,
                                                 Stage3D::ContextFactory contextFactory) {
    return std::make_shared<NativeStage>(stageWidth, stageHeight, std::move(contextFactory));
}

NativeStage::NativeStage(int stageWidth, int stageHeight, Stage3D::ContextFactory contextFactory)
    : DisplayObjectContainer(UnnamedTag{}), m_Width(stageWidth), m_Height(stageHeight) {
    m_IsStage = true;
    m_Stage3Ds.push_back(Stage3D::create(std::move(contextFactory)));
}

NativeStage::~NativeStage() {
    detachFromApplication();
}

std::string NativeStage::qualifiedClassName() const {
    return "flash.display::Stage";
}

void NativeStage::resize(int stageWidth, int stageHeight) {
    if (stageWidth == m_Width && stageHeight == m_Height)
        return;
    m_Width = stageWidth;
    m_Height = stageHeight;
    // The layer is only marked here; renderLayer() replaces it when its size no longer fits. The
    // new size is stored before the event, so "resize" listeners read it.
    m_IsLayerFullyDirty = true;
    Event event(Event::kResize);
    dispatchEvent(event);
}

// Asks the shared application, so it works while the stage is attached to none.
double NativeStage::frameRate() const {
    return Application::instance().frameRate();
}

void NativeStage::setFrameRate(double framesPerSecond) {
    Application::instance().setFrameRate(framesPerSecond);
}

void NativeStage::setContextFactory(const Stage3D::ContextFactory& contextFactory) {
    for (const auto& stage3D : m_Stage3Ds)
        stage3D->setContextFactory(contextFactory);
}

// ---- frames --------------------------------------------------------------------------------

void NativeStage::attachToApplication(Application& application) {
    detachFromApplication();
    m_Application = &application;
    // Both callbacks capture this, so they must be released before the stage is gone; the
    // destructor detaches for that reason.
    m_EnterFrameListener =
        ScopedListener(application.frameEvents(), Event::kEnterFrame, [this](Event&) { runFrameEvents(); });
    m_PumpHook = ScopedHook(application, application.addPumpHook([this] { deliverScriptedInput(); }));
}

void NativeStage::detachFromApplication() {
    m_EnterFrameListener.reset();
    m_PumpHook.reset();
    m_Application = nullptr;
}

void NativeStage::runFrameEvents() {
    // Timelines move before "enterFrame" goes out, and pending scripts wait until both broadcasts
    // have been delivered.
    MovieClip::advanceAll();
    DisplayObject::broadcast(Event::kEnterFrame);
    DisplayObject::broadcast(Event::kFrameConstructed);
    MovieClip::runPendingScripts();
    DisplayObject::broadcast(Event::kExitFrame);
}

// ---- drawing -------------------------------------------------------------------------------

Rectangle NativeStage::renderLayer() {
    // A stage of size 0 still gets a layer one pixel wide or high, and one beyond kMaxSide is cut
    // to it.
    const int width = std::clamp(m_Width, 1, BitmapData::kMaxSide);
    const int height = std::clamp(m_Height, 1, BitmapData::kMaxSide);
    if (!m_Layer || m_Layer->width() != width || m_Layer->height() != height) {
        m_Layer = BitmapData::create(width, height, true, 0);
        m_IsLayerFullyDirty = true;
    }
    m_ChangedAreas.clear();
    std::vector<BoundsBox> dirtyAreas = std::move(m_PendingDirty);
    // A moved-from vector has no guaranteed contents, hence the clear. Removals noted from here on
    // collect for the next call.
    m_PendingDirty.clear();
    BoundsBox content;
    for (const auto& child : children()) {
        child->prepareForRender();
        // The walk runs even when the whole layer is dirty, because the loop also gathers the
        // bounds that decide m_HasLayerContent.
        DisplayRenderer::walk(*child, child->matrix(), m_IsLayerFullyDirty, dirtyAreas);
        content.addBox(child->m_LastSubtreeBounds);
    }
    m_HasLayerContent = content.hasPoints;
    const PixelBox stageBox{0, 0, width, height};
    if (m_IsLayerFullyDirty) {
        // One box covers everything, so the smaller areas would only add work to the merge.
        dirtyAreas.clear();
        BoundsBox whole;
        whole.addPoint(0, 0);
        whole.addPoint(width, height);
        dirtyAreas.push_back(whole);
        m_IsLayerFullyDirty = false;
    }
    const std::vector<PixelBox> boxes = mergeAreas(dirtyAreas, stageBox);
    if (boxes.empty())
        return Rectangle();

    std::vector<BoundsBox> clipBoxes;
    PixelBox changed = boxes.front();
    // Cairo draws straight into the layer's pixels, so m_Layer must not be replaced or resized
    // while this surface is in use.
    CairoSurface surface(m_Layer->pixels().data(), width, height);
    CairoContext context(surface.surface);
    for (const PixelBox& box : boxes) {
        // The rectangles gather in one path, which cairo_clip turns into a clip of their union;
        // clipBoxes hands the renderer the same areas.
        cairo_rectangle(context.cairo, box.left, box.top, box.width(), box.height());
        BoundsBox clip;
        clip.addPoint(box.left, box.top);
        clip.addPoint(box.right, box.bottom);
        clipBoxes.push_back(clip);
        changed = unionOf(changed, box);
        m_ChangedAreas.emplace_back(box.left, box.top, box.width(), box.height());
    }
    cairo_clip(context.cairo);
    // The old pixels have to go first, or translucent children would blend onto their previous
    // picture. CLEAR leaves the clipped areas transparent, and OVER then restores normal drawing.
    cairo_set_operator(context.cairo, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context.cairo);
    cairo_set_operator(context.cairo, CAIRO_OPERATOR_OVER);
    DisplayRenderer renderer(context.cairo, DisplayRenderer::Mode::Stage, std::move(clipBoxes));
    BoundsBox whole;
    whole.addPoint(0, 0);
    whole.addPoint(width, height);
    renderer.setLimit(whole);
    for (const auto& child : children())
        renderer.renderNode(*child, child->matrix(), child->colorTransform());
    // Cairo may hold back drawing, so it is flushed before the pixels are read directly.
    cairo_surface_flush(surface.surface);
    return Rectangle(changed.left, changed.top, changed.width(), changed.height());
}

std::shared_ptr<BitmapData> NativeStage::composite() {
    renderLayer();
    // The frame starts opaque in the stage colour, 0xFFFFFF becoming 0xFFFFFFFF, and the layer is
    // blended over it.
    auto frame = BitmapData::create(m_Layer->width(), m_Layer->height(), false, 0xFF000000u | m_Color);
    frame->copyPixels(*m_Layer, m_Layer->rect(), Point(), nullptr, Point(), true);
    return frame;
}

bool NativeStage::writeCompositePng(const std::filesystem::path& path) {
    const FileWriteResult written = PngWriter::write(*composite(), path);
    if (!written)
        Log::error("NativeStage", "cannot write the stage's picture: " + written.error);
    return written.ok();
}

void NativeStage::noteRemoval(DisplayObject& child) {
    // The next walk no longer meets this child, so the bounds it last had are queued to wipe its
    // picture.
    if (child.m_LastSubtreeBounds.hasPoints)
        m_PendingDirty.push_back(child.m_LastSubtreeBounds);
    const auto isInside = [&](const std::weak_ptr<EventDispatcher* const>& handle) {
        auto* object = dynamic_cast<DisplayObject*>(EventDispatcher::fromHandle(handle));
        if (!object)
            return false;
        if (object == &child)
            return true;
        // A container also answers for its descendants: removing a dialog lets go of a focused
        // field inside it.
        auto* container = dynamic_cast<DisplayObjectContainer*>(&child);
        return container && container->contains(object);
    };
    if (isInside(m_Focus))
        m_Focus.reset();
    if (isInside(m_OverTarget))
        m_OverTarget.reset();
    if (isInside(m_PressTarget))
        m_PressTarget.reset();
}

void NativeStage::setDisplayState(const std::string& state) {
    if (state == m_DisplayState)
        return;
    // Stored before the handler runs, so a handler that sets the same state again returns at once.
    // Only "fullScreen" passes true; any other string passes false.
    m_DisplayState = state;
    if (m_DisplayStateHandler)
        m_DisplayStateHandler(state == "fullScreen");
}

} // namespace rt
