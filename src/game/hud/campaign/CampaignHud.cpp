/*
 * Runs the campaign screen: it measures the planet map's touch area, passes planets on to the
 * mission map, and leads its buttons to PvP, the battle log, the party dialog or out of the
 * campaign. In constructed() the base call comes first, because the opening zoom needs the mission
 * map that initVariablesInternal looks up. A PvP tap passes a name check and then a shield check
 * before CampaignManager is asked for the PvP screen. CampaignManager also holds the planets'
 * input, which follows this screen's active state. The touch area is static and outlives a single
 * screen.
 */
#include "game/hud/campaign/CampaignHud.h"

#include "engine/app/Globals.h"
#include "engine/app/LocalizationManager.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/campaign/MissionMap.h"
#include "game/hud/campaign/PlanetMapScrollCollection.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/hud/battle/SpaceshipDialog.h"
#include "game/hud/battle/ConfirmationDialogRemoveShield.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/player/Player.h"
#include "managers/assets/UIManager.h"
#include "managers/combat/CampaignManager.h"
#include "managers/combat/CampaignPlayer.h"
#include "managers/events/TutorialManager.h"
#include "managers/sound/SoundManager.h"
#include "rt/app/Log.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/events/Event.h"
#include "rt/geom/Point.h"
#include "rt/geom/Rectangle.h"
#include "rt/lang/Object.h"

#include <cmath>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kCampaignHudLog = "CampaignHud";

} // namespace

// Publishes totalStars by name, for lookups through the "info" variable that initVariablesInternal
// binds to this screen.
RT_DEFINE_CLASS(CampaignHud, "com.vexmoor.game.hud.main", Dialog, [](rt::ClassBuilder<CampaignHud>& c) {
    c.reader("totalStars", &CampaignHud::totalStars);
})

void CampaignHud::reset() {
    // Height and area come from one measurement and are dropped together: setupPveClickRectangle
    // measures again only while the area is empty.
    s_PvePlanetStartHeight = std::numeric_limits<double>::quiet_NaN();
    campaign::CampaignPlanetsScrollMap::s_PvePlanetClickArea.reset();
}

CampaignHud::CampaignHud(PlanetPtr planet, BattlePtr battle, bool firstTimeBossDefeated)
    : Dialog(createArt("CampaignHudMC"), nullptr), m_Planet(std::move(planet)), m_Battle(std::move(battle)),
      m_FirstTimeBossDefeated(firstTimeBossDefeated) {
    m_Display->setName("campaignHud");
}

CampaignHud::~CampaignHud() = default;

void CampaignHud::constructed() {
    Dialog::constructed();
    setupPveClickRectangle(getDisplayAsContainer());
    // After a first boss win the screen stays on the planet map even if a planet was passed in. A
    // null battle is allowed and leaves the choice of mission to MissionMap.
    if (m_Planet && !m_FirstTimeBossDefeated)
        showZoomedPlanet(m_Planet, m_Battle);
    m_CancelButton = findButton("CancelButtonMC");
    if (m_CancelButton)
        m_CancelButton->addClickFunction([this](rt::MouseEvent&) { onCancelClick(); });
    managers::SoundManager::playExclusive(kMusic, kMusicChannel);
}

void CampaignHud::setupPveClickRectangle(rt::DisplayObjectContainer* art) {
    const auto marker = art ? art->getChildByName("pvePlanetsScrollArea") : nullptr;
    if (!marker) {
        rt::Log::error(kCampaignHudLog, "CampaignHudMC has no pvePlanetsScrollArea; the planet map takes the whole stage");
        return;
    }
    auto& area = campaign::CampaignPlanetsScrollMap::s_PvePlanetClickArea;
    if (!area) {
        // The marker's x and y are relative to its parent, so the parent turns them into stage
        // coordinates. A marker without a parent keeps its own numbers.
        rt::Point at(marker->x(), marker->y());
        if (auto* parent = marker->parent())
            at = parent->localToGlobal(at);
        // Width and height are unscaled and need the global scale, with 1 used while that is NaN
        // or infinite. With a scale of 2, a 300 by 200 marker whose corner lands at (10, 40) gives
        // a 600 by 400 area there and a start height of 40.
        const double scale = std::isfinite(Globals::s_GlobalScale) ? Globals::s_GlobalScale : 1;
        s_PvePlanetStartHeight = at.y;
        area = rt::Rectangle(at.x, at.y, marker->width() * scale, marker->height() * scale);
    }
    if (auto* parent = marker->parent())
        parent->removeChild(marker);
}

void CampaignHud::createBackdrop() {
    // Set ahead of the base call, so the backdrop is created with the flag already off.
    m_HasBackdropClose = false;
    Dialog::createBackdrop();
}

void CampaignHud::initVariablesInternal() {
    m_MissionMap = std::dynamic_pointer_cast<MissionMap>(getChildElementByDisplayType("MissionMapMC"));
    // The map waits invisible until showZoomedPlanet; getMissionMapActive reads that same
    // visibility.
    if (m_MissionMap)
        m_MissionMap->hide();
    else
        rt::Log::error(kCampaignHudLog, "CampaignHudMC has no MissionMapMC; planets open no missions");
    m_PvpAttackButton = findButton("PvPAttackButtonMC");
    if (m_PvpAttackButton)
        m_PvpAttackButton->addClickFunction([this](rt::MouseEvent&) { onMouseClickAttackPvp(); });
    m_BattleLog = findButton("BattleLogButtonMC");
    if (m_BattleLog)
        m_BattleLog->addClickFunction([this](rt::MouseEvent&) { onBattleLogClick(); });
    m_CreatePartyButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("createPartyButton"));
    if (m_CreatePartyButton) {
        m_CreatePartyButton->addClickFunction([this](rt::MouseEvent&) { onCreatePartyClick(); });
        // Disables the button alone: startMapWithPartySelect() opens the same dialog without
        // asking this.
        if (!managers::TutorialManager::canEditTeam())
            m_CreatePartyButton->disable();
    }
    m_PvpText = std::dynamic_pointer_cast<HudText>(getChildElementByName("unlockText"));
    if (m_PvpAttackButton) {
        auto* button = m_PvpAttackButton->getDisplayAsContainer();
        if (!button || !button->getChildByName("newObject"))
            rt::Log::error(kCampaignHudLog, "PvPAttackButtonMC has no newObject; no new-feature marker");
    }
    addVariable(rt::Value(shared_from_this()), "info");
    Dialog::initVariablesInternal();
}

void CampaignHud::updateDisplayInternal() {
    // One canPvp answer drives the button, the locked text and its background, so button and text
    // are never visible together. A missing player counts as not allowed.
    const auto& player = Player::player();
    const bool canPvp = player && player->canPvP();
    if (m_PvpAttackButton) {
        m_PvpAttackButton->setScaleWithClick(canPvp);
        if (!canPvp)
            m_PvpAttackButton->disable();
        auto* button = m_PvpAttackButton->getDisplayAsContainer();
        if (const auto marker = button ? button->getChildByName("newObject") : nullptr) {
            // The first total is widened before the addition, so the sum is made in 64 bits.
            const int64_t fought = player ? static_cast<int64_t>(player->getTotalPvpBattlesWon()) +
                                                player->getTotalPvpBattlesLost()
                                          : 0;
            // The marker goes with the first counted battle, won or lost: 0 and 0 show it, 0 wins
            // and 1 loss hide it.
            marker->setVisible(canPvp && fought < 1);
        }
        m_PvpAttackButton->getDisplay()->setVisible(canPvp);
    }
    if (m_PvpText)
        m_PvpText->getDisplay()->setVisible(!canPvp);
    if (auto* container = getDisplayAsContainer()) {
        if (const auto background = container->getChildByName("unlockBg"))
            background->setVisible(!canPvp);
    }
    Dialog::updateDisplayInternal();
}

std::string CampaignHud::totalStars() const {
    auto* player = managers::CampaignPlayer::current();
    return std::to_string(player ? player->getTotalStarRating() : 0);
}

bool CampaignHud::getMissionMapActive() const {
    return m_MissionMap && m_MissionMap->isShown();
}

void CampaignHud::showZoomedPlanet(const PlanetPtr& planet, const BattlePtr& battle) {
    if (m_MissionMap)
        m_MissionMap->showPlanet(planet, battle);
}

void CampaignHud::startMapWithPartySelect() {
    onCreatePartyClick();
}

void CampaignHud::battleSelectedFromPlanet() {
    close();
}

void CampaignHud::nothingSelectedFromPlanet() {
    // Only art that places a planet list inside the screen has one to call.
    if (const auto list = getChildElement<PlanetMapScrollCollection>())
        list->backFromZoomPlanet();
}

// Goes back one level at a time: an opened planet returns to the planet map, and only a press
// without one leaves the campaign.
void CampaignHud::onAndroidBackButton() {
    if (getMissionMapActive())
        m_MissionMap->onAndroidBackButton();
    else
        onCancelClick();
}

void CampaignHud::onMouseClickAttackPvp() {
    // A one-character name counts as not set: "A" opens the name dialog, "Al" goes straight on.
    if (Globals::playerName.size() > 1) {
        startPvp();
        return;
    }
    // The name dialog may answer after this screen has gone, so the callback holds it weakly and
    // goes on only if it still exists and is not closed.
    std::weak_ptr<rt::Object> weak = shared_from_this();
    HudCreationManager::setPlayerNameDialog([weak] {
        if (const auto self = std::static_pointer_cast<CampaignHud>(weak.lock()); self && !self->isClosed())
            self->startPvp();
    });
}

void CampaignHud::startPvp() {
    const auto& player = Player::player();
    // With a shield up, the PvP screen waits for the player's answer in onConfirm. An empty or
    // non-numeric answer counts as a refusal.
    if (player && player->hasShield()) {
        auto options = rt::Object::create();
        options->set("title", rt::Value(managers::LocalizationManager::msg("start_pvp_break_shield_title")));
        options->set("info", rt::Value(managers::LocalizationManager::msg("start_pvp_break_shield_info")));
        HudCreationManager::confirmationDialogRemoveShield(
            [this](const std::vector<rt::Value>& arguments) {
                onConfirm(arguments.empty() || !arguments[0].isNumber() ? ConfirmationDialog::kReturnTypeFalse
                                                                         : arguments[0].toInt32());
            },
            rt::Value(options));
        return;
    }
    managers::CampaignManager::showPvpScreen(true);
}

void CampaignHud::onConfirm(int32_t result) {
    // A refusal leaves the player on this screen, so the planets get their input back.
    if (result == ConfirmationDialog::kReturnTypeTrue)
        managers::CampaignManager::showPvpScreen(true);
    else
        managers::CampaignManager::enableCampaignPlanets();
}

void CampaignHud::onBattleLogClick() {
    HudCreationManager::inboxDialog([](const std::vector<rt::Value>&) { managers::CampaignManager::enableCampaignPlanets(); },
                                    -1);
}

void CampaignHud::onCreatePartyClick() {
    auto options = rt::Object::create();
    options->set("closeCampaignOnBadParty", rt::Value(true));
    // A null result means there is no dialog to follow, and the listener of an earlier one stays
    // as it was.
    const auto party = HudCreationManager::spaceshipDialog(0, true, rt::Value(options));
    if (!party)
        return;
    // The two members can follow one party dialog at a time, so the listener on a previous one
    // comes off before they are overwritten.
    onCreatePartyClose();
    // The listener only takes itself off again when the party dialog closes.
    std::weak_ptr<rt::Object> weakSelf = shared_from_this();
    m_PartyDialog = party;
    m_PartyCloseListener = [weakSelf](rt::Event&) {
        if (const auto self = std::static_pointer_cast<CampaignHud>(weakSelf.lock()))
            self->onCreatePartyClose();
    };
    party->addEventListener(Dialog::kEventTypeClose, m_PartyCloseListener);
}

// Reached from the close event, before a new party dialog is followed, and from clean-up. With no
// listener held or the dialog already gone, it just clears the members, so a repeated call changes
// nothing.
void CampaignHud::onCreatePartyClose() {
    // Through the element, which also listens on its display for the event.
    const rt::EventListener listener = std::move(m_PartyCloseListener);
    // A moved-from listener need not be empty, so the member is emptied explicitly. The local one
    // stays valid for the removal below.
    m_PartyCloseListener = nullptr;
    if (const auto party = m_PartyDialog.lock(); party && listener)
        party->removeEventListener(Dialog::kEventTypeClose, listener);
    m_PartyDialog.reset();
}

void CampaignHud::onCancelClick() {
    // Stops by name the track that constructed() started; leaving the screen itself is up to
    // CampaignManager.
    managers::SoundManager::stopSoundByName(kMusic);
    managers::SoundManager::playById(managers::UIManager::getDefaultButtonSound(), 0);
    managers::CampaignManager::hideMap();
}

// Pairs with onLostActive: planets take input while this screen is the active one and not while
// another covers it.
void CampaignHud::onGainedActive() {
    managers::CampaignManager::enableCampaignPlanets();
}

void CampaignHud::onLostActive() {
    managers::CampaignManager::disableCampaignPlanets();
}

void CampaignHud::cleanupInternal() {
    if (m_CancelButton)
        m_CancelButton->removeClickFunction();
    if (m_PvpAttackButton)
        m_PvpAttackButton->removeClickFunction();
    removeVariable("info");
    // Takes the close listener off a party dialog that is still open when this screen goes.
    onCreatePartyClose();
    // The back button calls this too; here it covers a clean-up that began some other way.
    managers::CampaignManager::hideMap();
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
