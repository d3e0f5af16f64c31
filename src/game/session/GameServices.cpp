/*
 * Supplies the default behaviour for what the game asks of its surroundings: the loading screen,
 * alerts, news, home world tiles, rewards, battle-end dialogs and process exit. Callers reach one
 * shared instance through get, and install swaps in another. The loading screen and its
 * reconnecting flag live in that instance and are redrawn together from the game's progress.
 * Several hooks only log, while those that owe the caller an answer give one themselves, the
 * battle-end ones from the configuration. News and level failures are passed on to the HUD, dialog
 * and loader classes.
 */
#include "game/session/GameServices.h"
#include "game/session/MainHudBindings.h"
#include "game/hud/main/MainHud.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/LocalizationManager.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/display/NativeDisplay.h"
#include "engine/playfield/Playfield.h"
#include "engine/records/UnclaimedRewardVO.h"
#include "engine/tiles/Tile.h"
#include "engine/util/TextUtils.h"
#include "game/hud/HudManager.h"
#include "game/hud/store/NewsInfoDialog.h"
#include "game/player/Player.h"
#include "game/session/Game.h"
#include "game/session/GameLoader.h"
#include "managers/session/vo/NewsPanelInfoVO.h"
#include "managers/ui/DialogManager.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFormat.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

constexpr std::string_view kGameServicesLog = "GameServices";
// The default loading screen's bar.
constexpr double kBarX = 312;
constexpr double kBarY = 600;
constexpr double kBarWidth = 400;
constexpr double kBarHeight = 12;

// Built on first use, so it is ready however early a caller arrives. It returns a reference to the
// pointer itself so that install can replace what it holds.
std::shared_ptr<GameServices>& installedGameServices() {
    static std::shared_ptr<GameServices> s_Services = std::make_shared<GameServices>();
    return s_Services;
}

// Falls back to an empty sprite when the library lacks the symbol or cannot create it, so callers
// can add children without a null check.
std::shared_ptr<rt::DisplayObjectContainer> symbolOrSprite(std::string_view name) {
    if (art::ArtLibrary::has(name)) {
        if (auto symbol = art::ArtLibrary::create(name))
            return symbol;
    }
    return rt::Sprite::create();
}

void drawBar(rt::Shape& bar) {
    const auto& game = Game::getInstance();
    const double cap = game ? game->getLoadingProgressCap() : Game::kLoadingProgressMax;
    // Progress is measured against the current cap, not the fixed maximum: 30 of a cap of 40 gives
    // 0.75, a bar 300 wide out of 400. No game or a cap of 0 gives an empty bar, which also avoids
    // dividing by zero, and the clamp keeps an overshoot inside the frame.
    const double progress = game && cap > 0 ? std::clamp(game->getLoadingProgress() / cap, 0.0, 1.0) : 0;
    // The same shape is redrawn on each update, so the old rectangles have to go first.
    bar.graphics().clear();
    bar.graphics().beginFill(0x303030);
    bar.graphics().drawRect(kBarX, kBarY, kBarWidth, kBarHeight);
    bar.graphics().endFill();
    bar.graphics().beginFill(0x40C040);
    bar.graphics().drawRect(kBarX, kBarY, kBarWidth * progress, kBarHeight);
    bar.graphics().endFill();
}

} // namespace

GameServices& GameServices::get() {
    return *installedGameServices();
}

// Returns the previous services so that the caller can put them back later. Passing null installs
// a fresh default, which keeps get from dereferencing an empty pointer. A reference taken from get
// earlier stays valid only while someone holds the previous object, and the new object does not
// take over its loading screen.
std::shared_ptr<GameServices> GameServices::install(std::shared_ptr<GameServices> services) {
    std::shared_ptr<GameServices> previous = std::move(installedGameServices());
    installedGameServices() = services ? std::move(services) : std::make_shared<GameServices>();
    return previous;
}

GameServices::~GameServices() = default;

void GameServices::levelLoadFailed(int32_t levelId) {
    rt::Log::error(kGameServicesLog, "level " + std::to_string(levelId) + " cannot be loaded");
    GameLoader::forceReloadWithModal("", "lost_connection_info");
}

// ---- HUD screens -----------------------------------------------------------------------

void GameServices::showLoadingScreen(bool) {
    auto native = engine::NativeDisplay::getInstance();
    // Without the native display or its loading layer nothing is built, and a later call tries
    // again.
    auto layer = native ? native->resolveClip(rt::Value("loadingUi")) : nullptr;
    if (!layer)
        return;
    // The screen is built once and reused, since hiding only detaches it. The bar gets a name
    // because updateLoadingScreen finds it by name and keeps no pointer to it.
    if (!m_LoadingScreen) {
        m_LoadingScreen = symbolOrSprite("LoadingScreenMC");
        auto bar = rt::Shape::create();
        bar->setName("loadingBar");
        m_LoadingScreen->addChild(bar);
    }
    layer->addChild(m_LoadingScreen);
    updateLoadingScreen();
}

void GameServices::updateLoadingScreen() {
    if (!m_LoadingScreen)
        return;
    if (auto bar = std::dynamic_pointer_cast<rt::Shape>(m_LoadingScreen->getChildByName("loadingBar")))
        drawBar(*bar);
    auto status = std::dynamic_pointer_cast<rt::TextField>(m_LoadingScreen->getChildByName("loadingStatus"));
    // A text field of this name that is already in the artwork is used as it is. Otherwise one is
    // made on the first update, centred under the bar at y 620 (600 + 12 + 8), and found by name
    // from then on.
    if (!status) {
        status = rt::TextField::create();
        status->setName("loadingStatus");
        status->setWidth(kBarWidth);
        status->setX(kBarX);
        status->setY(kBarY + kBarHeight + 8);
        rt::TextFormat format;
        format.size = 16;
        format.color = 0xFFFFFF;
        format.align = "center";
        status->setDefaultTextFormat(format);
        m_LoadingScreen->addChild(status);
    }
    // When not reconnecting the text is empty, which wipes an earlier message.
    const std::string text =
        m_IsReconnecting ? managers::LocalizationManager::msg("reconnecting_info") : std::string();
    // Updates come repeatedly while loading, so the font choice and the text are touched only when
    // the message changes.
    if (status->text() != text) {
        // The game's font, or the Cyrillic one for a Russian text.
        engine::TextUtils::selectWhichTextFormatForTextField(text, *status, true);
        status->setText(text);
    }
}

// The flag is kept even when there is no screen yet; showLoadingScreen ends with an update, which
// then shows the message.
void GameServices::showReconnecting(bool isReconnecting) {
    m_IsReconnecting = isReconnecting;
    updateLoadingScreen();
}

// Detaches the screen but keeps it in m_LoadingScreen, so it can be shown again and still be
// updated while hidden. Calling it twice is harmless, as a detached screen has no parent.
void GameServices::hideLoadingScreen() {
    if (m_LoadingScreen && m_LoadingScreen->parent())
        m_LoadingScreen->parent()->removeChild(m_LoadingScreen);
}

void GameServices::dismissLoadingScreen() {
    hideLoadingScreen();
}

std::shared_ptr<rt::DisplayObjectContainer> GameServices::createMainHud() {
    return symbolOrSprite("MainHudMC");
}

// ---- competitive -----------------------------------------------------------------------

void GameServices::checkValidLogin(Callback onValid, WaitingCallback) {
    // Each login counts as valid at once, within this call, and the waiting callback is not used.
    if (onValid)
        onValid();
}

// ---- native alert ----------------------------------------------------------------------

void GameServices::showNativeAlert(std::string_view title, std::string_view message, std::string_view button,
                                   Callback onButton) {
    rt::Log::info(kGameServicesLog, "alert \"" + std::string(title) + "\" \"" + std::string(message) + "\" [" +
                                        std::string(button) + "]");
    // No window is opened; the alert is written to the log and treated as answered. The callback
    // goes through callLater so that it runs after the caller has returned, as it would with a
    // real button.
    rt::Application::instance().callLater(0, [onButton = std::move(onButton)] {
        if (onButton)
            onButton();
    });
}

// ---- level loading hooks -------------------------------------------------------------

void GameServices::newsPanelsReceived(const std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>>& panels) {
    rt::Log::info(kGameServicesLog, "daily news: " + std::to_string(panels.size()) + " panels");
    // The panels are only counted here, but the loading entry still has to be closed under the
    // same name showNewsPanels uses.
    hud::HudManager::doneLoading("Game:NewsInfoDialog");
}

void GameServices::showNewsPanels(const std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>>& panels) {
    std::vector<std::shared_ptr<managers::vo::NewsPanelInfoVO>> pages;
    // Null entries are dropped first, so a list holding nothing but nulls is treated like an empty
    // one below.
    for (const auto& page : panels) {
        if (page)
            pages.push_back(page);
    }
    if (pages.empty()) {
        rt::Log::error(kGameServicesLog, "daily news: no pages; nothing to show");
        // The loading entry is closed on this path too; otherwise it would stay open with no
        // dialog coming.
        hud::HudManager::doneLoading("Game:NewsInfoDialog");
        return;
    }
    auto dialog = hud::HudElement::create<hud::dialog::NewsInfoDialog>(
        managers::LocalizationManager::msg("announcement_title"), std::move(pages));
    hud::HudManager::doneLoading("Game:NewsInfoDialog");
    managers::DialogManager::pushDialog(dialog);
}

// Reached when neither the requested level nor the home level has a definition. The alert has no
// callback, so nothing resumes after it, and an existing loader is set to idle for good.
void GameServices::levelDefinitionMissing(int32_t requestedId, int32_t homeId) {
    rt::Log::error(kGameServicesLog, "no definition for level " + std::to_string(requestedId) +
                                         " nor for the home level " + std::to_string(homeId));
    showNativeAlert(managers::LocalizationManager::msg("client_reset_required_title"),
                    managers::LocalizationManager::msg("client_reset_required_desc"), "OK", nullptr);
    if (GameLoader::s_GameLoader)
        GameLoader::staticIdleForever();
}

// ---- home world ------------------------------------------------------------------------

void GameServices::homeworldSetup(const std::shared_ptr<Player>&) {
    // The home world hooks do no more than trace the call, except homeworldAddTiles, which changes
    // the playfield.
    rt::Log::debug(kGameServicesLog, "HomeworldManager.setupHomeworld");
}

void GameServices::homeworldCheckChanges(const std::shared_ptr<Player>&) {
    rt::Log::debug(kGameServicesLog, "HomeworldManager.checkHomeworldChanges");
}

void GameServices::homeworldCheckPlayfieldTable(const std::vector<std::shared_ptr<engine::Tile>>& tiles,
                                                const std::shared_ptr<Player>&) {
    rt::Log::debug(kGameServicesLog, "HomeworldManager.checkPlayfieldTable " + std::to_string(tiles.size()));
}

void GameServices::homeworldAddTiles(const std::vector<std::shared_ptr<engine::Tile>>& tiles) {
    rt::Log::debug(kGameServicesLog, "HomeworldManager.addTiles " + std::to_string(tiles.size()));
    const auto& playfield = engine::Playfield::getInstance();
    if (!playfield)
        return;
    for (const auto& tile : tiles) {
        // The region change of a load hands the data over again: a tile is placed once.
        if (!tile || playfield->getTileByLuid(tile->luid()) == tile)
            continue;
        // The tile joins the playfield before its own load starts.
        playfield->addTile(tile, engine::Playfield::LAYER_FOREGROUND);
        tile->load();
    }
}

void GameServices::homeworldClearAddedTiles() {
    rt::Log::debug(kGameServicesLog, "HomeworldManager.clearAddedTiles");
}

void GameServices::homeworldUpdateAddedTiles() {
    rt::Log::debug(kGameServicesLog, "HomeworldManager.updateAddedTiles");
}

void GameServices::homeworldFindHomesForWaywardPets() {
    rt::Log::debug(kGameServicesLog, "HomeworldManager.findHomesForWaywardPets");
}

// ---- process ---------------------------------------------------------------------------

void GameServices::onStageResized() {
    // The HUD is refitted first, then the camera, then the dialogs. Each step is skipped or
    // harmless on its own when its part of the game does not exist yet, since a resize can come
    // before a level is loaded.
    if (hud::MainHud* hud = sessionMainHud())
        hud->refitToStage();
    if (const auto& game = Game::getInstance()) {
        if (game->playfield)
            game->forceSetCameraBoundsAndReboundCamera();
    }
    managers::DialogManager::updateDisplay();
}

void GameServices::exitProcess(int32_t code) {
    // The first code wins: exitProcess(3) followed by exitProcess(0) leaves 3. A negative value
    // means that no code has been recorded, so codes should be 0 or above.
    if (s_ExitCode < 0)
        s_ExitCode = code;
    rt::Log::info(kGameServicesLog, "exit " + std::to_string(code));
    rt::Application::instance().quit();
}

// ---- battles ----

void GameServices::giveReward(const RewardPtr& reward, std::string_view reason) {
    const auto& player = Player::player();
    if (!reward || !player)
        return;
    vo::UnclaimedRewardVO unclaimed;
    unclaimed.m_RewardTag = reward;
    unclaimed.m_Source = std::string(reason);
    // The masks the player's handlers register with.
    constexpr int32_t kGameVarMask = engine::RewardTag::kRewardTypeGameVar;
    constexpr int32_t kLootMask = engine::RewardTag::kRewardTypeLoot;
    constexpr int32_t kMiscMask = 28664;
    bool claimed = false;
    // A type matches a mask when they share any bit, and the order settles overlaps: a type with
    // both the game variable and the loot bit goes only to the game variable handler. A type that
    // matches no mask leaves claimed false and ends in the warning, just like a handler that
    // refuses.
    if (reward->m_Type & kGameVarMask)
        claimed = player->onGameVarRewardHandler(unclaimed);
    else if (reward->m_Type & kLootMask)
        claimed = player->onLootRewardHandler(unclaimed);
    else if (reward->m_Type & kMiscMask)
        claimed = player->onMiscRewardHandler(unclaimed);
    if (!claimed)
        rt::Log::warning(kGameServicesLog, "reward of type " + std::to_string(reward->m_Type) + " not granted");
}

void GameServices::showTutorialDialog(int32_t tutorialId) {
    rt::Log::info(kGameServicesLog, "tutorial dialog " + std::to_string(tutorialId));
}

void GameServices::tournamentDialog(int32_t mode, const rt::Value&) {
    rt::Log::info(kGameServicesLog, "tournament dialog, mode " + std::to_string(mode));
}

void GameServices::loginBattleReportDialog(const std::vector<std::shared_ptr<vo::BattleLogRecordVO>>& records) {
    rt::Log::info(kGameServicesLog, "battle report: " + std::to_string(records.size()) + " attacks while away");
}

namespace {

// A dialog's default answer comes on the next frame, as a player's would.
void answerNextFrame(std::function<void()> answer) {
    // Without a game there is no queue to wait in, so the answer runs at once, inside the caller's
    // own call. Callers must be ready for both timings. The function must not be empty, because it
    // is called without a check.
    if (!Game::getInstance()) {
        answer();
        return;
    }
    Game::queueFunc([answer = std::move(answer)](const std::vector<rt::Value>&) { answer(); }, {}, 0);
}

} // namespace

void GameServices::npcDefeatDialog(Callback onClose, const std::shared_ptr<engine::CampaignBattleTag>&, bool) {
    // onClose is passed straight through, so it has to be set.
    answerNextFrame(std::move(onClose));
}

void GameServices::endBattleDialog(ReturnCallback onClose, battle::Battle&, const battle::EndBattleItemsVO&,
                                   const std::shared_ptr<engine::CampaignPlanetTag>&,
                                   const std::shared_ptr<engine::CampaignBattleTag>&) {
    // The choice is read when the answer runs, not when the dialog is requested, so a setting
    // changed in between still counts.
    answerNextFrame([onClose = std::move(onClose)] { onClose(battleEndChoice()); });
}

void GameServices::endAllianceChallengeBattleDialog(ReturnCallback onClose, battle::Battle&,
                                                    const battle::EndBattleItemsVO&, const rt::Value&) {
    answerNextFrame([onClose = std::move(onClose)] { onClose(battleEndChoice()); });
}

void GameServices::endChallengeBattleDialog(ReturnCallback onClose, battle::Battle&, const battle::EndBattleItemsVO&,
                                            const rt::Value&, int32_t) {
    answerNextFrame([onClose = std::move(onClose)] { onClose(battleEndChoice()); });
}

void GameServices::endMPTournamentBattleDialog(ReturnCallback onClose, battle::Battle&, const rt::Value&) {
    answerNextFrame([onClose = std::move(onClose)] { onClose(battleEndChoice()); });
}

// Tells a choice that was set on purpose from the default. battleEndChoice cannot show this, since
// it returns the exit value both for an explicit "exit" and for an empty setting.
bool GameServices::battleEndChoiceGiven() {
    const auto source = rt::Config::instance().source("battleEndChoice");
    return source != rt::Config::Source::None && source != rt::Config::Source::Default;
}

// Turns the setting into the return type that the battle-end callbacks expect: "continue" gives
// kReturnTypeTrue and "again" gives kReturnTypeFalse. The match is exact, so "Again" is unknown,
// logs a warning and ends as an exit, while an empty value or "exit" does so silently.
int32_t GameServices::battleEndChoice() {
    const std::string choice = rt::Config::instance().getString("battleEndChoice");
    if (choice == "continue")
        return Game::kReturnTypeTrue;
    if (choice == "again")
        return Game::kReturnTypeFalse;
    if (!choice.empty() && choice != "exit")
        rt::Log::warning(kGameServicesLog, "battleEndChoice \"" + choice + "\" unknown: exit");
    return Game::kReturnTypeExit;
}

} // namespace game
