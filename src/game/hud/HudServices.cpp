/*
 * Provides the default answers behind HudServices::get(). A default either forwards to the
 * playfield, the player or a manager, or does nothing beyond returning a neutral value, often with
 * a log line naming the call. A single shared pointer holds the implementation in use; install()
 * swaps it and hands back the old one. The dialog manager comes in through a stateless adapter
 * that looks up get() at the moment of a call, so it follows such a swap without being installed
 * again.
 */
#include "game/hud/HudServices.h"

#include "engine/defs/GlobalData.h"
#include "engine/playfield/Playfield.h"
#include "engine/tiles/Tile.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/session/StatsManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/ui/DialogManager.h"
#include "managers/ui/InputManager.h"
#include "managers/ui/vo/TutorialDialogTag.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <string>
#include <utility>

namespace game::hud {

namespace {

constexpr std::string_view kHudServicesLog = "HudServices";
constexpr std::string_view kHudServicesTutorialTags = "TutorialManager.s_TutorialDialogTags";

// The function-local static is built on first use, so get() works even before anything has been
// installed and doesn't depend on the order in which globals are initialised. It returns a
// reference to the pointer itself because install() has to move out of it and assign to it.
std::shared_ptr<HudServices>& installedHudServices() {
    static std::shared_ptr<HudServices> s_Services = std::make_shared<HudServices>();
    return s_Services;
}

// The dialog manager's and the back key's road to the HUD's neighbours.
class HudDialogServices final : public managers::DialogServices {
public:
    // This and the other one-line forwarders call get() anew instead of keeping a reference. A
    // stored reference would go on pointing at the old services after HudServices::install
    // replaced them.
    int32_t gameMode() override { return HudServices::get().gameMode(); }
    void addBackdropOnMultipleDialogs() override { HudServices::get().addBackdropOnMultipleDialogs(); }
    void removeBackdropOnMultipleDialogs() override { HudServices::get().removeBackdropOnMultipleDialogs(); }
    void hideOnFullscreenDialog() override { HudServices::get().hideOnFullscreenDialog(); }
    void showOnFullscreenDialog() override { HudServices::get().showOnFullscreenDialog(); }
    bool isChatWindowOpen() override { return HudServices::get().isChatWindowOpen(); }
    void mainHudBackButton() override { HudServices::get().mainHudBackButton(); }
    bool hasTargetTile() override { return HudServices::get().hasTargetTile(); }
    void clearTargetTile() override { HudServices::get().clearTargetTile(); }
    bool cancelPlacementButtonIsVisible() override { return HudServices::get().cancelPlacementButtonIsVisible(); }
    bool isTileSelectInProgress() override { return HudServices::get().isTileSelectInProgress(); }
    void cancelTileSelect() override { HudServices::get().cancelTileSelect(); }
    bool isPlacementInProgress() override { return HudServices::get().isPlacementInProgress(); }
    void cancelPlacement() override { HudServices::get().cancelPlacement(); }
    bool hasReplayView() override { return HudServices::get().hasReplayView(); }
    void replayBackButton() override { HudServices::get().replayBackButton(); }
    void checkArrowDisplay() override { HudServices::get().checkArrowDisplay(); }
    // Unlike the forwarders around it, this goes straight to HudCreationManager, so replacing
    // HudServices does not change how the exit confirmation is shown. It packs both texts into one
    // options object and adapts the argument-list callback to the single integer that the dialog
    // manager expects.
    void confirmationDialogExitAndroid(ResultFunction onResult, const std::string& title,
                                       const std::string& info) override {
        auto options = rt::Object::create();
        options->set("title", title);
        options->set("info", info);
        HudCreationManager::confirmationDialogExitAndroid(
            [onResult = std::move(onResult)](const std::vector<rt::Value>& arguments) {
                // An empty onResult is allowed and simply drops the answer. Otherwise the first
                // argument is the result and later ones are ignored: (2, x) reports 2, and an
                // empty list reports 0.
                if (onResult)
                    onResult(arguments.empty() ? 0 : arguments.front().toInt32());
            },
            rt::Value(options));
    }
    void exitApplication(int32_t code) override { HudServices::get().exitApplication(code); }
};

} // namespace

// The adapter has no fields, so one installation serves for whichever HudServices is current
// later.
void HudServices::installDialogServices() {
    managers::DialogServices::install(std::make_shared<HudDialogServices>());
}

// The reference stays good only while something owns the services. Fetch it again for each use
// rather than holding it across install(), since dropping the pointer returned there can destroy
// the old object.
HudServices& HudServices::get() {
    return *installedHudServices();
}

// To swap temporarily, keep the result and pass it back later: old = install(fake), then
// install(old) restores the earlier services. Discarding the result releases this slot's share in
// them.
std::shared_ptr<HudServices> HudServices::install(std::shared_ptr<HudServices> services) {
    // Moving out leaves the slot null until the next statement refills it. Nothing that calls
    // get() may run between the two, because get() dereferences the slot unchecked.
    std::shared_ptr<HudServices> previous = std::move(installedHudServices());
    installedHudServices() = services ? std::move(services) : std::make_shared<HudServices>();
    return previous;
}

// As the first virtual function not defined in the class body, this is what ties the vtable to
// this source file on platforms using the Itanium C++ ABI.
HudServices::~HudServices() = default;

// Only writes an info line; the calling default then carries on and returns its neutral value.
// Being protected and static, it is also available to derived services for calls they leave
// unanswered.
void HudServices::logUnanswered(std::string_view what) {
    rt::Log::info(kHudServicesLog, what);
}

void HudServices::initHudCreationManager() {
    logUnanswered("initHudCreationManager");
}

void HudServices::initBattleElementWheel() {
    logUnanswered("initBattleElementWheel");
}

rt::Value HudServices::gameInstance() {
    return rt::Value::null();
}

// The returned 0 is the same as for an item without a cost, so only the log line tells the two
// apart.
uint32_t HudServices::storeItemCostType(const rt::Value&) {
    logUnanswered("storeItemCostType");
    return 0;
}

void HudServices::resetLastInputTime() {
    managers::InputManager::resetLastEventTime();
}

// ---- main HUD ----

void HudServices::addBackdropOnMultipleDialogs() {}
// This hook and its neighbours for backdrops and fullscreen dialogs stay silent, so opening
// dialogs without a main HUD adds nothing to the log.
void HudServices::removeBackdropOnMultipleDialogs() {}
void HudServices::hideOnFullscreenDialog() {}
void HudServices::showOnFullscreenDialog() {}
bool HudServices::isChatWindowOpen() {
    return false;
}
void HudServices::mainHudBackButton() {
    logUnanswered("mainHudBackButton");
}
bool HudServices::hasTargetTile() {
    return false;
}
void HudServices::clearTargetTile() {
    logUnanswered("clearTargetTile");
}
void HudServices::promoPurchased() {}

void HudServices::checkCargo() {}
bool HudServices::cancelPlacementButtonIsVisible() {
    return false;
}
void HudServices::clearTargetTileHard(bool) {
    logUnanswered("clearTargetTileHard");
}
void HudServices::targetTile(const std::shared_ptr<engine::Tile>&) {
    logUnanswered("targetTile");
}
void HudServices::registerForChallenge(const std::vector<rt::Value>&) {
    logUnanswered("registerForChallenge");
}
void HudServices::deregisterFromChallenge(const std::vector<rt::Value>&) {
    logUnanswered("deregisterFromChallenge");
}
bool HudServices::hasSetChallengePets() {
    return false;
}
void HudServices::showChallengeMap() {
    logUnanswered("showChallengeMap");
}
rt::Value HudServices::getChallengeState() {
    return rt::Value::null();
}
// An empty optional means no points are known, which a caller must keep distinct from a score of
// 0.
std::optional<int32_t> HudServices::getChallengePlayerPoints(int32_t) {
    return std::nullopt;
}
// The one visibility query in this group that answers true: with the defaults the attack button is
// not held back, while chat, alliances and promotions are.
bool HudServices::canSeeAttackButton() {
    return true;
}
bool HudServices::showGlobalChat() {
    return false;
}
bool HudServices::getAlliancesAvailable() {
    return false;
}
bool HudServices::canDisplayPlayerPromotions() {
    return false;
}
void HudServices::displayPlayerPromosFromButton() {
    logUnanswered("displayPlayerPromosFromButton");
}
void HudServices::checkLevelPromos() {
    logUnanswered("checkLevelPromos");
}

// ---- game mode and music ----

int32_t HudServices::gameMode() {
    return 0;
}

void HudServices::startLevelMusic() {
    logUnanswered("startLevelMusic");
}

// The false result matters to the caller, which has already paid the fuel and relies on it to
// learn that no battle began.
bool HudServices::startBattleWithBattleTag(const std::shared_ptr<engine::CampaignPlanetTag>&,
                                           const std::shared_ptr<engine::CampaignBattleTag>&) {
    logUnanswered("startBattleWithBattleTag");
    return false;
}

std::shared_ptr<engine::RewardTag>
HudServices::rollRandomLootBeforePveBattle(const std::shared_ptr<engine::CampaignBattleTag>&) {
    logUnanswered("rollRandomLootBeforePveBattle");
    return nullptr;
}

// The empty list leaves the caller with no monsters to clean up.
std::vector<std::shared_ptr<engine::Monster>>
HudServices::createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>&) {
    logUnanswered("createMonstersWithBattleTagBeforeBattle");
    return {};
}

void HudServices::setBattleStyle(int32_t) {
    logUnanswered("setBattleStyle");
}

bool HudServices::startBattleWithSinglePlayerChallenge(const std::shared_ptr<managers::vo::ChallengeTag>&, int32_t,
                                                       const std::vector<std::shared_ptr<engine::Monster>>&) {
    logUnanswered("startBattleWithSinglePlayerChallenge");
    return false;
}

std::shared_ptr<engine::RewardTag>
HudServices::rollRandomLootBeforePvpBattle(const std::vector<std::shared_ptr<engine::Monster>>&) {
    logUnanswered("rollRandomLootBeforePvpBattle");
    return nullptr;
}

bool HudServices::startBattleWithPlayer(const std::shared_ptr<Player>&, int32_t) {
    logUnanswered("startBattleWithPlayer");
    return false;
}

// The callback is discarded without being run, so a caller must not rely on it to resume after
// this default.
void HudServices::startBattleReplayFromLog(const std::shared_ptr<managers::vo::BattleLogRecordVO>&,
                                           std::function<void()>) {
    logUnanswered("startBattleReplayFromLog");
}

bool HudServices::startBattleWithMultiplayer(const std::vector<std::shared_ptr<engine::Monster>>&, const rt::Value&,
                                             const rt::Value&, int32_t) {
    logUnanswered("startBattleWithMultiplayer");
    return false;
}

// As with the other replay call, the exit callback is dropped and not run.
void HudServices::startBattleReplayFromTournamentLog(const std::string&, const std::string&,
                                                     const std::shared_ptr<battle::BattleRecordData>&,
                                                     std::function<void()>) {
    logUnanswered("startBattleReplayFromTournamentLog");
}

// ---- playfield ----

bool HudServices::isTileSelectInProgress() {
    // Without a playfield the short circuit answers false, so callers need not check that one
    // exists.
    auto playfield = engine::Playfield::getInstance();
    return playfield && playfield->isTileSelectInProgress();
}

void HudServices::cancelTileSelect() {
    // With no playfield there is nothing to cancel, and the call ends without a log line.
    if (auto playfield = engine::Playfield::getInstance())
        playfield->cancelTileSelect();
}

bool HudServices::isPlacementInProgress() {
    auto playfield = engine::Playfield::getInstance();
    return playfield && playfield->isPlacementInProgress();
}

void HudServices::cancelPlacement() {
    if (auto playfield = engine::Playfield::getInstance())
        playfield->cancelPlacement();
}

void HudServices::clearPlayfieldInterations() {
    if (auto playfield = engine::Playfield::getInstance())
        playfield->clearPlayfieldInterations();
}

// ---- replay ----

bool HudServices::hasReplayView() {
    return false;
}

void HudServices::replayBackButton() {
    logUnanswered("replayBackButton");
}

// ---- tutorial targets ----

void HudServices::addTutorialTarget(std::string_view, const std::shared_ptr<rt::DisplayObject>&) {}
// Both overloads ignore the target and take no share in it, so registering here does not keep a
// display object alive.
void HudServices::addTutorialTarget(std::string_view, const std::shared_ptr<gpu2d::display::DisplayObject>&) {}
void HudServices::removeTutorialTarget(std::string_view, const std::shared_ptr<rt::DisplayObject>&) {}
void HudServices::checkArrowDisplay() {}

// ---- tutorial dialogs ----

void HudServices::showTutorialDialog(int32_t id) {
    logUnanswered("showTutorialDialog " + std::to_string(id));
}

// Nothing records views here: after setTutorialDialogViewed(7), asking about 7 still gives false.
bool HudServices::isTutorialDialogViewed(int32_t) {
    return false;
}

void HudServices::setTutorialDialogViewed(int32_t id) {
    logUnanswered("setTutorialDialogViewed " + std::to_string(id));
}

// Scans the table from the front on each call, with no index or cache, so a replaced table is
// picked up by the next lookup.
std::shared_ptr<managers::vo::TutorialDialogTag> HudServices::getTutorialDialog(int32_t id) {
    // Keep this value in scope until the loop ends: items points into the container it refers to.
    const rt::Value list = engine::GlobalData::get(kHudServicesTutorialTags);
    const std::vector<rt::Value>* items = nullptr;
    // The table may be either an Array or a Vector. A value that is not an object becomes a null
    // pointer, and dynamic_cast on null yields null, so both branches fail and items stays null.
    if (const auto* array = dynamic_cast<const rt::Array*>(list.isObject() ? list.asObject().get() : nullptr))
        items = &array->items();
    else if (const auto* vector =
                 dynamic_cast<const rt::VectorObject*>(list.isObject() ? list.asObject().get() : nullptr))
        items = &vector->items();
    if (!items)
        return nullptr;
    for (const rt::Value& item : *items) {
        // Entries that don't convert to a tag are skipped. The first match wins: with ids 3, 5, 5,
        // a search for 5 returns the second entry.
        if (auto tag = item.as<managers::vo::TutorialDialogTag>(); tag && tag->m_Id == id)
            return tag;
    }
    return nullptr;
}

// ---- alliances and friends ----

bool HudServices::getAlliancesUnlocked() {
    return false;
}

void HudServices::displayAllianceUI(bool) {
    logUnanswered("displayAllianceUI");
}

rt::Value HudServices::getDailyBonus() {
    return rt::Value::null();
}

// ---- chat ----

void HudServices::chatKeepExtended(bool) {}
void HudServices::updateMainHudDisplay() {}

// ---- player ----

bool HudServices::getMutedSound() {
    const auto& player = Player::player();
    return player && player->getMutedSound();
}

bool HudServices::getMutedMusic() {
    const auto& player = Player::player();
    return player && player->getMutedMusic();
}

// Without a player the setting is only logged, not kept for later, so it has to be set again once
// a player exists.
void HudServices::setMutedSound(bool muted) {
    if (const auto& player = Player::player())
        player->setMutedSound(muted);
    else
        logUnanswered("setMutedSound without a player");
}

void HudServices::setMutedMusic(bool muted) {
    if (const auto& player = Player::player())
        player->setMutedMusic(muted);
    else
        logUnanswered("setMutedMusic without a player");
}

bool HudServices::canViewRateAppDialog() {
    const auto& player = Player::player();
    return player && player->canViewRateAppDialog();
}

void HudServices::setNewRateAppLastVersion(const std::string& version) {
    if (const auto& player = Player::player())
        player->setNewRateAppLastVersion(version);
    else
        logUnanswered("setNewRateAppLastVersion without a player");
}

// The callback is handed to the player. Without a player it is dropped and not run, so the caller
// gets no sign beyond the log.
void HudServices::setPlayerName(const std::string& name, std::function<void()> callback) {
    if (const auto& player = Player::player())
        player->setPlayerName(name, std::move(callback));
    else
        logUnanswered("setPlayerName without a player");
}

bool HudServices::getReferralWindowOpen() {
    const auto& player = Player::player();
    return player && player->getReferralWindowOpen();
}

void HudServices::setReferralWindowClosed() {
    if (const auto& player = Player::player())
        player->setReferralWindowClosed();
}

// A result of 0 can simply mean that there is no player, so check it before dividing by it.
int32_t HudServices::getMaxCurrency() {
    const auto& player = Player::player();
    return player ? player->getMaxCurrency() : 0;
}

int32_t HudServices::getMaxDust() {
    const auto& player = Player::player();
    return player ? player->getMaxDust() : 0;
}

// An empty optional means there is no player, which differs from a player whose list is empty. The
// flags pass through untouched.
std::optional<std::vector<std::shared_ptr<engine::Pet>>> HudServices::getHabitatAndCryoPets(int32_t flags) {
    const auto& player = Player::player();
    if (!player)
        return std::nullopt;
    return player->getHabitatAndCryoPets(flags);
}

std::shared_ptr<engine::Tile> HudServices::getCosmicForge() {
    const auto& player = Player::player();
    return player ? player->getCosmicForge() : nullptr;
}

std::shared_ptr<engine::Tile> HudServices::getBuildingToUpgrade(std::string_view type, int32_t level) {
    const auto& player = Player::player();
    return player ? player->getBuildingToUpgrade(type, level) : nullptr;
}

bool HudServices::isAdmin() {
    const auto& player = Player::player();
    return player && player->isAdmin();
}

// ---- buildings ----

bool HudServices::isAppointmentScheduled(const std::shared_ptr<engine::Tile>& tile, uint32_t type,
                                         int32_t slot) {
    // A null tile answers false before the manager is asked.
    return tile && managers::BuildingManager::isAppointmentScheduled(tile, type, slot);
}

// ---- referral ----

std::string HudServices::formattedReferralCode() {
    // The placeholder is not empty, so testing for an empty string does not reveal that no code is
    // available.
    return "...";
}

void HudServices::addReferral(const std::string&,
                              std::function<void(int32_t playerId, const std::string& playerName)> callback) {
    logUnanswered("addReferral: no referral service yet");
    // Runs before addReferral returns, so the caller must have its state ready beforehand. The id
    // -1 with an empty name is the refusal.
    if (callback)
        callback(-1, std::string());
}

// ---- sound ----

void HudServices::playSound(int32_t soundId) {
    managers::SoundManager::playById(soundId, 0, rt::Value::null());
}

// ---- quitting ----

void HudServices::exitApplication(int32_t code) {
    rt::Application::instance().quit(code);
}

// ---- statistics ----

void HudServices::statEvent(std::string_view name, std::string_view key, std::string_view value) {
    // Key and value are copied into owned strings, so the parameters don't depend on the caller's
    // buffers. The value stays text: key "level" with value "7" is sent as the string "7", not a
    // number.
    auto params = rt::Object::create();
    params->set(std::string(key), std::string(value));
    managers::StatsManager::event(name, params);
}

// ---- game centre ----

std::optional<std::string> HudServices::gameCenterPlayerName() {
    return managers::ios::GameCenterManager::getPlayerName();
}

// ---- alliances ----

void HudServices::getCachedAlliance(int32_t, bool,
                                    std::function<void(const std::shared_ptr<challenge::ChallengeAlliance>&)>) {
    // The callback is unnamed because it is not used; a caller should show its screen without
    // waiting for the record.
    logUnanswered("getCachedAlliance");
}

void HudServices::viewChallengePlanet(const std::shared_ptr<managers::ChallengePlanet>&, bool) {
    logUnanswered("viewChallengePlanet");
}

} // namespace game::hud
