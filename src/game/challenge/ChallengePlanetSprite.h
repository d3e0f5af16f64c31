#pragma once

#include "gpu2d/display/Sprite.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gpu2d::display {
class Image;
}
namespace gpu2d::textures {
class Texture;
}
namespace managers {
class ChallengePlanet;
}
namespace managers::vo {
class ChallengePlanetStateVO;
}
namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
} // namespace rt

namespace game::challenge {

struct ChallengeAlliance;

// Who looks at the challenge map: the player's id, the alliance of the
// player's last membership and the player's current alliance.
struct ChallengeViewer {
    double playerId = -1;
    int32_t lastAllianceId = 0;
    double allianceId = 0;
};

// One cell of the challenge map: an empty hex, or a planet's hex tinted in
// its holder's colour with the planet art, the information badge and, for
// the player's own planet, a banner; a shield with the remaining cooldown on
// planets the player may not attack again yet. The picture is composed on
// the native display list and drawn once into one GPU image; it is rebuilt
// only when the planet's defender changes.
class ChallengePlanetSprite : public gpu2d::display::Sprite {
public:
    using PlanetPtr = std::shared_ptr<managers::ChallengePlanet>;

    static constexpr uint32_t kTeamOrangeRed = 39270;
    static constexpr uint32_t kTeamPeriwinkle = 15571745;
    static constexpr uint32_t kPlayerOwnerColor = 16766720;
    static constexpr const char* kEmptyHexSymbol = "EmptyChallengeHexMC";
    static constexpr const char* kBadgeSymbol = "PlanetMapInfoChallengeMC";

    // Size 16, white, one drop shadow: the remaining time's text style.
    static const rt::Value& kTextOptions();
    static inline std::shared_ptr<gpu2d::textures::Texture> s_CachedHexTexture;
    static inline std::shared_ptr<gpu2d::textures::Texture> s_CachedShieldTexture;
    // The viewer of the map; the default reads the main player and the player services.
    static inline std::function<ChallengeViewer()> s_Viewer;
    static ChallengeViewer viewer();
    // The planet's remaining cooldown in seconds; the default asks the planet.
    static inline std::function<double(const managers::ChallengePlanet&)> s_CooldownRemaining;
    // Drops the shared textures (tests, tools).
    static void resetCaches();

    // The text of a remaining cooldown: rounded up to the next whole minute
    // (a whole number of minutes gets one more), without seconds.
    static std::string cooldownText(double remainingSeconds);

    // The tap rectangle: the picture's bounds in the tile's coordinates.
    class PlanetRectangle {
    public:
        explicit PlanetRectangle(const rt::Rectangle& clickArea) : m_ClickArea(clickArea) {}
        rt::Rectangle m_ClickArea;
    };

    // What the last rendering showed, for tools and tests.
    struct Shown {
        std::optional<uint32_t> color;
        bool banner = false;
        int32_t stars = 0;
        std::string rarity;
        std::optional<uint32_t> ownerNameColor;
        double ownershipAlpha = 1;
        int32_t renders = 0;
    };

    // Starts rendering at once; `onLoad` is called once after the first rendering.
    static std::shared_ptr<ChallengePlanetSprite> create(PlanetPtr planet, std::function<void()> onLoad);
    ChallengePlanetSprite(PlanetPtr planet, std::function<void()> onLoad);
    ~ChallengePlanetSprite() override;

    void updateDisplay();
    void updateCooldownTimer();
    // A rendering that has waited kWaitSetting milliseconds of the runtime
    // clock for its art or its alliance record completes without them (an
    // empty art layer, a neutral owner); the late part re-renders the tile.
    void checkWait();
    static constexpr std::string_view kWaitSetting = "challengeTileWaitMs";
    static constexpr int32_t kDefaultWaitMs = 10000;
    static double waitMilliseconds();
    void dispose() override;

    const Shown& shown() const { return m_Shown; }
    const std::optional<std::string>& cooldownTimerText() const { return m_CooldownTimerText; }
    bool hasShield() const { return m_CooldownShield != nullptr; }
    // The badge of the last rendering.
    const std::shared_ptr<rt::DisplayObjectContainer>& planetBadge() const { return m_PlanetBadge; }

    PlanetPtr m_ChallengePlanet;
    std::function<void()> m_OnLoadCallback;
    bool m_Rendering = false;
    std::shared_ptr<managers::vo::ChallengePlanetStateVO> m_ChallengePlanetStateAtRender;
    std::optional<PlanetRectangle> m_PlanetRectangle;

private:
    void renderPlanetSprite();
    void loadPlanetBadge();
    void loadOwnerBadge();
    void setDefendingAlliance(const std::shared_ptr<ChallengeAlliance>& alliance);
    void loadPlanet();
    void onPlanetLoadComplete(const std::shared_ptr<rt::DisplayObject>& loaded);
    void renderIfReady();
    void destroyCooldownTimer();
    void callLoadCallback();
    void rerenderLate();

    std::shared_ptr<rt::DisplayObjectContainer> m_PlanetBadge;
    std::shared_ptr<rt::DisplayObject> m_PlanetImage;
    std::shared_ptr<rt::DisplayObjectContainer> m_OwnerBadge;
    std::shared_ptr<rt::MovieClip> m_LoadingMovieClip;
    std::shared_ptr<gpu2d::display::Image> m_CooldownShield;
    // The text's texture is shared by every tile showing the same text.
    std::shared_ptr<gpu2d::display::Image> m_CooldownTimer;
    std::optional<std::string> m_CooldownTimerText;
    rt::Point m_ShieldPos;
    rt::Point m_ShieldTextPos;
    std::optional<rt::Rectangle> m_PlanetImageRect;
    // Bumped by each rendering, so a late record or art of an earlier one is dropped.
    uint32_t m_Render = 0;
    int m_RenderStarted = 0;
    // The last rendering completed without its art or its record.
    bool m_CompletedWithoutAll = false;
    Shown m_Shown;
};

} // namespace game::challenge
