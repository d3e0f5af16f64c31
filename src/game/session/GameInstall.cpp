/*
 * Connects the session to the engine, the managers, the HUD and the battle code by giving each
 * layer an object that answers its questions. installGameServices() creates and installs these
 * objects; a call that later arrives at one of them goes on to a static manager, the HUD factory
 * or the current Game. The Game and the main HUD are looked up afresh on each call, so the
 * services can be installed before either exists, and a neutral answer or the base class's own
 * covers the time without them. At the end of a battle the dialogs' results are turned into return
 * codes, or a given choice is pressed for the player. The starter choice flag is the one piece of
 * changeable state defined here.
 */
#include "game/session/GameInstall.h"

#include "engine/app/Globals.h"
#include "engine/events/MouseEvent.h"
#include "engine/playfield/PlayfieldInput.h"
#include "engine/defs/loot/LootTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/iso/IsoVec.h"
#include "engine/tiles/Tile.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleElementWheel.h"
#include "game/battle/BattleReplay.h"
#include "game/battle/BattleServices.h"
#include "game/battle/BattleView.h"
#include "game/battle/BattleViewReplay.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/battle/EndAllianceChallengeBattleDialog.h"
#include "game/hud/battle/EndBattleDialog.h"
#include "game/hud/battle/EndChallengeBattleDialog.h"
#include "game/hud/battle/EndMPTournamentBattleDialog.h"
#include "game/hud/chat/ChatWindow.h"
#include "game/campaign/GameCampaignView.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/main/LoadingScreen.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/common/ExpansionFlag.h"
#include "game/hud/common/LunarAnimation.h"
#include "game/hud/main/MainHud.h"
#include "engine/app/LocalizationManager.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/events/MouseEvent.h"
#include "game/hud/social/FriendsScrollCollection.h"
#include "game/player/Player.h"
#include "game/challenge/ChallengeAlliance.h"
#include "game/session/AllianceBindings.h"
#include "game/session/AllianceChallengeBindings.h"
#include "game/session/AllianceMessageBindings.h"
#include "game/session/ChallengeBindings.h"
#include "game/session/Debug.h"
#include "game/session/Game.h"
#include "game/session/GameActionBindings.h"
#include "game/session/GameLoader.h"
#include "game/session/GamePvpPlayers.h"
#include "game/session/GameServices.h"
#include "game/session/GameSocialServices.h"
#include "game/session/GiftBindings.h"
#include "game/session/HudDialogBindings.h"
#include "game/session/LootBindings.h"
#include "game/session/MainHudBindings.h"
#include "game/session/MissionBindings.h"
#include "game/session/PlayfieldBindings.h"
#include "game/session/PromotionBindings.h"
#include "game/session/SocialBindings.h"
#include "game/session/StoreBindings.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPool.h"
#include "game/session/TutorialBindings.h"
#include "gpu2d/display/Sprite.h"
#include "managers/alliance/AllianceManager.h"
#include "managers/alliance/AllianceVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/EconomyServices.h"
#include "managers/buildings/HomeworldManager.h"
#include "managers/buildings/PlayfieldManager.h"
#include "managers/buildings/QuantumManager.h"
#include "managers/challenge/ChallengeServices.h"
#include "managers/challenge/vo/ChallengeStateVO.h"
#include "managers/combat/PvpManager.h"
#include "managers/combat/vo/ChallengeTag.h"
#include "managers/events/EventManager.h"
#include "managers/events/LocalNotificationManager.h"
#include "managers/events/SkillPointManager.h"
#include "managers/events/TutorialManager.h"
#include "managers/events/vo/TutorialTag.h"
#include "managers/loot/DailyBonusManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "managers/loot/GiftManager.h"
#include "managers/loot/LootManager.h"
#include "managers/platform/AppTrackerManager.h"
#include "managers/platform/FacebookManager.h"
#include "managers/platform/GameCenterManager.h"
#include "managers/platform/PushNotificationManager.h"
#include "managers/platform/SocialGameServices.h"
#include "managers/session/ABTestManager.h"
#include "managers/session/CatalogueBindings.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/SessionServices.h"
#include "managers/social/GlobalChatManager.h"
#include "managers/social/LeaderboardManager.h"
#include "managers/social/ReferralManager.h"
#include "managers/store/PromotionManager.h"
#include "managers/store/StoreManager.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/store/vo/StoreItemVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/lang/Object.h"
#include "rt/platform/NativeAlert.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

namespace {

// Read when the first pet is to be chosen, not when the services are installed, so it can still be
// changed after installation.
bool s_StarterChoiceOffered = true;

} // namespace

// Has to be called before the first pet question comes up; a later call does not affect a dialog
// already opened.
void setStarterChoiceOffered(bool offered) {
    s_StarterChoiceOffered = offered;
}

namespace {

// The frame driver's recovery, the native alert and the trace switches, for
// the session layer.
class GameSessionServices final : public managers::SessionServices {
public:
    // The chat room key the session start carries, and the room the resume reports.
    void setChatLanguage(std::string_view language) override {
        managers::GlobalChatManager::setChatLanguage(language);
    }
    int32_t currentChatRoomNumber() override { return managers::GlobalChatManager::getCurrentChatRoomNumber(); }
    // A failed batch or a new session drops the replies the alliance window waits for.
    void transactionErrorWithModal(std::string_view title, std::string_view message) override {
        // The pending alliance replies are dropped before the dialog opens, so the alliance code
        // no longer waits for the failed batch while the message is shown.
        managers::AllianceManager::onSessionInterrupted();
        GameLoader::transactionErrorWithModal(title, message);
    }
    void reestablishSessionWithModal(std::string_view title, std::string_view message) override {
        // The same order as for a failed batch: first the alliance manager learns of the
        // interruption, then the loader takes over.
        managers::AllianceManager::onSessionInterrupted();
        GameLoader::reestablishSessionWithModal(title, message);
    }
    void reestablishSessionAndReloadWithModal(std::string_view title, std::string_view message) override {
        managers::AllianceManager::onSessionInterrupted();
        GameLoader::reestablishSessionAndReloadWithModal(title, message);
    }
    // Unlike its neighbours this goes straight to the loader and does not tell the alliance
    // manager about an interruption.
    void forceReloadWithModal(std::string_view title, std::string_view message) override {
        GameLoader::forceReloadWithModal(title, message);
    }
    // The form without a dialog. It still has to report the interruption, since a new session
    // makes the outstanding replies just as useless.
    void reestablishSession() override {
        managers::AllianceManager::onSessionInterrupted();
        GameLoader::staticReestablishSession();
    }
    // Carries the membership the session reports into the alliance manager, which answers the
    // alliance questions of the player and HUD services further down.
    void setAllianceMembership(int32_t allianceId, int32_t allianceRank) override {
        managers::AllianceManager::setSessionMembership(allianceId, allianceRank);
    }
    void idleForever() override { GameLoader::staticIdleForever(); }
    void showNativeAlert(std::string_view title, std::string_view message, std::string_view button,
                         AlertButton onButton) override {
        // Goes through the installed GameServices instead of the alert itself, so a different
        // installed service also changes what the session layer shows.
        GameServices::get().showNativeAlert(title, message, button, std::move(onButton));
    }
    // Ends in the loading screen by way of BoundGameServices, which sets the state and then
    // refreshes the screen.
    void showReconnecting(bool isReconnecting) override { GameServices::get().showReconnecting(isReconnecting); }
    void setTraceEnable(bool isEnabled) override { Debug::setTraceEnable(isEnabled); }
    bool getTraceEnable() const override { return Debug::getTraceEnable(); }
    void updateHud() override { hud::HudManager::update(); }
};

// The playfield's view of the session: mode, frame, press area, lights, tile
// clicks and load failures.
class SessionPlayfieldServices final : public GameInputPlayfieldServices {
public:
    void checkForNoPets() override { Player::checkForNoPets(); }
    int32_t gameMode() override { return Game::gameMode(); }
    // Counts as frame 0 until a game exists, so playfield code can ask during tool runs or early
    // loading.
    int32_t getFrameNum() override {
        const auto& game = Game::getInstance();
        return game ? game->getFrameNum() : 0;
    }
    // Without a game the base class decides on the level, which lets a level be loaded by code
    // that never creates one.
    int32_t getCurLevel() override { return Game::getInstance() ? Game::getCurLevel() : GamePlayfieldServices::getCurLevel(); }
    bool levelEditor() override { return Game::levelEditor; }
    // The press area belongs to the game; callers have to cope with null while there is none.
    std::shared_ptr<gpu2d::display::Sprite> dragZone() override {
        const auto& game = Game::getInstance();
        return game ? game->dragZone : nullptr;
    }
    // Fading is a request with no answer, so without a game it is simply dropped.
    void lightsOut(std::string_view message, double alpha, double time) override {
        if (const auto& game = Game::getInstance())
            game->lightsOut(message, alpha, time);
    }
    void lightsIn(double time) override {
        if (const auto& game = Game::getInstance())
            game->lightsIn(time);
    }
    // The tap as the game's own mouse event, so the tile under it is selected
    // or its building reacts.
    int32_t handleTileClicks(const engine::PlayfieldInputEvent& event) override {
        // No game means that nobody took the tap, which 0 tells the playfield.
        const auto& game = Game::getInstance();
        if (!game)
            return 0;
        // Game::handleTileClicks() accepts only an engine mouse event of type CLICK, so the
        // playfield's own event is rebuilt as one: a native event carrying the stage position,
        // wrapped in the engine's class. A plain event would be turned away by its type check.
        auto native = std::make_shared<rt::MouseEvent>(engine::MouseEvent::CLICK);
        native->setStagePosition(event.stageX, event.stageY);
        engine::MouseEvent click(std::move(native));
        return game->handleTileClicks(click);
    }
    // Without a game the question goes to the base class instead of being answered with a fixed
    // false.
    bool onHomeWorld() override {
        const auto& game = Game::getInstance();
        return game ? game->onHomeWorld() : GamePlayfieldServices::onHomeWorld();
    }
    // Does nothing without a game, as there is then no session whose player data could be applied.
    void applyPlayerDataToLevel() override {
        if (const auto& game = Game::getInstance())
            game->applyPlayerDataToLevel();
    }
    // Scrolling follows the game's camera, so without a game there is nothing to move.
    void updateBackgroundScrolling() override {
        if (const auto& game = Game::getInstance())
            game->updateBackgroundScrolling();
    }
    // The playfield asks for this once it has loaded: the forced form, so the
    // background is drawn for the new bounds.
    void setCameraBoundsAndReboundCamera() override {
        if (const auto& game = Game::getInstance())
            game->forceSetCameraBoundsAndReboundCamera();
    }
    // The playfield sets the bounds and rebounds itself around this call.
    void redrawWorldBackground() override {
        if (const auto& game = Game::getInstance()) {
            // Cleared before drawing because this draw satisfies a pending request. Should drawing
            // itself mark the background dirty again, that new mark is kept.
            game->backgroundDirty = false;
            game->renderBackground();
        }
    }
    // Takes the way through GameServices and so ends in the same homeworld manager call that the
    // level load uses.
    void findHomesForWaywardPets() override { GameServices::get().homeworldFindHomesForWaywardPets(); }
    void updateAddedTiles() override { GameServices::get().homeworldUpdateAddedTiles(); }
    // The economy section: buildings through the building manager (its
    // catalogue once started, the data table before), object states through
    // the playfield manager.
    std::shared_ptr<managers::vo::BuildingTagVO> getTag(int32_t buildingId) override {
        // The choice is made on each call. A tag asked for before the building manager has started
        // comes from the base class, and the same id asked for later comes from the manager.
        return managers::BuildingManager::inited() ? managers::BuildingManager::getTag(buildingId)
                                                   : GamePlayfieldServices::getTag(buildingId);
    }
    void createBuildingDataFromTile(const std::shared_ptr<engine::Tile>& tile) override {
        managers::BuildingManager::createBuildingDataFromTile(tile);
    }
    void manageBuilding(const std::shared_ptr<engine::Tile>& tile) override {
        managers::BuildingManager::manageBuilding(tile);
    }
    // The state is looked up by the object's id together with its level, so both must match what
    // was saved.
    bool hasGameObjStateData(int32_t luid, int32_t level) override {
        return managers::PlayfieldManager::hasGameObjStateData(luid, level);
    }
    // Level viewers and tools load levels without a player: nothing to keep.
    void saveGameObjState(const engine::GameObj& obj) override {
        if (Player::player())
            managers::PlayfieldManager::saveGameObjState(obj);
    }
    void updateBuildingInfo(const std::shared_ptr<engine::Tile>& tile) override {
        managers::BuildingManager::updateBuildingInfo(tile);
    }
    // Reaches the same building manager call as GameServices::handleBuildingClick(), whichever
    // layer noticed the click.
    void handleBuildingClick(const std::shared_ptr<engine::Tile>& tile) override {
        managers::BuildingManager::handleBuildingClick(tile);
    }
    std::string upgradeName(const std::shared_ptr<engine::Tile>& tile) override {
        // The tile is dereferenced below for its building tag, so a null one is answered with an
        // empty name first.
        if (!tile)
            return {};
        return managers::BuildingManager::upgradeName(tile->getBuildingTag(),
                                                      managers::BuildingManager::buildingDataOf(tile), -1);
    }
    // Custom gates open on their conditions.
    bool checkConditionsComplete(const rt::Value& conditions) override {
        // Takes the conditions as an untyped value and leaves their meaning to the event manager,
        // which also answers the player's promotion questions.
        return managers::EventManager::checkConditionsComplete(conditions);
    }
    // The tutorials' targets: the tiles' display models and the placement's controls.
    void addTutorialTarget(std::string_view name,
                           const std::shared_ptr<gpu2d::display::DisplayObject>& target) override {
        managers::TutorialManager::addTarget(name, target);
    }
    void removeTutorialTarget(std::string_view name,
                              const std::shared_ptr<gpu2d::display::DisplayObject>& target) override {
        managers::TutorialManager::removeTarget(name, target);
    }
    void onLevelLoadFailed(std::string_view fileName, std::string_view reason) override {
        // The reason is logged first, since the handler that follows is told just the level
        // number. That number is the game's current level, not one derived from the file name.
        Debug::error("level " + std::string(fileName) + " failed to load: " + std::string(reason));
        GameServices::get().levelLoadFailed(Game::getCurLevel());
    }
};

// Answers what the Player class asks about the world around it: the levels, alliance, store,
// gifts, tournaments and tutorials. Player code stays free of those managers, and the inherited
// class supplies the answers used when the starter choice is off or no game exists.
class SessionPlayerServices final : public PlayfieldPlayerServices {
public:
    // The player picks the first pet; a tool run keeps the default starter.
    void selectFirstPetDialog() override {
        // The flag selects between the dialog and the inherited behaviour, which needs nobody to
        // answer a question.
        if (s_StarterChoiceOffered)
            hud::HudCreationManager::selectFirstPetDialog();
        else
            PlayfieldPlayerServices::selectFirstPetDialog();
    }
    // Both counters come from the player, and the manager works out the reward from them; the
    // result is a plain object that setDailyBonusGift() below turns back into its type.
    rt::ObjectPtr getDailyBonusReward(int32_t lastDailyBonusGiven, int32_t totalDailyBonusGiven) override {
        return managers::DailyBonusManager::getDailyBonusReward(lastDailyBonusGiven, totalDailyBonusGiven);
    }
    void globalChatMutePlayer(int32_t playerId) override { managers::GlobalChatManager::mutePlayer(playerId); }
    void globalChatUnmutePlayer(int32_t playerId) override { managers::GlobalChatManager::unmutePlayer(playerId); }
    // Lets player code tell a running session from a tool run before it asks for things that need
    // a game.
    bool gameExists() override { return Game::getInstance() != nullptr; }
    int32_t currentLevelId() override { return Game::getCurLevel(); }
    // Loading needs a game; without one the request is dropped and the level stays as it is.
    void loadLevel(int32_t levelId) override {
        if (const auto& game = Game::getInstance())
            game->loadLevel(levelId);
    }
    // Falls back on the inherited answer when no game can say which world is shown.
    bool onHomeWorld() override {
        const auto& game = Game::getInstance();
        return game ? game->onHomeWorld() : PlayfieldPlayerServices::onHomeWorld();
    }
    int32_t getCurLevel() override { return Game::getCurLevel(); }
    void startLevelMusic(int32_t region) override {
        // The region is wrapped in an object under the key "region", because the game's music
        // method takes one untyped argument. The HUD's version of this call passes a plain true
        // instead.
        auto options = rt::Object::create();
        options->set("region", region);
        if (const auto& game = Game::getInstance())
            game->startLevelMusic(rt::Value(options));
    }
    int32_t getPromotionLevel(const rt::Value& conditions) override {
        return managers::EventManager::getPromotionLevel(conditions);
    }
    // The id is passed as a double here, and getChallengePendingPointsForAlliance() below has to
    // convert it back.
    double playerAllianceId() override { return managers::AllianceManager::playerAllianceId(); }
    // The alliance challenge's answers.
    int32_t challengeFuelMax() override { return managers::AllianceManager::getChallengeFuelMax(); }
    int32_t challengeFuelRegenPeriodMinutes() override {
        return managers::AllianceManager::getChallengeFuelRegenPeriodMinutes();
    }
    bool isInAllianceChallenge() override { return managers::AllianceManager::isInAllianceChallenge(); }
    double getChallengeTimeCompletedNormalized() override {
        return managers::AllianceManager::getChallengeTimeCompletedNormalized();
    }
    std::optional<AllianceChallengeState> getChallengeState() override {
        // Copies two alliance ids and their points into the player's own small structure, so
        // player code needs no knowledge of the manager's record. The pairs belong together by
        // position: id 0 with points 0, id 1 with points 1. No running state gives an empty
        // optional.
        const auto state = managers::AllianceManager::getChallengeState();
        if (!state)
            return std::nullopt;
        return AllianceChallengeState{
            static_cast<double>(state->m_AllianceId0), static_cast<double>(state->m_AllianceId1),
            static_cast<double>(state->m_Points0), static_cast<double>(state->m_Points1)};
    }
    // The manager counts in 32-bit ids. The id must be a whole number within that range, as the
    // cast would drop a fraction and is undefined for a value too large.
    double getChallengePendingPointsForAlliance(double allianceId) override {
        return managers::AllianceManager::getChallengePendingPointsForAlliance(
            static_cast<int32_t>(allianceId));
    }
    // The alliance chat's unread count and viewed state.
    void invalidateCachedAllianceMessages() override {
        // Forces the messages to be looked at afresh; a count taken before this call may be out of
        // date.
        managers::AllianceManager::invalidateCachedMessages();
    }
    int32_t allianceNewMessageCount() override { return managers::AllianceManager::getNumNewMessages(); }
    // The store's part of the player's questions.
    bool storeInited() override { return managers::StoreManager::inited(); }
    void setVipPromotionUnderway(bool underway) override {
        managers::StoreManager::setVipPromotionUnderway(underway);
    }
    // Returns the item as a general object, so player code does not depend on the store's item
    // class.
    rt::ObjectPtr getStoreItemById(int32_t storeItemId) override {
        return managers::StoreManager::getItemById(storeItemId);
    }
    // The friends window's list keeps what waits to be claimed.
    void setDailyBonusGift(const rt::ObjectPtr& reward) override {
        // A reward that is null or not a RewardTag arrives in the list as null, because the cast
        // yields null for both.
        hud::FriendsScrollCollection::setDailyBonusGift(std::dynamic_pointer_cast<engine::RewardTag>(reward));
    }
    // Hands over the raw list from loading; from then on the friends window's collection answers
    // how many gifts are waiting.
    void populateGiftsFromLoad(const rt::ArrayPtr& gifts) override {
        hud::FriendsScrollCollection::populateGiftsFromLoad(gifts);
    }
    // The unique id identifies the gift and the sort key is passed on for the list; both are
    // forwarded unchanged, so the caller is responsible for their values.
    void addRewardGiftToList(const std::string& uniqueId, int32_t giftSource,
                             const std::shared_ptr<engine::RewardTag>& reward, const std::string& giverName,
                             int64_t sortKey) override {
        hud::FriendsScrollCollection::addRewardGift(uniqueId, giftSource, reward, giverName, sortKey);
    }
    // Asks the same collection that setDailyBonusGift() fills, so no second flag has to be kept in
    // step.
    bool hasDailyBonusGift() override { return hud::FriendsScrollCollection::getDailyBonus() != nullptr; }
    int32_t getRewardGiftCount() override { return hud::FriendsScrollCollection::getRewardGiftCount(); }
    int32_t getMainStoreItemsUnlockedAndUnseenCount() override {
        return managers::StoreManager::getMainStoreItemsUnlockedAndUnseenCount();
    }
    // Asks the player for the items of that level and merely tests whether there are some. Without
    // a player the answer is false.
    bool hasStoreItemsAtLevel(int32_t level) override {
        const auto& player = Player::player();
        return player && !player->getStoreItemsByLevel(level).empty();
    }
    // The tournament manager's part of the player's questions.
    bool isLosingAnyTournament() override { return MPTournamentManager::isLosingAny(); }
    // The battle log and records go through the player-against-player manager.
    void loadBattleLog() override { managers::PvpManager::loadBattleLog(); }
    // The callback is moved on to the manager, so this object keeps no trace of the request.
    void getBattleRecords(const std::vector<int32_t>& battleIds, BattleLogRecordsCallback callback) override {
        managers::PvpManager::getRecords(battleIds, std::move(callback));
    }
    void loadReplayPlayerInfo(const BattleLogRecords& records, std::function<void()> callback) override {
        managers::PvpManager::loadReplayPlayerInfo(records, std::move(callback));
    }
    // An empty optional and an empty list are different answers: the first carries no list at all.
    // The manager's answer is passed through unchanged so that callers can tell them apart.
    std::optional<std::vector<int32_t>> currentTournamentEventIds() override {
        return MPTournamentManager::currentEventIds();
    }
    bool tournamentEventOpenToPlayer(int32_t eventId) override {
        return MPTournamentManager::eventOpenToPlayer(eventId);
    }
    // The tutorials hold the announcements back until the player may see them.
    bool canViewTournamentAnnouncementDialogs() override {
        return managers::TutorialManager::canViewTournamentAnnouncementDialogs();
    }
    // The tutorials.
    std::shared_ptr<const TutorialInfo> getTutorial(int32_t tutorialId) override {
        // Copies just the id and the name out of the tutorial's record. The result is a separate
        // object, so it does not follow later changes to the record, and an unknown id gives null.
        const auto tag = managers::TutorialManager::getTutorial(tutorialId);
        if (!tag)
            return nullptr;
        auto info = std::make_shared<TutorialInfo>();
        info->id = tag->id;
        info->name = tag->name;
        return info;
    }
    bool tutorialComplete(int32_t tutorialId) override {
        return managers::TutorialManager::tutorialComplete(tutorialId);
    }
    // Only shows the dialog. Marking it as viewed is the separate call below, and a caller that
    // wants a dialog once has to make both.
    void showTutorialDialog(int32_t dialogId) override {
        managers::TutorialManager::showTutorialDialog(dialogId);
    }
    void setTutorialDialogViewed(int32_t dialogId) override {
        managers::TutorialManager::setTutorialDialogViewed(dialogId);
    }
    void debugCompleteTutorial() override { managers::TutorialManager::debugCompleteTutorial(); }
    bool showTotalControlButton() override { return managers::TutorialManager::showTotalControlButton(); }
};

// Answers the HUD's questions and carries out its orders, so that dialogs and bars need no direct
// tie to the managers or the game. Battle starts go to the current Game, purchases to the store
// manager, and display requests to the main HUD. Store items travel as untyped values in both
// directions.
class SessionHudServices final : public hud::HudServices {
public:
    // "OK" on the quit question leaves as a stop signal does: "exiting" reaches
    // the game, which saves, and the run ends once the server has the save.
    // (The quit question is the only caller and asks for 0.)
    void exitApplication(int32_t code) override {
        // The code is written to the log and not passed on; leaving is requested from the
        // application instead of ending the process here, so the save can still happen.
        rt::Log::info("GameServices", "the player quits (" + std::to_string(code) + ")");
        rt::Application::instance().requestExit();
    }
    // The daily bonus waiting in the friends window's list.
    rt::Value getDailyBonus() override {
        // An absent bonus becomes an explicit null value, which callers can test in the same way
        // as the other values returned here.
        const auto& reward = hud::FriendsScrollCollection::getDailyBonus();
        return reward ? rt::Value(reward) : rt::Value::null();
    }
    bool canDisplayPlayerPromotions() override {
        return managers::PromotionManager::canDisplayPlayerPromotions();
    }
    void displayPlayerPromosFromButton() override {
        managers::PromotionManager::displayPlayerPromosFromButton();
    }
    void checkLevelPromos() override { managers::PromotionManager::checkLevelPromos(); }
    std::string formattedReferralCode() override { return managers::ReferralManager::getFormattedReferralCode(); }
    // The callback receives the referring player's id and name; it is moved into the manager and
    // belongs to it from then on.
    void addReferral(const std::string& code,
                     std::function<void(int32_t playerId, const std::string& playerName)> callback) override {
        managers::ReferralManager::addReferral(code, std::move(callback));
    }
    rt::Value gameInstance() override {
        // The game is passed as a general object so that the HUD does not depend on its class.
        const auto& game = Game::getInstance();
        return game ? rt::Value(std::static_pointer_cast<rt::Object>(game)) : rt::Value::null();
    }
    void initBattleElementWheel() override { battle::BattleElementWheel::init(); }
    // The player's alliance.
    bool getAlliancesUnlocked() override { return managers::AllianceManager::getAlliancesUnlocked(); }
    bool getAlliancesAvailable() override { return managers::AllianceManager::getAlliancesAvailable(); }
    void displayAllianceUI(bool ignoreQueue) override { managers::AllianceManager::displayAllianceUI(ignoreQueue); }
    bool isInAlliance() override { return managers::AllianceManager::isInAlliance(); }
    // Membership is tested first, since the rank has meaning just for a member. A player in an
    // alliance whose rank does not manage challenges is also refused.
    bool canManageChallenges() override {
        return managers::AllianceManager::isInAlliance() &&
               managers::AllianceManager::rankManagesChallenges(managers::AllianceManager::playerAllianceRank());
    }
    // The alliance challenge.
    int32_t getChallengeStatus() override { return managers::AllianceManager::getChallengeStatus(); }
    bool isInAllianceChallenge() override { return managers::AllianceManager::isInAllianceChallenge(); }
    // The dialog's answer arrives as a list, and its first entry is the choice. An answer list
    // starting with 3 registers 3, and an empty list registers 0.
    void registerForChallenge(const std::vector<rt::Value>& answer) override {
        managers::AllianceManager::registerForChallenge(answer.empty() ? 0 : answer.front().toInt32());
    }
    // Reads the answer by the same rule as registering, with 0 for an empty list.
    void deregisterFromChallenge(const std::vector<rt::Value>& answer) override {
        managers::AllianceManager::deregisterFromChallenge(answer.empty() ? 0 : answer.front().toInt32());
    }
    bool hasSetChallengePets() override { return managers::AllianceManager::hasSetChallengePets(); }
    void showChallengeMap() override {
        using managers::AllianceManager;
        // No planet is passed, so the map is opened in its normal form without a particular one in
        // view.
        AllianceManager::showChallengeMap(nullptr, AllianceManager::kShowChallengeMapNormal, true);
    }
    void viewChallengePlanet(const std::shared_ptr<managers::ChallengePlanet>& planet, bool refresh) override {
        managers::AllianceManager::viewChallengePlanet(planet, refresh);
    }
    // Tells a player without points from one who is not taking part: 0 means taking part with
    // none, while an empty optional means that there is no challenge state or no such player in
    // it.
    std::optional<int32_t> getChallengePlayerPoints(int32_t playerId) override {
        const auto state = managers::AllianceManager::getChallengeState();
        const auto player = state ? state->getChallengePlayer(playerId) : nullptr;
        return player ? std::optional<int32_t>(player->getPoints()) : std::nullopt;
    }
    double getTimeToNextChallenge() override { return managers::AllianceManager::getTimeToNextChallenge(); }
    void getCachedAlliance(int32_t allianceId, bool refresh,
                           std::function<void(const std::shared_ptr<challenge::ChallengeAlliance>&)> callback) override {
        // Translates the manager's alliance record into the lighter class the HUD uses. The
        // callback may run later, so it is moved into the closure.
        managers::AllianceManager::getCachedAlliance(
            allianceId, refresh, [callback = std::move(callback)](const managers::AllianceManager::AlliancePtr& record) {
                // An alliance that could not be had is not reported: the callback is simply not
                // called. Code that waits on this answer must not depend on getting one.
                if (!callback || !record)
                    return;
                // A new object is built for each answer, so the HUD may change it without touching
                // the cached record.
                auto alliance = std::make_shared<challenge::ChallengeAlliance>();
                alliance->id = record->id;
                alliance->name = record->name;
                // A record can come without its member list; the HUD then sees an alliance with no
                // members, not a failure.
                if (record->members) {
                    for (const auto& member : *record->members)
                        alliance->members.push_back({member->friendID, member->name, member->allianceId});
                }
                callback(alliance);
            });
    }
    void initHudCreationManager() override { hud::HudCreationManager::init(); }
    // The session's mode: homeworld-only dialogs show in play.
    int32_t gameMode() override { return Game::gameMode(); }
    // Passes true in place of the options object that the player's version builds.
    void startLevelMusic() override {
        if (const auto& game = Game::getInstance())
            game->startLevelMusic(rt::Value(true));
    }
    // Creating the monsters has to come first, through createMonstersWithBattleTagBeforeBattle()
    // below, because the game fights the team it stored then. The answer is false both for a
    // refused start and for a missing game.
    bool startBattleWithBattleTag(const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                                  const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        const auto& game = Game::getInstance();
        return game && game->startBattleWithBattleTag(planet, battle);
    }
    // Returns the reward for display, while the game keeps the same one for the battle.
    std::shared_ptr<engine::RewardTag>
    rollRandomLootBeforePveBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        const auto& game = Game::getInstance();
        return game ? game->rollRandomLootBeforePveBattle(battle) : nullptr;
    }
    // The list shown in the dialog leads to the same monsters the battle will use. An empty list
    // means that no team could be made, and a start after that is refused.
    std::vector<std::shared_ptr<engine::Monster>>
    createMonstersWithBattleTagBeforeBattle(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        const auto& game = Game::getInstance();
        return game ? game->createMonstersWithBattleTagBeforeBattle(battle) : Game::MonsterList{};
    }
    // Reaches the running scene through the game; without a game or a battle of the right kind
    // nothing happens.
    void setBattleStyle(int32_t style) override {
        if (const auto& game = Game::getInstance())
            game->setBattleStyle(style);
    }
    bool startBattleWithSinglePlayerChallenge(const std::shared_ptr<managers::vo::ChallengeTag>& challenge, int32_t difficulty,
                                              const std::vector<std::shared_ptr<engine::Monster>>& monsters) override {
        const auto& game = Game::getInstance();
        // Game and challenge are both tested before the tag is wrapped, so the game receives a
        // real object whose actions it can read.
        return game && challenge && game->startBattleWithSinglePlayerChallenge(rt::Value(challenge), difficulty, monsters);
    }
    std::shared_ptr<engine::RewardTag>
    rollRandomLootBeforePvpBattle(const std::vector<std::shared_ptr<engine::Monster>>& monsters) override {
        const auto& game = Game::getInstance();
        // There is no campaign battle behind a player battle, so the tag is null and the reward is
        // made from the monsters alone.
        return game ? game->rollRandomLootBeforePvpBattle(nullptr, monsters) : nullptr;
    }
    // False covers a missing game as well as a start the game refused; the reason is not passed
    // back.
    bool startBattleWithPlayer(const std::shared_ptr<Player>& opponent, int32_t pvpBattleType) override {
        const auto& game = Game::getInstance();
        return game && game->startBattleWithPlayer(opponent, pvpBattleType);
    }
    void startBattleReplayFromLog(const std::shared_ptr<vo::BattleLogRecordVO>& record,
                                  std::function<void()> onDone) override {
        const auto& game = Game::getInstance();
        // The record is dereferenced for the call, so it has to exist. If it or the game is
        // missing, onDone is never called, and the caller should not wait for it.
        if (game && record)
            game->startBattleReplayFromLog(*record, std::move(onDone));
    }
    // The party is the opponent's line-up. Opponent and pool stay untyped, and the game reads the
    // ids it needs from them.
    bool startBattleWithMultiplayer(const std::vector<std::shared_ptr<engine::Monster>>& party,
                                    const rt::Value& opponent, const rt::Value& pool,
                                    int32_t tournamentBattleId) override {
        const auto& game = Game::getInstance();
        return game && game->startBattleWithMultiplayer(party, opponent, pool, tournamentBattleId);
    }
    // A replay of a tournament fight: names and record come from the log, and onExit is moved on
    // to be called by the replay side.
    void startBattleReplayFromTournamentLog(const std::string& attacker, const std::string& defender,
                                            const std::shared_ptr<battle::BattleRecordData>& record,
                                            std::function<void()> onExit) override {
        if (const auto& game = Game::getInstance())
            game->startBattleReplayFromTournamentLog(attacker, defender, record, std::move(onExit), nullptr);
    }
    // True just while the current battle is a replay that has a view, since currentReplayView()
    // tests both.
    bool hasReplayView() override { return currentReplayView() != nullptr; }
    // The store's items as the bars and texts ask for them.
    uint32_t storeItemCostType(const rt::Value& storeItem) override {
        // A value that is not a store item has cost type 0.
        const auto item = storeItem.as<managers::vo::StoreItemVO>();
        return item ? item->getStoreItemCostType() : 0;
    }
    // This and the getters after it return the item as an untyped value, which
    // startPurchaseAsync() later turns back into an item. An item the store does not have becomes
    // null.
    rt::Value getBuyLunarItem() override { return storeItemValue(managers::StoreManager::getBuyLunarItem()); }
    rt::Value getBuyDustItem() override { return storeItemValue(managers::StoreManager::getBuyDustItem()); }
    rt::Value getBuyStarGemsItem() override {
        return storeItemValue(managers::StoreManager::getBuyStarGemsItem());
    }
    rt::Value getBuyFuelRefillItem() override {
        return storeItemValue(managers::StoreManager::getBuyFuelRefillItem());
    }
    // Starts a purchase and reports the outcome through the callback, with the item converted back
    // to an untyped value. The callback may be empty, in which case the outcome is not reported.
    void startPurchaseAsync(const rt::Value& storeItem, StorePurchaseCallback callback,
                            const rt::Value& pos) override {
        const auto item = storeItem.as<managers::vo::StoreItemVO>();
        // A value that is not a store item cannot be bought. The callback is then called at once,
        // before this method returns, with the original value and the result for insufficient
        // funds.
        if (!item) {
            if (callback)
                callback(storeItem, managers::StoreManager::kStartPurchaseResultInsufficientFunds);
            return;
        }
        managers::StoreManager::PurchaseCallback forward;
        // The wrapper is made only for a real callback. Wrapping an empty one would give the
        // manager something that looks callable and would throw when called.
        if (callback)
            forward = [callback](const managers::StoreManager::ItemPtr& bought, int32_t result) {
                callback(storeItemValue(bought), result);
            };
        // The position is optional: a value that is no object, or is an object of another class,
        // is passed as null.
        managers::StoreManager::startPurchaseAsync(item, std::move(forward),
                                                   pos.isObject() ? pos.as<engine::IsoVec>() : nullptr);
    }
    // Pays for the missing part of a price with star gems. The amount is what is still lacking,
    // and a value that is no store item reaches the manager as null.
    bool buyRemainingLunarFromStargems(int32_t amount, const rt::Value& storeItem) override {
        return managers::StoreManager::buyRemainingLunarFromStargems(
            amount, storeItem.as<managers::vo::StoreItemVO>());
    }
    bool buyRemainingDustFromStargems(int32_t amount, const rt::Value& storeItem) override {
        return managers::StoreManager::buyRemainingDustFromStargems(
            amount, storeItem.as<managers::vo::StoreItemVO>());
    }
    bool canBuyFuelRefill(double amount) override { return managers::StoreManager::canBuyFuelRefill(amount); }
    bool buyFuelRefill(double amount) override { return managers::StoreManager::buyFuelRefill(amount); }
    rt::Value getStoreItemFromTile(const std::shared_ptr<engine::Tile>& tile) override {
        // The manager takes the tile by reference, so a null tile has to be answered here.
        return tile ? storeItemValue(managers::StoreManager::getStoreItemFromTile(*tile)) : rt::Value::null();
    }
    void replayBackButton() override {
        // The view is fetched at the moment of the press, as the replay may have ended since the
        // HUD last asked.
        if (battle::BattleViewReplay* view = currentReplayView())
            view->onAndroidBackButton();
    }
    // The main HUD's section: the session's main HUD once it exists.
    void addBackdropOnMultipleDialogs() override {
        // Each call in this section fetches the main HUD anew and does nothing if it does not
        // exist. The pointer is not stored, so it cannot outlive the HUD.
        if (hud::MainHud* main = sessionMainHud())
            main->addBackdropOnMultipleDialogs();
    }
    void removeBackdropOnMultipleDialogs() override {
        if (hud::MainHud* main = sessionMainHud())
            main->removeBackdropOnMultipleDialogs();
    }
    // Counterpart of showOnFullscreenDialog(); a dialog that hides the main HUD has to call the
    // other one when it closes, or the HUD remains hidden.
    void hideOnFullscreenDialog() override {
        if (hud::MainHud* main = sessionMainHud())
            main->hideOnFullscreenDialog();
    }
    void showOnFullscreenDialog() override {
        if (hud::MainHud* main = sessionMainHud())
            main->showOnFullscreenDialog();
    }
    // No main HUD means no open chat window, so the answer is false and not an error.
    bool isChatWindowOpen() override {
        hud::MainHud* main = sessionMainHud();
        return main && main->isChatWindowOpen();
    }
    void mainHudBackButton() override {
        if (hud::MainHud* main = sessionMainHud())
            main->onAndroidBackButton();
    }
    // Has the same effect as GameServices::mainHudUpdateDisplay(), offered here to HUD code.
    void updateMainHudDisplay() override {
        if (hud::MainHud* main = sessionMainHud())
            main->updateDisplay();
    }
    // One flag for every chat window, set before or after any exists.
    void chatKeepExtended(bool keep) override { hud::ChatWindow::keepExtended(keep); }
    // Meant to be asked before clearing or replacing a selection; without a main HUD nothing can
    // be selected.
    bool hasTargetTile() override {
        hud::MainHud* main = sessionMainHud();
        return main && main->hasTargetTile();
    }
    void clearTargetTile() override {
        if (hud::MainHud* main = sessionMainHud())
            main->clearTargetTile();
    }
    // Is false without a main HUD, so a back press is not taken for cancelling a placement that
    // cannot exist.
    bool cancelPlacementButtonIsVisible() override {
        hud::MainHud* main = sessionMainHud();
        return main && main->cancelPlacementButtonIsVisible();
    }
    void clearTargetTileHard(bool forget) override {
        if (hud::MainHud* main = sessionMainHud())
            main->clearTargetTileHard(forget);
    }
    // Ends at the same main HUD as the targetTile() of GameServices, so a selection made from the
    // world and one made from a dialog share one target.
    void targetTile(const std::shared_ptr<engine::Tile>& tile) override {
        if (hud::MainHud* main = sessionMainHud())
            main->targetTile(tile);
    }
    void promoPurchased() override {
        if (hud::MainHud* main = sessionMainHud())
            main->promoPurchased();
    }
    void checkCargo() override {
        if (hud::MainHud* main = sessionMainHud())
            main->checkCargo();
    }
    // The tutorials: targets, dialogs and gates.
    void addTutorialTarget(std::string_view name, const std::shared_ptr<rt::DisplayObject>& target) override {
        managers::TutorialManager::addTarget(name, target);
    }
    void addTutorialTarget(std::string_view name,
                           const std::shared_ptr<gpu2d::display::DisplayObject>& target) override {
        managers::TutorialManager::addTarget(name, target);
    }
    // The target is given along with the name, so the manager can tell which object registered
    // under that name is meant.
    void removeTutorialTarget(std::string_view name,
                              const std::shared_ptr<rt::DisplayObject>& target) override {
        managers::TutorialManager::removeTarget(name, target);
    }
    // To be called after the display has changed, so the arrow is brought into line with the
    // targets now present.
    void checkArrowDisplay() override { managers::TutorialManager::checkArrowDisplay(); }
    void showTutorialDialog(int32_t id) override { managers::TutorialManager::showTutorialDialog(id); }
    bool isTutorialDialogViewed(int32_t id) override {
        return managers::TutorialManager::isTutorialDialogViewed(id);
    }
    void setTutorialDialogViewed(int32_t id) override {
        managers::TutorialManager::setTutorialDialogViewed(id);
    }
    // Before the manager's start-up the records come from the data table.
    std::shared_ptr<managers::vo::TutorialDialogTag> getTutorialDialog(int32_t id) override {
        // The choice is made per call, so a dialog asked for early still gets its text, and later
        // ones come from the manager.
        return managers::TutorialManager::inited() ? managers::TutorialManager::getTutorialDialog(id)
                                                   : hud::HudServices::getTutorialDialog(id);
    }
    bool canSeeAttackButton() override { return managers::TutorialManager::canSeeAttackButton(); }
    bool showGlobalChat() override { return managers::TutorialManager::showGlobalChat(); }
    bool showSocialButton() override { return managers::TutorialManager::showSocialButton(); }
    bool showShopButton() override { return managers::TutorialManager::showShopButton(); }
    bool canUpgradeBuilding() override { return managers::TutorialManager::canUpgradeBuilding(); }
    bool canEditTeam() override { return managers::TutorialManager::canEditTeam(); }
    bool canCancelBreeding() override { return managers::TutorialManager::canCancelBreeding(); }
    bool canSendAllianceMessage() override { return managers::AllianceManager::canSendAllianceMessage(); }

private:
    // Turns a store item into an untyped value, with null for a missing item. The item is passed
    // by its object base and keeps its real class, so as<StoreItemVO>() can recover it later.
    static rt::Value storeItemValue(const std::shared_ptr<managers::vo::StoreItemVO>& item) {
        return item ? rt::Value(std::static_pointer_cast<rt::Object>(item)) : rt::Value::null();
    }
    // Finds the view of a running replay. It is null without a game, during a battle that is no
    // replay, and while the replay has no view. The raw pointer is borrowed from the battle and
    // must be used at once, not kept.
    static battle::BattleViewReplay* currentReplayView() {
        const auto& game = Game::getInstance();
        const auto* replay = game ? dynamic_cast<battle::BattleReplay*>(game->m_Battle.get()) : nullptr;
        return replay ? replay->replayView() : nullptr;
    }
};

// Gives the battle code the two things it needs from the session: whether the application is
// active and what a loot id refers to.
class SessionBattleServices final : public battle::BattleServices {
public:
    // Asked of the game class itself, so it works without a game instance.
    bool isAppActive() override { return Game::IsActive(); }
    std::shared_ptr<engine::LootTag> getLootTag(int32_t id) override { return managers::LootManager::getTagById(id); }
};

// A dialog's close as the end of a battle reads it: its result, 4 without one.
hud::HudCreationManager::Callback endDialogReturnOf(GameServices::ReturnCallback onClose) {
    // Converts a dialog's argument list into one number. A list starting with 2 gives 2; an empty
    // list, or one starting with something that is no number, counts as leaving. The callback may
    // be empty and is then ignored.
    return [onClose = std::move(onClose)](const std::vector<rt::Value>& arguments) {
        if (onClose)
            onClose(arguments.empty() || !arguments[0].isNumber() ? hud::dialog::ConfirmationDialog::kReturnTypeExit
                                                                  : arguments[0].toInt32());
    };
}
// Presses a button of an end dialog without a player, provided a choice was given in advance.
// Without such a choice, or without a dialog, it does nothing and the player decides.
template <typename D> void pressGivenEndChoice(const std::shared_ptr<D>& dialog) {
    if (!dialog || !GameServices::battleEndChoiceGiven())
        return;
    // The press may wait in a queue. A weak pointer lets the dialog be destroyed meanwhile, and
    // the queued call then finds nothing to press.
    const std::weak_ptr<D> weak = dialog;
    const auto press = [weak] {
        // The dialog can still exist although it has been closed already; pressing it again would
        // report a second end for the same battle.
        if (const auto open = weak.lock(); open && !open->isClosed())
            open->choose(GameServices::battleEndChoice());
    };
    // With a game the press is queued, so the code that opened the dialog finishes first. Without
    // one there is no queue being worked off, and the press happens directly, before this function
    // returns.
    if (Game::getInstance())
        Game::queueFunc([press](const std::vector<rt::Value>&) { press(); }, {}, 0);
    else
        press();
}

// The default services, with the parts whose class exists bound to it.
class BoundGameServices final : public GameServices {
public:
    // The boss's last word after a boss battle; a given "battleEndChoice"
    // keeps headless runs and tools going without it.
    void npcDefeatDialog(Callback onClose, const std::shared_ptr<engine::CampaignBattleTag>& battle,
                         bool battleWon) override {
        // The inherited version replaces the dialog, so a run without a player does not stop at a
        // window nobody closes.
        if (battleEndChoiceGiven()) {
            GameServices::npcDefeatDialog(std::move(onClose), battle, battleWon);
            return;
        }
        // The dialog reports a list of arguments, but the caller wants to know just that it has
        // closed, so the list is dropped.
        hud::HudCreationManager::npcDefeatDialog(
            [onClose = std::move(onClose)](const std::vector<rt::Value>&) {
                if (onClose)
                    onClose();
            },
            battle, battleWon);
    }
    // The end of a campaign or player-against-player battle; a given
    // "battleEndChoice" presses its button on the next frame, so headless
    // runs and tools keep their answer.
    void endBattleDialog(ReturnCallback onClose, battle::Battle& battle, const battle::EndBattleItemsVO& items,
                         const std::shared_ptr<engine::CampaignPlanetTag>& planet,
                         const std::shared_ptr<engine::CampaignBattleTag>& battleTag) override {
        // The items are copied into a shared object, because the dialog stays open after this call
        // while the reference may not last. The close is reported as a number: the first argument
        // if it is one, otherwise the code for leaving.
        auto dialog = hud::HudCreationManager::endBattleDialog(
            [onClose = std::move(onClose)](const std::vector<rt::Value>& arguments) {
                if (onClose)
                    onClose(arguments.empty() || !arguments[0].isNumber()
                                ? hud::dialog::ConfirmationDialog::kReturnTypeExit
                                : arguments[0].toInt32());
            },
            battle.outcome(), std::make_shared<battle::EndBattleItemsVO>(items), planet, battleTag);
        // Logged so that headless runs show which dialog ended the battle and what it was told.
        if (dialog)
            rt::Log::info("GameServices", "end of battle: EndBattleDialog open");
        // Without a given choice the dialog is left to the player.
        if (!dialog || !battleEndChoiceGiven())
            return;
        // Follows the rule of pressGivenEndChoice(), with a log line added at the moment of the
        // press. The weak pointer again keeps the queued call from holding the dialog.
        const std::weak_ptr<hud::dialog::EndBattleDialog> weak = dialog;
        const auto press = [weak] {
            if (const auto open = weak.lock(); open && !open->isClosed()) {
                rt::Log::info("GameServices",
                              "end of battle: EndBattleDialog pressed " + std::to_string(battleEndChoice()));
                open->choose(battleEndChoice());
            }
        };
        // Queued when there is a game, so the dialog is not closed while it is still being opened.
        if (Game::getInstance())
            Game::queueFunc([press](const std::vector<rt::Value>&) { press(); }, {}, 0);
        else
            press();
    }
    // The ends of alliance-challenge, trial and tournament battles, by the
    // same rule: a given "battleEndChoice" presses on the next frame.
    void endAllianceChallengeBattleDialog(ReturnCallback onClose, battle::Battle& battle,
                                          const battle::EndBattleItemsVO& items, const rt::Value& planet) override {
        // The dialog's close and the automatic press use the same path, so the battle's end code
        // receives its result in the same form either way.
        pressGivenEndChoice(hud::HudCreationManager::endAllianceChallengeBattleDialog(
            endDialogReturnOf(std::move(onClose)), battle.outcome(), std::make_shared<battle::EndBattleItemsVO>(items), planet));
    }
    void endChallengeBattleDialog(ReturnCallback onClose, battle::Battle& battle, const battle::EndBattleItemsVO& items,
                                  const rt::Value& challenge, int32_t difficulty) override {
        // The challenge arrives untyped; a value of another class reaches the dialog as null.
        pressGivenEndChoice(hud::HudCreationManager::endChallengeBattleDialog(
            endDialogReturnOf(std::move(onClose)), battle.outcome(), std::make_shared<battle::EndBattleItemsVO>(items),
            challenge.as<managers::vo::ChallengeTag>(), difficulty));
    }
    // Tells the dialog the outcome and the pool but no items, in contrast to the other end
    // dialogs.
    void endMPTournamentBattleDialog(ReturnCallback onClose, battle::Battle& battle, const rt::Value& pool) override {
        pressGivenEndChoice(hud::HudCreationManager::endMPTournamentBattleDialog(
            endDialogReturnOf(std::move(onClose)), battle.outcome(), pool.as<TournamentPool>()));
    }
    void newsPanelsReceived(const std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>>& panels) override {
        showNewsPanels(panels);
    }
    // The alliance challenge.
    bool isInAllianceChallenge() override { return managers::AllianceManager::isInAllianceChallenge(); }
    // The challenge battle start uses this to shorten the server timeout when the challenge ends
    // soon.
    double challengeTimeRemaining() override { return managers::AllianceManager::getChallengeTimeRemaining(); }
    // Its battles: the planet's defenders, background and points, the reports at the end, the map around.
    MonsterVector challengePlanetMonsters(const rt::Value& p) override {
        return ChallengeBattleBindings::planetMonsters(p);
    }
    int32_t challengePlanetDefenderId(const rt::Value& p) override {
        return ChallengeBattleBindings::planetDefenderId(p);
    }
    int32_t challengePlanetPointValue(const rt::Value& p) override {
        return ChallengeBattleBindings::planetPointValue(p);
    }
    BattleBackground challengePlanetBattleBackground(const rt::Value& p) override {
        return ChallengeBattleBindings::planetBattleBackground(p);
    }
    // The star rating is not used for these battles. The parameters are the list made at the
    // start, with the planet first and the battle id second.
    std::optional<RewardVector> endChallengeBattleCallback(battle::Battle& scene, uint32_t,
                                                           const rt::Value& params) override {
        return ChallengeBattleBindings::endBattle(scene, params);
    }
    void showChallengeMap(const rt::Value& p) override { ChallengeBattleBindings::showChallengeMap(p); }
    void hideChallengeMapWithoutTransition() override {
        ChallengeBattleBindings::hideChallengeMapWithoutTransition();
    }
    // The main HUD.
    std::shared_ptr<rt::DisplayObjectContainer> createMainHud() override { return createSessionMainHud(); }
    // The player can finish loading in a run without a main HUD, so its absence is an ordinary
    // case.
    void mainHudPlayerLoaded() override {
        if (hud::MainHud* main = sessionMainHud())
            main->onPlayerLoaded();
    }
    void mainHudUpdateDisplay() override {
        if (hud::MainHud* main = sessionMainHud())
            main->updateDisplay();
    }
    void mainHudCheckPromos() override {
        if (hud::MainHud* main = sessionMainHud())
            main->checkPromos();
    }
    // Reached from the game's tile clicks, while the version in the HUD services is reached from
    // dialogs.
    void targetTile(const std::shared_ptr<engine::Tile>& tile) override {
        if (hud::MainHud* main = sessionMainHud())
            main->targetTile(tile);
    }
    void clearTargetTile() override {
        if (hud::MainHud* main = sessionMainHud())
            main->clearTargetTile();
    }
    // An attacker's view of the home keeps the player out until it ends.
    void checkValidLogin(Callback onValid, WaitingCallback onWaiting) override {
        // Both callbacks are handed over: one for a login that may go on, the other for one that
        // has to wait.
        managers::PvpManager::checkValidLogin(std::move(onValid), std::move(onWaiting));
    }
    void loadBattleLog() override { managers::PvpManager::loadBattleLog(); }
    // The optional is passed through as it is, so the caller can tell an answer without records
    // from no answer.
    std::optional<std::vector<std::shared_ptr<vo::BattleLogRecordVO>>>
    battleRecordsAfterTime(int32_t time) override {
        return managers::PvpManager::getBattleRecordsAfterTime(time);
    }
    bool needToWaitForLogin(int32_t lastViewTime) override {
        return managers::PvpManager::needToWaitForLogin(lastViewTime);
    }
    int32_t getLastViewTime() override { return managers::PvpManager::getLastViewTime(); }
    // Tells the platform and social managers that loading is over. Managers the loader addresses
    // by name are handled in managerGameLoadComplete() instead.
    void platformGameLoadComplete() override {
        managers::ios::GameCenterManager::onGameLoadComplete();
        managers::ios::FacebookManager::onGameLoadComplete();
        managers::GiftManager::onGameLoadComplete();
        managers::LeaderboardManager::onGameLoadComplete();
    }
    void initPushNotifications() override { managers::PushNotificationManager::init(); }
    // Starts advertising, analytics and attribution one after the other, as a single step of the
    // loading sequence.
    void initAppTrackers() override {
        managers::AppTrackerManager::initInterstitialAds();
        managers::AppTrackerManager::initAnalytics();
        managers::AppTrackerManager::initAttribution();
    }
    void abTestAssignment() override { managers::ABTestManager::doABTestAssignment(); }
    // Passes the end of loading to the one manager named. The name must match exactly, including
    // case, and an unknown name is ignored without a message, so a new manager needs its own test
    // here as well as its name in the caller.
    void managerGameLoadComplete(std::string_view manager) override {
        if (manager == "EventManager")
            managers::EventManager::onGameLoadComplete();
        if (manager == "LootManager")
            managers::LootManager::onGameLoadComplete();
        if (manager == "SkillPointManager")
            managers::SkillPointManager::onGameLoadComplete();
        if (manager == "LocalNotificationManager")
            managers::LocalNotificationManager::onGameLoadComplete();
        if (manager == "StoreManager")
            managers::StoreManager::onGameLoadComplete();
        if (manager == "PromotionManager")
            managers::PromotionManager::onGameLoadComplete();
        if (manager == "AllianceManager")
            managers::AllianceManager::onGameLoadComplete();
        if (manager == "GlobalChatManager")
            managers::GlobalChatManager::onGameLoadComplete();
        if (manager == "ReferralManager")
            managers::ReferralManager::onGameLoadComplete();
    }
    bool storeInited() override { return managers::StoreManager::inited(); }
    // The offers open when anything can be offered.
    void displayPlayerPromotions() override {
        if (managers::PromotionManager::canDisplayPlayerPromotions())
            managers::PromotionManager::displayPlayerPromosFromButton();
    }
    // Back from a battle.
    void updateStoreItems() override { managers::StoreManager::updateStoreItems(); }
    // The main player's special offers.
    void requestPurchases() override {
        // The offers belong to the main player; without one there is nothing to ask for.
        if (const auto& player = Player::player())
            player->requestSpecialOffers();
    }
    // Starts the notifications; rescheduling the appointments is a separate call that can be
    // repeated.
    void localNotificationInit() override { managers::LocalNotificationManager::init(); }
    void localNotificationReschedule() override { managers::LocalNotificationManager::rescheduleAppointments(); }
    void battleInit() override { battle::Battle::init(); }
    // Every reward through the loot service.
    void expandRewards(RewardVector& rewards, Player& player) override {
        managers::LootManager::expandRewards(rewards, &player);
    }
    // The reason travels with the reward to the loot manager, so each grant can be traced to its
    // cause.
    void giveReward(const RewardPtr& reward, std::string_view reason) override {
        managers::LootManager::giveReward(reward, reason);
    }
    // Looks up the battle's spawns and passes them on together with the bonus. In the campaign
    // roll that bonus is the rune drop rate of the battle.
    RewardPtr createDynamicBattleRewardTag(const engine::CampaignBattleTag& battle, double bonus) override {
        return managers::LootManager::createDynamicBattleRewardTag(
            &battle, managers::LootManager::getBattleSpawns(battle), bonus);
    }
    // The battle is a pointer because it may be null, as it is for battles against players.
    RewardPtr createDynamicBattleRewardTagFromMonsters(const engine::CampaignBattleTag* battle,
                                                       const MonsterVector& monsters) override {
        return managers::LootManager::createDynamicBattleRewardTagFromMonsters(battle, monsters, 0);
    }
    void closeAllDialogs() override { managers::DialogManager::closeAll(); }
    std::shared_ptr<WaitingDialog> gettingAttackedDialog() override { return gettingAttackedDialogBinding(); }
    // Supplies the limit against which the battle start compares the party's pet count. An empty
    // answer means that the exception for full tournament parties does not apply.
    std::optional<int32_t> tournamentMaxParty(const rt::Value& event) override {
        return MPTournamentManager::maxParty(event);
    }
    // Medals and wins are the server's: the victory is reported, nothing is granted here.
    std::optional<RewardVector> tournamentBattleVictory(bool victory, uint32_t,
                                                        const rt::Value& params) override {
        // The parameters are the list from the battle start, so the server's battle id has to be
        // in its place by now; the manager reads it from there.
        MPTournamentManager::battleVictoryFromParams(victory, params);
        return std::nullopt;
    }
    void tournamentDialog(int32_t mode, const rt::Value& pool) override {
        tournamentDialogBinding(mode, pool);
    }
    void
    loginBattleReportDialog(const std::vector<std::shared_ptr<vo::BattleLogRecordVO>>& records) override {
        loginBattleReportDialogBinding(records);
    }
    // The elapsed time is in milliseconds and should be the time since the last call, as buildings
    // are advanced by it.
    void buildingUpdate(int32_t elapsedMs) override { managers::BuildingManager::update(elapsedMs); }
    void clearUpdateTiles() override { managers::BuildingManager::clearUpdateTiles(); }
    void handleBuildingClick(const std::shared_ptr<engine::Tile>& tile) override {
        managers::BuildingManager::handleBuildingClick(tile);
    }
    int32_t tileSelectSoundId() override { return managers::BuildingManager::tileSelectSoundId(); }
    // The level load's home-world steps: the player's build table and expansions.
    void homeworldSetup(const std::shared_ptr<Player>& owner) override {
        // The manager does not know the Player class, so each call wraps the owner in an economy
        // player. The wrapper is made anew each time and is not shared between the calls.
        managers::HomeworldManager::setupHomeworld(makeEconomyPlayer(owner));
    }
    void homeworldCheckChanges(const std::shared_ptr<Player>& owner) override {
        managers::HomeworldManager::checkHomeworldChanges(makeEconomyPlayer(owner));
    }
    // Compares the loaded tiles with the owner's records, so it needs both: the tiles of the level
    // just loaded and the player they belong to.
    void homeworldCheckPlayfieldTable(const std::vector<std::shared_ptr<engine::Tile>>& tiles,
                                      const std::shared_ptr<Player>& owner) override {
        managers::HomeworldManager::checkPlayfieldTable(tiles, makeEconomyPlayer(owner));
    }
    void homeworldAddTiles(const std::vector<std::shared_ptr<engine::Tile>>& tiles) override {
        managers::HomeworldManager::addTiles(tiles);
    }
    // The manager holds the list of added tiles across calls, so clearing it is a step of its own.
    void homeworldClearAddedTiles() override { managers::HomeworldManager::clearAddedTiles(); }
    void homeworldUpdateAddedTiles() override { managers::HomeworldManager::updateAddedTiles(); }
    void homeworldFindHomesForWaywardPets() override { managers::HomeworldManager::findHomesForWaywardPets(); }
    // The loading screen is the dialog factory's.
    void showLoadingScreen(bool firstTimePlayer) override {
        hud::HudCreationManager::showLoadingScreen(firstTimePlayer);
    }
    void updateLoadingScreen() override { hud::HudCreationManager::updateLoadingScreen(); }
    void showReconnecting(bool isReconnecting) override {
        // The state is set before the refresh, because the refresh is what makes the new state
        // visible.
        hud::main::LoadingScreen::setReconnecting(isReconnecting);
        hud::HudCreationManager::updateLoadingScreen();
    }
    // Hiding and dismissing are separate requests to the factory, and isLoadingScreenDone() is the
    // way to find out whether the screen has finished.
    void hideLoadingScreen() override { hud::HudCreationManager::hideLoadingScreen(); }
    void dismissLoadingScreen() override { hud::HudCreationManager::dismissLoadingScreen(); }
    bool isLoadingScreenDone() override { return hud::HudCreationManager::isLoadingScreenDone(); }
    // In a window the modal alert, headless logged and pressed after "alertAutoAnswerMs".
    void showNativeAlert(std::string_view title, std::string_view message, std::string_view button,
                         Callback onButton) override {
        rt::NativeAlert::shared().show(title, message, button, std::move(onButton));
    }
    // The tutorials.
    void tutorialUpdate() override { managers::TutorialManager::update(); }
    // Tells the tutorials that a reload begins; tutorialOnGameLoadComplete() is its counterpart at
    // the end.
    void tutorialOnStartReload() override { managers::TutorialManager::onStartReload(); }
    void tutorialOnGameLoadComplete() override { managers::TutorialManager::onGameLoadComplete(); }
    bool tutorialShowDailyBonus() override { return managers::TutorialManager::showDailyBonus(); }
    bool tutorialFinished() override { return managers::TutorialManager::finishedTutorial(); }
    // The shield lesson at the end of loading is shown once.
    void tutorialShowDialog(int32_t id) override {
        // Shown and marked as viewed in one go. showTutorialDialog() below does not mark the
        // dialog, so the two are not interchangeable.
        managers::TutorialManager::showTutorialDialog(id);
        managers::TutorialManager::setTutorialDialogViewed(id);
    }
    void tutorialCheckArrowDisplay() override { managers::TutorialManager::checkArrowDisplay(); }
    void showTutorialDialog(int32_t id) override { managers::TutorialManager::showTutorialDialog(id); }
    // This and the next two are asked by the battle start together with the battle index, and both
    // have to agree before a tutorial scene is used.
    bool showFirstBattleTutorial() override { return managers::TutorialManager::showFirstBattleTutorial(); }
    bool showSecondBattleTutorial() override { return managers::TutorialManager::showSecondBattleTutorial(); }
    bool showThirdBattleTutorial() override { return managers::TutorialManager::showThirdBattleTutorial(); }
    // Read once at each battle start and stored in the battle's static flag; a change during a
    // battle has no effect through that flag until the next start.
    bool allowClickTarget() override { return managers::TutorialManager::allowClickTarget(); }
    bool isFinishingTutorial(const std::shared_ptr<engine::CampaignBattleTag>& battle) override {
        // The manager takes a plain pointer, borrowed for the length of the call.
        return managers::TutorialManager::isFinishingTutorial(battle.get());
    }
};

} // namespace

// To be called once at start-up, before code that uses one of these services runs. It installs the
// service objects first and then the bindings that attach single features. None of this needs a
// game or a player yet, as both are looked up when a service is used.
void installGameServices() {
    managers::bindEngineServices();
    // Each install call receives a shared pointer, so the object stays alive for as long as the
    // service holds it and nothing has to be kept here.
    managers::SessionServices::install(std::make_shared<GameSessionServices>());
    engine::PlayfieldServices::install(std::make_shared<SessionPlayfieldServices>());
    PlayerServices::install(std::make_shared<SessionPlayerServices>());
    hud::HudServices::install(std::make_shared<SessionHudServices>());
    battle::BattleServices::install(std::make_shared<SessionBattleServices>());
    managers::ios::SocialGameServices::install(std::make_shared<GameSocialServices>());
    managers::EconomyServices::install(std::make_shared<GameEconomyServices>());
    engine::PetQuantumServices::install(std::make_shared<managers::QuantumManager::PetServices>());
    // Several of the services above forward to GameServices, for example for alerts and home-world
    // steps. They fetch it at the time of the call, so it may be installed after them.
    GameServices::install(std::make_shared<BoundGameServices>());
    installLootBindings();
    installMissionBindings();
    installStoreBindings();
    installPromotionBindings();
    installGameActionBindings();
    installGiftBindings();
    installAllianceBindings();
    installAllianceMessageBindings();
    installSocialBindings();
    installTutorialBindings();
    managers::CampaignView::install(std::make_shared<campaign::GameCampaignView>());
    // A hit chest bursts into coins at once (the explode state).
    battle::BattleView::s_CreateBurst = [](int32_t amount) -> std::shared_ptr<gpu2d::display::DisplayObject> {
        return hud::LunarAnimation::create(amount, hud::LunarAnimation::kAnimationStateExplode);
    };
    // A locked expansion's flag offers its purchase through the dialog factory;
    // the dialog's confirm hands the purchase back to the flag.
    hud::ExpansionFlag::s_OpenPurchaseDialog = [](const hud::ExpansionFlag::PurchaseCallback& onPurchase,
                                                  const rt::Value& args) {
        // The callback is copied into the closure, because the reference is valid just during this
        // call while the dialog answers later.
        hud::HudCreationManager::newExpansionPurchaseDialog(
            [onPurchase](const std::vector<rt::Value>& result) {
                // A dialog that closes without a result still calls the flag back, with null, so
                // the flag can tell this from a confirmed purchase.
                onPurchase(result.empty() ? rt::Value::null() : result.front());
            },
            args);
    };
    managers::ChallengeServices::install(makeChallengeServices());
    installPvpPlayerServices();
    installLeaderboardServices();
    // The definitions ask the game for the current level and the main player's level records.
    managers::CatalogueBindings::setGameLookups({[] { return Game::getCurLevel(); },
                                                 []() -> engine::WorldDefsNeighbours::LevelTable* {
                                                     // The lookup runs at each question, so a player who
                                                     // is created or replaced later is found without
                                                     // binding again.
                                                     const auto& player = Player::player();
                                                     // Points into the player's own table instead of
                                                     // copying it. The pointer is good only as long as
                                                     // that player exists and must not be stored; without
                                                     // a player it is null.
                                                     return player ? &player->levelTable : nullptr;
                                                 }});
    installAllianceChallengeBindings();
}

} // namespace game
