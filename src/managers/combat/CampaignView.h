#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class CampaignBattleTag;
class CampaignPlanetTag;
} // namespace engine
namespace rt {
class ColorTransform;
}

namespace managers {

namespace vo {
class TournamentTag;
}

// What the campaign map, the challenges and the player titles show through
// the game around them: the game mode, the HUD transition, dialogs, the
// campaign HUD and planet map, tutorials, display layers and chat line
// elements. HUD objects the view makes are opaque handles to the managers.
// The default has no HUD: it keeps the game mode, runs transitions at once,
// makes no HUD or map and shows nothing. The game installs the real one;
// tests install a fake that records every call in order.
class CampaignView {
public:
    using Handle = rt::ObjectPtr;
    using PlanetPtr = std::shared_ptr<engine::CampaignPlanetTag>;
    using BattlePtr = std::shared_ptr<engine::CampaignBattleTag>;

    static constexpr int32_t GAME_MODE_PLAY = 15;
    static constexpr int32_t GAME_MODE_MAP = 18;

    static CampaignView& current();
    // Returns the previous view; null restores the default.
    static std::shared_ptr<CampaignView> install(std::shared_ptr<CampaignView> view);

    virtual ~CampaignView();

    // ---- the game ----
    virtual bool isLoading();
    virtual int32_t gameMode();
    virtual void setGameMode(int32_t mode);
    virtual void startLevelMusic();
    virtual double nativeStageWidth();

    // ---- HUD transition and dialogs ----
    // Runs the HUD transition, then `then`.
    virtual void onTransitionHudElements(std::function<void()> then);
    virtual void flushDialogs(uint32_t flags);
    // Another dialog is shown above this one.
    virtual bool dialogIsCovered(const Handle& dialog);
    virtual void closeDialog(const Handle& dialog);
    virtual void infoDialog(std::string_view title, std::string_view info);
    virtual void pvpPreBattleDialog();
    virtual void unlockNextChallengeDifficultyDialog(const std::shared_ptr<vo::TournamentTag>& tournament,
                                                     int32_t difficulty);

    // ---- the campaign HUD ----
    // Creates and shows it; null when none could be made.
    virtual Handle campaignHud(const PlanetPtr& planet, const BattlePtr& battle, bool firstTimeBossDefeated);
    virtual void showZoomedPlanet(const Handle& hud, const PlanetPtr& planet, const BattlePtr& battle);
    virtual bool getMissionMapActive(const Handle& hud);
    virtual void startMapWithPartySelect(const Handle& hud);
    // Where the planet map's top goes, in native stage units.
    virtual double pvePlanetStartHeight();

    // ---- the planet map ----
    virtual Handle createPlanetMap(const PlanetPtr& planet, bool firstTimeBossDefeated);
    // Adds a display to the named layer at (x, y).
    virtual void addToLayer(std::string_view layer, const Handle& display, double x, double y);
    virtual void initPlanets(const Handle& map);
    virtual void enablePlanets(const Handle& map);
    virtual void disablePlanets(const Handle& map);
    virtual void cleanupPlanets(const Handle& map);
    // Prepares the planet art ahead of showing the map.
    virtual void preloadPlanets();

    // ---- tutorials ----
    virtual void showTutorialDialog(int32_t dialogId);
    virtual void setTutorialDialogViewed(int32_t dialogId);
    virtual bool showTotalControlButton();

    // ---- chat line elements (named child text elements and the background plate) ----
    virtual double childY(const Handle& element, std::string_view child);
    virtual void setChildY(const Handle& element, std::string_view child, double y);
    virtual double childHeight(const Handle& element, std::string_view child);
    virtual void setChildText(const Handle& element, std::string_view child, std::string_view text);
    virtual void setChildColor(const Handle& element, std::string_view child, uint32_t color);
    virtual void setChildVisible(const Handle& element, std::string_view child, bool visible);
    virtual void setBackgroundColorTransform(const Handle& element, const rt::ColorTransform& transform);

private:
    int32_t m_GameMode = 0;
};

} // namespace managers
