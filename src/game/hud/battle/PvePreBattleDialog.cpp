/*
 * Presents a campaign battle before it starts: both parties, the star rewards and the buttons to
 * start, change battle style or flee. The constructor trims the art and rolls loot and enemies,
 * initVariablesInternal binds them, and constructed hooks up the buttons. Start waits for a HUD
 * transition, then initBattle either pays the fuel, asks for the battle to start and closes, or
 * opens the fuel purchase. A successful purchase opens a fresh dialog in place of this one.
 * Delayed callbacks hold weak pointers and check isClosed, so they do nothing once the dialog has
 * gone.
 */
#include "game/hud/battle/PvePreBattleDialog.h"

#include "engine/creatures/Monster.h"
#include "engine/creatures/Pet.h"
#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/loot/RewardTag.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/BattleStyleButton.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/campaign/CampaignHud.h"
#include "game/hud/common/PartySetupCollection.h"
#include "game/hud/dialog/ConfirmationDialog.h"
#include "game/player/Player.h"
#include "managers/combat/CampaignManager.h"
#include "managers/events/TutorialManager.h"
#include "rt/display/DisplayObjectContainer.h"
#include "rt/display/MovieClip.h"
#include "rt/events/MouseEvent.h"
#include "rt/filters/ColorMatrixFilter.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kPreBattleArt = "PvePreBattleDialogMC";
constexpr std::string_view kPreBattleAttackers = "attackers";
constexpr std::string_view kPreBattleDefenders = "defenders";
constexpr std::string_view kPreBattleStart = "battleButton";
constexpr std::string_view kPreBattleStyle = "autoButton";
constexpr std::string_view kPreBattleFleeSymbol = "FleeBattleButtonMC";
constexpr std::string_view kPreBattleStatusOverrider = "petStatusOverrider";
constexpr std::string_view kPreBattleReward = "reward";
// PetStatusIcon's "show none".
constexpr int32_t kPreBattlePetStatusDontShow = 15;
constexpr int32_t kPreBattleStars = 3;

// Turns a null pointer into an explicit null value, so a missing planet, battle or reward can
// still be bound under its name.
rt::Value objectValue(const std::shared_ptr<rt::Object>& object) {
    return object ? rt::Value(object) : rt::Value::null();
}

// Joins a prefix and an index, as "star" and 2 give "star2". The same names find children in the
// art and bind the rewards.
std::string numbered(std::string_view prefix, int32_t index) {
    return std::string(prefix) + std::to_string(index);
}

// The art, with what this battle does not show taken away before its elements are made.
Dialog::DisplayPtr preBattleArt(const engine::CampaignBattleTag* battle) {
    auto art = Dialog::createArt(kPreBattleArt);
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(art.get());
    if (!container)
        return art;
    const auto hide = [container](std::string_view name) {
        if (const auto child = container->getChildByName(std::string(name)))
            child->setVisible(false);
    };
    // A missing battle counts as an ordinary one, so the boss's picture and speech are hidden.
    if (battle && battle->m_IsBossBattle) {
        // Removed rather than hidden: a hidden child would still get its element, and
        // initVariablesInternal would fill it with enemies. With it gone, m_Defenders has nothing
        // to find.
        if (const auto defenders = container->getChildByName(std::string(kPreBattleDefenders)))
            container->removeChild(defenders);
        hide("elementChart");
    } else {
        hide("npcDialog");
        hide("npcImage");
    }
    return art;
}

} // namespace

RT_DEFINE_CLASS(PvePreBattleDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<PvePreBattleDialog>& c) {
                    c.reader("battleCount", &PvePreBattleDialog::battleCount);
                })

const std::vector<double> PvePreBattleDialog::s_DesaturateMatrix = {0.3, 0.3, 0.3, 0, 0, 0.3, 0.3, 0.3, 0, 0,
                                                                    0.3, 0.3, 0.3, 0, 0, 0,   0,   0,   1, 0};

// Made on the first call and shared by all dialogs, which also puts its creation after the matrix
// has been initialised. The matrix gives red, green and blue the same value, 0.3 of their sum, and
// leaves alpha alone: (200, 100, 50) becomes 105 in all three.
const std::shared_ptr<rt::ColorMatrixFilter>& PvePreBattleDialog::s_DesaturateFilter() {
    static const auto filter = rt::ColorMatrixFilter::create(s_DesaturateMatrix);
    return filter;
}

PvePreBattleDialog::PvePreBattleDialog(std::shared_ptr<CampaignHud> campaignHud,
                                       std::shared_ptr<engine::CampaignPlanetTag> planet,
                                       std::shared_ptr<engine::CampaignBattleTag> battle)
    : Dialog(preBattleArt(battle.get()), nullptr), m_CampaignHud(std::move(campaignHud)),
      m_SelectedPlanet(std::move(planet)), m_SelectedBattle(std::move(battle)) {
    // Rolled once per opening: the battle fights what this dialog shows.
    auto& services = HudServices::get();
    // The battle parameter has been moved into the member by now, so the member is used here. The
    // art could still take the parameter, because the base class is initialised before the
    // members.
    m_RandomLoot = services.rollRandomLootBeforePveBattle(m_SelectedBattle);
    m_EnemyMonsters = services.createMonstersWithBattleTagBeforeBattle(m_SelectedBattle);
}

PvePreBattleDialog::~PvePreBattleDialog() = default;

std::string PvePreBattleDialog::battleCount() const {
    return m_SelectedBattle ? m_SelectedBattle->getLocName() : std::string();
}

// The base goes first, since initButtons looks its buttons up among the child elements.
void PvePreBattleDialog::constructed() {
    Dialog::constructed();
    initButtons();
    HudServices::get().addTutorialTarget(managers::TutorialManager::kTargetPreBattleHidden,
                                         std::shared_ptr<rt::DisplayObject>());
}

// ---- set-up ----

void PvePreBattleDialog::initVariablesInternal() {
    const auto& player = Player::player();
    addVariable(objectValue(m_SelectedPlanet), "planet");
    addVariable(objectValue(m_SelectedBattle), "battleTag");
    addVariable(player ? rt::Value(player) : rt::Value::null(), HudVariableManager::kValuePlayer);
    addVariable(rt::Value(shared_from_this()), HudVariableManager::kValueInfo);

    m_Attackers = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kPreBattleAttackers));
    if (m_Attackers) {
        std::vector<rt::Value> pets;
        if (player) {
            // Without a player the list stays empty, and the collection is still given that empty
            // list below.
            const auto party = player->createPartyAsPets(false, Player::kPartyIdDefault, -1);
            for (const auto& pet : party)
                pets.push_back(MonsterBinding::of(pet));
        }
        m_Attackers->setPartyPets(pets);
        // Bound under the collection's own display name, so that the override is tied to the
        // attackers and not to the enemy side. cleanupInternal needs the same name to remove it.
        addVariable(rt::Value(kPreBattlePetStatusDontShow), kPreBattleStatusOverrider,
                    m_Attackers->getDisplay()->name());
    }
    m_Defenders = std::dynamic_pointer_cast<PartySetupCollection>(getChildElementByName(kPreBattleDefenders));
    if (m_Defenders) {
        std::vector<rt::Value> enemies;
        for (const auto& monster : m_EnemyMonsters)
            enemies.push_back(MonsterBinding::of(monster));
        m_Defenders->setPartyPets(enemies);
    }
    if (m_SelectedBattle) {
        // A null reward is bound as null, so reward0 to reward2 all exist whenever there is a
        // battle. cleanupInternal removes them under the same condition.
        const std::shared_ptr<rt::Object> rewards[kPreBattleStars] = {m_SelectedBattle->m_FirstStarReward,
                                                                      m_SelectedBattle->m_SecondStarReward,
                                                                      m_SelectedBattle->m_ThirdStarReward};
        for (int32_t star = 0; star < kPreBattleStars; ++star)
            addVariable(objectValue(rewards[star]), kPreBattleReward, numbered(kPreBattleReward, star));
    }
    updateStarRewards();
    Dialog::initVariablesInternal();
}

void PvePreBattleDialog::initCompletedInternal() {
    Dialog::initCompletedInternal();
    // Left until the base set-up is complete. In a boss battle the second argument is null,
    // because the art has no defenders.
    PartySetupCollection::slideInFacing(m_Attackers, m_Defenders);
}

void PvePreBattleDialog::updateStarRewards() {
    int32_t stars = 0;
    if (const auto& player = Player::player(); player && m_SelectedPlanet && m_SelectedBattle)
        stars = player->getCampaignProgressStarRating(*m_SelectedPlanet, *m_SelectedBattle);
    // -1: the planet has no progress yet.
    if (stars < 0)
        stars = 0;
    auto* container = getDisplayAsContainer();
    if (!container)
        return;
    for (int32_t star = 0; star < kPreBattleStars; ++star) {
        const auto reward = container->getChildByName(numbered("reward", star));
        const auto mark = container->getChildByName(numbered("star", star));
        const auto claimed = container->getChildByName(numbered("claimed", star));
        // Bit n stands for star n. A rating of 5 is binary 101: stars 0 and 2 are marked as
        // earned, and star 1 keeps its reward in colour with the claimed mark hidden.
        if ((stars & (1 << star)) == 0) {
            if (claimed)
                claimed->setVisible(false);
            continue;
        }
        if (reward)
            reward->setFilters({s_DesaturateFilter()});
        if (auto* clip = dynamic_cast<rt::MovieClip*>(mark.get()))
            clip->gotoAndStop(rt::Value("star"));
        if (claimed) {
            // The drop is added to the current position, so running this again on the same art
            // would move the mark further down. It is called once, from initVariablesInternal.
            claimed->setY(claimed->y() + kClaimedDrop);
            claimed->setRotation(kClaimedRotation);
        }
    }
}

void PvePreBattleDialog::initClose() {
    // Flee.
    initCloseWith(kPreBattleFleeSymbol);
}

void PvePreBattleDialog::initButtons() {
    m_StartButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName(kPreBattleStart));
    auto& services = HudServices::get();
    if (m_StartButton) {
        m_StartButton->addClickFunction([this](rt::MouseEvent& event) { onStartClick(event); });
        services.addTutorialTarget(managers::TutorialManager::kTargetBattleNowButton,
                                   m_StartButton->getDisplay());
    }
    m_BattleStyleButton =
        std::dynamic_pointer_cast<BattleStyleButton>(getChildElementByName(kPreBattleStyle));
    if (m_BattleStyleButton)
        m_BattleStyleButton->addClickFunction([this](rt::MouseEvent& event) { onBattleStyleClick(event); });
    checkButtons();
}

// Run at set-up and again after a change of battle style, so both buttons follow the current
// answers of TutorialManager.
void PvePreBattleDialog::checkButtons() {
    checkAutoBattleButton();
    checkBattleButton();
}

void PvePreBattleDialog::checkBattleButton() {
    if (m_StartButton)
        m_StartButton->setEnabled(managers::TutorialManager::showBattleButton());
}

void PvePreBattleDialog::checkAutoBattleButton() {
    if (!m_BattleStyleButton)
        return;
    auto& services = HudServices::get();
    if (managers::TutorialManager::showAutoBattleButton()) {
        m_BattleStyleButton->setEnabled(true);
        services.addTutorialTarget(managers::TutorialManager::kTargetAutoBattleButton,
                                   m_BattleStyleButton->getDisplay());
        // Remembers whether the tutorial target is registered, so that cleanupInternal takes it
        // away only when this dialog has it in place.
        m_AutoTarget = true;
    } else {
        m_BattleStyleButton->setEnabled(false);
        services.removeTutorialTarget(managers::TutorialManager::kTargetAutoBattleButton, nullptr);
        m_AutoTarget = false;
    }
}

// ---- the buttons ----

void PvePreBattleDialog::onBattleStyleClick(rt::MouseEvent&) {
    if (const auto& player = Player::player())
        player->toggleBattleStyle();
    // Comes after the toggle, so the button is redrawn with the new style.
    if (m_BattleStyleButton)
        m_BattleStyleButton->updateDisplay();
    checkButtons();
}

void PvePreBattleDialog::onStartClick(rt::MouseEvent&) {
    // The transition leaves a gap between click and battle. m_Starting stops a second click in
    // that gap from queueing another start, which could pay the fuel twice.
    if (m_Starting || isClosed())
        return;
    m_Starting = true;
    const std::weak_ptr<PvePreBattleDialog> weak =
        std::static_pointer_cast<PvePreBattleDialog>(shared_from_this());
    HudManager::onTransitionHudElements([weak] {
        if (const auto self = weak.lock(); self && !self->isClosed())
            self->initBattle();
    });
}

void PvePreBattleDialog::initBattle() {
    // Start is released here because the dialog may stay open: if the purchase below is turned
    // down, the player can press it again.
    m_Starting = false;
    const auto& player = Player::player();
    // Without a planet the cost is 0, but a player is still needed to go on.
    const int32_t cost = m_SelectedPlanet ? m_SelectedPlanet->getBattleFuelCost() : 0;
    // Paying comes before the start. When it fails, or there is no player, control falls through
    // to the fuel purchase and this dialog stays open under it.
    if (player && player->payBattleCosts(cost)) {
        auto& services = HudServices::get();
        // A start the game refuses gives the fuel back; the map stays then.
        if (services.startBattleWithBattleTag(m_SelectedPlanet, m_SelectedBattle)) {
            managers::CampaignManager::initHideMap();
            // The style is handed over after the battle has been accepted, so a refused start
            // leaves it untouched.
            services.setBattleStyle(player->getBattleStyle());
        }
        // Closes after a refused start as well as after an accepted one.
        close();
        return;
    }
    auto options = rt::Object::create();
    options->set("planet", objectValue(m_SelectedPlanet));
    const std::weak_ptr<PvePreBattleDialog> weak =
        std::static_pointer_cast<PvePreBattleDialog>(shared_from_this());
    HudCreationManager::purchaseFuelFromBattleDialog(
        [weak](const std::vector<rt::Value>& arguments) {
            const auto self = weak.lock();
            // The purchase can end long after this dialog has closed. Without the check its answer
            // would open a new pre-battle dialog out of nowhere.
            if (!self || self->isClosed())
                return;
            // The first argument is the result and the second the amount. One that is missing or
            // not a number is read as 0, so an empty list gives 0 and 0.
            const int32_t result = arguments.empty() || !arguments[0].isNumber() ? 0 : arguments[0].toInt32();
            const int32_t amount =
                arguments.size() < 2 || !arguments[1].isNumber() ? 0 : arguments[1].toInt32();
            self->onReturnFromPurchaseFuel(result, amount);
        },
        rt::Value(options));
}

void PvePreBattleDialog::onReturnFromPurchaseFuel(int32_t resultType, int32_t) {
    // Results other than these two mean no fuel was gained this way, and the dialog stays as it
    // is.
    if (resultType != ConfirmationDialog::kReturnTypeBattleFuel &&
        resultType != ConfirmationDialog::kReturnTypeRefillFuel)
        return;
    // The purchase dialog has bought the fuel already: buying here would pay
    // again. The fresh dialog takes the fuel at its Start; this one goes, so
    // it cannot surface over that battle and start a second one.
    HudCreationManager::pvePreBattleDialog(m_CampaignHud, m_SelectedPlanet, m_SelectedBattle);
    // Closed after the fresh dialog is requested, while the planet and battle passed to it are
    // still held here. That dialog rolls its own loot and enemies in its constructor.
    close();
}

// ---- clean-up ----

void PvePreBattleDialog::cleanupInternal() {
    auto& services = HudServices::get();
    services.removeTutorialTarget(managers::TutorialManager::kTargetPreBattleHidden, nullptr);
    if (m_StartButton) {
        // The button's click function captures this directly, so it is removed before the dialog
        // goes away.
        m_StartButton->removeClickFunction();
        services.removeTutorialTarget(managers::TutorialManager::kTargetBattleNowButton, nullptr);
    }
    if (m_BattleStyleButton) {
        m_BattleStyleButton->removeClickFunction();
        if (m_AutoTarget)
            services.removeTutorialTarget(managers::TutorialManager::kTargetAutoBattleButton, nullptr);
    }
    removeVariable("planet");
    removeVariable(HudVariableManager::kValuePlayer);
    removeVariable("battleTag");
    removeVariable(HudVariableManager::kValueInfo);
    if (m_Attackers) {
        // The name is read while the collection still has its display, as the override was bound
        // under it.
        const std::string attackers = m_Attackers->getDisplay()->name();
        removeVariable(kPreBattleStatusOverrider, attackers);
        m_Attackers->removeGivenPets();
    }
    for (size_t index = 0; index < m_EnemyMonsters.size(); ++index) {
        removeVariable(HudVariableManager::kValuePet, numbered("enemy", static_cast<int32_t>(index)));
        // The enemies were created for this dialog in its constructor, so their clean-up is done
        // here. Null entries are skipped, and the list is emptied afterwards so that another pass
        // would find none.
        if (m_EnemyMonsters[index])
            m_EnemyMonsters[index]->cleanup();
    }
    m_EnemyMonsters.clear();
    if (m_SelectedBattle) {
        for (int32_t star = 0; star < kPreBattleStars; ++star)
            removeVariable(kPreBattleReward, numbered(kPreBattleReward, star));
    }
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
