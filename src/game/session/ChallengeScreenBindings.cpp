/*
 * Puts the alliance challenge's screen on the display and answers its questions about the game
 * mode, the HUD transition and its dialogs. One service object holds the challenge HUD and the
 * planet map from showScreen to removeScreen; updates, scrolling and enabling act on whichever of
 * the two exists and do nothing otherwise. Dialogs are not held here: they are made through the
 * HUD factory and later found again by their class.
 */
#include "game/session/ChallengeScreenBindings.h"

#include "engine/app/Globals.h"
#include "engine/display/Display.h"
#include "game/challenge/ChallengePlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/challenge/ChallengeHud.h"
#include "game/hud/challenge/ChallengePlanetInfoDialog.h"
#include "game/hud/challenge/OccPreBattleDialog.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/ChallengeScreenServices.h"
#include "managers/challenge/ChallengePlanetValue.h"
#include "managers/challenge/ChallengeStateValue.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Log.h"
#include "rt/events/Event.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/platform/NativeStage.h"

#include <memory>
#include <string>
#include <utility>

namespace game {

namespace {

constexpr std::string_view kChallengeScreenBindingsLog = "ChallengeScreen";

using Dialog = managers::ChallengeScreenServices::Dialog;

class GameChallengeScreen final : public managers::ChallengeScreenServices {
public:
    bool isLoading() override { return Game::isLoading(); }
    int32_t gameMode() override { return Game::gameMode(); }
    void setGameMode(int32_t mode) override {
        // Tools that run the screen without a game instance still keep the mode.
        if (Game::getInstance())
            Game::setGameMode(mode);
        else
            Game::forceSetGameMode(mode);
    }
    void doneLoadingHard() override { hud::HudManager::doneLoadingHard(); }
    void behindHudCurtain(std::function<void()> work) override {
        hud::HudManager::onTransitionHudElements(std::move(work));
    }
    // Runs the callback once, at the next finished HUD transition. With no native stage nothing is
    // registered and the callback is dropped, so a caller cannot count on it being called.
    void onceHudTransitionFinished(std::function<void()> callback) override {
        rt::NativeStage* native = Globals::nativeStage;
        if (!native)
            return;
        // The listener has to remove itself, but its id is known only after addEventListener
        // returns. The shared holder lets the lambda read the id that is filled in afterwards.
        auto id = std::make_shared<rt::ListenerId>();
        *id = native->addEventListener(hud::HudManager::kFinishHudTransition,
                                       [id, callback = std::move(callback)](rt::Event&) {
                                           // Removed before the callback runs, so a transition
                                           // that finishes during the callback does not call it a
                                           // second time.
                                           if (rt::NativeStage* stage = Globals::nativeStage)
                                               stage->removeEventListener(*id);
                                           if (callback)
                                               callback();
                                       });
    }
    void purgeNonMainPlayers() override { Player::purgeNonMainPlayers(nullptr); }

    bool hasScreen() override { return m_Hud || m_Map; }
    // Can be called again while the screen is up: the existing HUD and map are kept and the scores
    // refreshed. The map, planet and mode arguments count only when a new map is made, so a change
    // of these needs removeScreen first.
    void showScreen(const std::shared_ptr<managers::ChallengeMap>& map, const PlanetPtr& planet,
                    int32_t mode) override {
        if (!m_Hud)
            m_Hud = hud::HudCreationManager::challengeHud(
                managers::ChallengeStateValue::wrap(managers::AllianceManager::getChallengeState()));
        if (!m_Map)
            m_Map = std::make_shared<challenge::ChallengePlanetsScrollMap>(map, planet, mode);
        if (m_Hud)
            m_Hud->updateScores();
        const auto display = engine::Display::getInstance();
        const auto layer =
            display ? display->resolveClip(rt::Value(std::string(engine::Display::kLayerChallenge)))
                    : nullptr;
        // Without the layer the HUD and map stay held, so hasScreen is already true and a later
        // call tries again to attach the map.
        if (!layer) {
            rt::Log::error(kChallengeScreenBindingsLog, "no display layer challengeLayer for the map");
            return;
        }
        if (m_Map->parent() != layer.get())
            layer->addChild(m_Map);
    }
    // Each member is emptied before its object is torn down, so a nested call from close or
    // dispose does not tear the same object down twice. The map leaves its parent before it is
    // disposed.
    void removeScreen() override {
        if (const auto hud = std::exchange(m_Hud, nullptr))
            hud->close();
        if (const auto map = std::exchange(m_Map, nullptr)) {
            if (auto* parent = map->parent())
                parent->removeChild(map.get());
            map->dispose();
        }
    }
    void updateScreen() override {
        if (m_Map)
            m_Map->updateDisplay();
        if (m_Hud) {
            m_Hud->updateScores();
            m_Hud->updateDisplay();
        }
    }
    // A call without a map is not remembered; a map made later starts in its own state.
    void setMapEnabled(bool enabled) override {
        if (!m_Map)
            return;
        if (enabled)
            m_Map->enable();
        else
            m_Map->disable();
    }
    void scrollToPlanet(const PlanetPtr& planet) override {
        if (m_Hud)
            m_Hud->retractChatWindow();
        if (m_Map)
            m_Map->scrollToPlanet(planet);
    }

    // The returned pointer does not own the dialog, so the caller must neither delete it nor rely
    // on it after the dialog is gone.
    managers::ManagedDialog* openDialog(Dialog kind, const PlanetPtr& planet) override {
        const rt::Value value = managers::ChallengePlanetValue::wrap(planet);
        switch (kind) {
        case Dialog::PlanetInfo:
            return hud::HudCreationManager::challengePlanetInfoDialog(value).get();
        case Dialog::Loadout: {
            // The dialog reads the player's challenge state from AllianceManager.
            auto options = rt::Object::create();
            options->set("challengePlanet", value);
            options->set("challengePlayerState", rt::Value::null());
            return hud::HudCreationManager::spaceshipDialog(
                       managers::AllianceManager::kPartyIdAllianceChallenge, false, rt::Value(options))
                .get();
        }
        case Dialog::OccupationPreBattle:
            return hud::HudCreationManager::occPreBattleDialog(value).get();
        }
        return nullptr;
    }
    // The classes here must match what openDialog makes for the same kind. The lookup goes by
    // class alone, without regard to the planet or party the dialog was opened for.
    managers::ManagedDialog* findDialog(Dialog kind) override {
        switch (kind) {
        case Dialog::PlanetInfo:
            return managers::DialogManager::getDialogByType<hud::dialog::ChallengePlanetInfoDialog>();
        case Dialog::Loadout:
            return managers::DialogManager::getDialogByType<hud::dialog::SpaceshipDialog>();
        case Dialog::OccupationPreBattle:
            return managers::DialogManager::getDialogByType<hud::dialog::OccPreBattleDialog>();
        }
        return nullptr;
    }

private:
    std::shared_ptr<hud::dialog::ChallengeHud> m_Hud;
    std::shared_ptr<challenge::ChallengePlanetsScrollMap> m_Map;
};

} // namespace

void installChallengeScreenBindings() {
    managers::ChallengeScreenServices::install(std::make_shared<GameChallengeScreen>());
}

} // namespace game
