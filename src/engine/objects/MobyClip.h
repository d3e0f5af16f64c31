#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace reel::display {
class Movie;
}

namespace engine {

class DLoader;
class GameObj;
class Model;

// One animation of a creature from its two view angles, front (0) and back
// (1), each shown through its own display loader. The clip shows the
// loader of its current angle inside clipContainer, mirrored when that
// angle's first load asked for it, at the creature's scale. An angle switch
// or a scale that waits for art puts the clip in a static queue that
// update() retries once a frame until the art can be shown.
//
// The clip registers no stage handlers of its own; movies start and stop
// with the stage through the animation-library cache.
class MobyClip : public gpu2d::display::Sprite {
public:
    static constexpr std::array<int32_t, 2> angles = {0, 1};
    static constexpr std::array<const char*, 2> anglesDesc = {"FRONT", "BACK"};

    static std::shared_ptr<MobyClip> create(GameObj* parentGameObj);
    explicit MobyClip(GameObj* parentGameObj);
    ~MobyClip() override;

    // ---- the deferred queue ----------------------------------------------------------------
    // One pass over the queue; the time is not used.
    static void update(int32_t dt);
    static void addDeferredClip(const std::shared_ptr<MobyClip>& clip);
    static const std::vector<std::shared_ptr<MobyClip>>& updateMobyClips() { return s_UpdateMobyClips; }
    // An empty queue (tests).
    static void reset() { s_UpdateMobyClips.clear(); }

    // ---- loading -----------------------------------------------------------------------------
    // Loads one angle's art; the first load of an angle settles its mirroring.
    void load(const std::string& fileName, const std::string& animName, int32_t angle, bool flipX);
    void loadComplete(DLoader& loader);
    // Every angle that has a loader has finished (a clip without loaders too).
    bool allAnglesLoaded() const;

    // ---- showing -------------------------------------------------------------------------------
    // Facings 0..3 map to front, back, back, front.
    void setAngle(int32_t angle);
    int32_t curAngle() const { return m_CurAngle; }
    // Brings the current angle's loader into clipContainer at the current
    // scale; false while its art is not loaded. Without a loader for the
    // angle it shows nothing and answers true.
    bool commitScale();
    // Stored rounded to 3 decimals; applied by commitScale. A negative
    // vertical scale flips the clip itself and keeps the magnitude.
    double scaleX() const override { return m_ScaleX; }
    void setScaleX(double value) override;
    double scaleY() const override { return m_ScaleY; }
    void setScaleY(double value) override;
    double xflip(int32_t angle) const { return m_Xflips.at(static_cast<std::size_t>(angle)); }
    const std::shared_ptr<DLoader>& loaderOf(int32_t angle) const {
        return m_Clips.at(static_cast<std::size_t>(angle));
    }

    // ---- frames ---------------------------------------------------------------------------------
    // The shown model's frame and frame count (its movie's, or its vector
    // art's timeline); 0 without one.
    int32_t curFrame() const;
    int32_t totFrames() const;
    // True once per pass of the shown model's last frame.
    bool animCycleTriggered();
    // The shown model goes to the frame and plays (a still model stays as it is).
    void gotoAndPlay(int32_t frame, const std::string& label);
    // In the current loader's own coordinates.
    bool hitTestXY(int32_t x, int32_t y);
    void cleanup();
    bool isCleanedUp() const { return m_CleanedUp; }

    std::vector<bool> loaded = std::vector<bool>(2, false);
    bool customPartsSet = false;
    bool customPartsPending = false;
    std::string animName;
    std::vector<std::string> fileNames = std::vector<std::string>(2);
    std::string sound;
    std::shared_ptr<gpu2d::display::Sprite> clipContainer;
    std::shared_ptr<gpu2d::display::Sprite> shadowContainer;
    GameObj* parentGameObj = nullptr;
    bool animatedBitmapIsCMC = false;
    bool isOnStage = false;

private:
    std::shared_ptr<gpu2d::display::Sprite> getClip(int32_t angle) const;
    std::shared_ptr<reel::display::Movie> shownMovie() const;
    // The shown model when it animates (a movie or a vector-art timeline).
    std::shared_ptr<Model> shownAnimation() const;

    std::array<double, 2> m_Xflips = {1.0, 1.0};
    std::array<std::shared_ptr<DLoader>, 2> m_Clips;
    int32_t m_CurAngle = 0;
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    bool m_CleanedUp = false;
    // The model and the completed passes already counted by animCycleTriggered.
    std::weak_ptr<Model> m_CountedModel;
    int32_t m_CountedCycles = 0;

    static inline std::vector<std::shared_ptr<MobyClip>> s_UpdateMobyClips;
    static inline rt::Point s_LocalPoint;
};

} // namespace engine
