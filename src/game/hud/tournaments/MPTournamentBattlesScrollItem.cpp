/*
 * Shows one logged tournament battle and replays it on request. initVariablesInternal takes the
 * pool and the battle from variables, finds both players in the pool, fills in the result texts
 * and decodes the record into the pets of both sides. The row owns those pets and cleans them up
 * itself. A tap on replay passes through a HUD transition before initReplay starts, and the row
 * may be cleaned up in between. initReplay therefore relies on cleanupInternal having emptied the
 * members it tests.
 */
#include "game/hud/tournaments/MPTournamentBattlesScrollItem.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "game/battle/BattleRecordData.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudServices.h"
#include "game/hud/MonsterBinding.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/pending/PendingDialog.h"
#include "game/hud/tournaments/TournamentDialog.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "game/tournament/TournamentPoolBattleRecord.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"

#include <string>
#include <utility>

namespace game::hud {

namespace {

constexpr std::string_view kBattleRowPet = "pet";
constexpr std::string_view kBattleRowPlayer = "player";
constexpr std::string_view kBattleRowEnemy = "enemyplayer";

// The side "attacker" with index 0 gives "attacker0". Clean-up builds its keys the same way.
std::string battleRowSlot(std::string_view side, std::size_t index) {
    return std::string(side) + std::to_string(index);
}

rt::Value battleRowValue(const std::shared_ptr<rt::Object>& object) {
    return object ? rt::Value(object) : rt::Value::null();
}

} // namespace

RT_DEFINE_CLASS(MPTournamentBattlesScrollItem, "com.vexmoor.game.hud.tournaments", HudElement,
                [](rt::ClassBuilder<MPTournamentBattlesScrollItem>&) {})

rt::Value MPTournamentBattlesScrollItem::kMonsterOptions() {
    // Each call makes a new object, so the two sides do not share one set of options.
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    return rt::Value(options);
}

MPTournamentBattlesScrollItem::MPTournamentBattlesScrollItem(DisplayPtr display, HudElement* parent)
    : HudElement(std::move(display), parent) {}

MPTournamentBattlesScrollItem::~MPTournamentBattlesScrollItem() = default;

void MPTournamentBattlesScrollItem::initVariablesInternal() {
    using managers::LocalizationManager;
    // The pool and the battle arrive as variables that the collection bound before the row was
    // made. A set m_BattleHold marks a row that is already built.
    m_Pool = getValue("tournamentPool").as<TournamentPool>();
    // The row's pets are built once, however often the walk reaches it.
    if (!m_Pool || m_BattleHold) {
        HudElement::initVariablesInternal();
        return;
    }
    m_BattleHold = getValue("tournamentBattle").as<TournamentPoolBattleRecord>();
    if (m_BattleHold) {
        // The record names its players by id, and the pool supplies their entries. Either may come
        // back null, which is bound as null below and stops the replay.
        m_Attacker = m_Pool->getPlayer(m_BattleHold->attackerId);
        m_Defender = m_Pool->getPlayer(m_BattleHold->defenderId);
    }
    m_AttackerVictory = std::dynamic_pointer_cast<HudText>(getChildElementByName("attackerVictory"));
    m_DefenderVictory = std::dynamic_pointer_cast<HudText>(getChildElementByName("defenderVictory"));
    m_AttackerVictoryText = std::dynamic_pointer_cast<HudText>(getChildElementByName("attackerVictoryText"));
    m_DefenderVictoryText = std::dynamic_pointer_cast<HudText>(getChildElementByName("defenderVictoryText"));
    m_ReplayButton = std::dynamic_pointer_cast<ButtonElement>(getChildElementByName("replayButton"));
    if (m_ReplayButton)
        m_ReplayButton->addClickFunction([this](rt::MouseEvent&) { onReplayClick(); });

    // Everything shown is told from the attacker's side: victory means that the attacker won.
    // Without a record this is false.
    const bool attackerWon = m_BattleHold && m_BattleHold->victory;
    // On an attacker's win the defender's marker reads "-1" and the attacker's keeps the text of
    // the art. Otherwise both markers are hidden.
    if (attackerWon) {
        if (m_DefenderVictory)
            m_DefenderVictory->setText("-1");
    } else {
        for (const auto& marker : {m_AttackerVictory, m_DefenderVictory}) {
            if (marker && marker->getDisplay())
                marker->getDisplay()->setVisible(false);
        }
    }
    // A won attack puts "win" on the attacker and "lose" on the defender; a failed one swaps them.
    if (m_AttackerVictoryText)
        m_AttackerVictoryText->setText(LocalizationManager::msg(attackerWon ? "win" : "lose"));
    if (m_DefenderVictoryText)
        m_DefenderVictoryText->setText(LocalizationManager::msg(attackerWon ? "lose" : "win"));

    addVariable(battleRowValue(m_Attacker), kBattleRowPlayer);
    addVariable(battleRowValue(m_Defender), kBattleRowEnemy);
    // Remembers that both names were bound, even if to null, so clean-up removes them exactly
    // once.
    m_PlayersBound = true;

    // Server data: a record that does not decode (the decoder logs why) gives no pets and no replay.
    if (m_BattleHold && m_BattleHold->record.isString())
        m_BattleData = battle::BattleRecordData::toRecord(m_BattleHold->record.toString());
    if (m_BattleData) {
        m_AttackerPets = m_BattleData->getPlayerMonsters(kMonsterOptions());
        m_DefenderPets = m_BattleData->getEnemyMonsters(kMonsterOptions());
        // The index is the pet's slot, and empty slots are passed over: pet, nothing, pet binds
        // "attacker0" and "attacker2". Clean-up walks the same vector, so the positions must not
        // shift in between.
        for (std::size_t index = 0; index < m_AttackerPets.size(); ++index) {
            if (m_AttackerPets[index])
                addVariable(MonsterBinding::of(m_AttackerPets[index]), kBattleRowPet, battleRowSlot("attacker", index));
        }
        for (std::size_t index = 0; index < m_DefenderPets.size(); ++index) {
            if (m_DefenderPets[index])
                addVariable(MonsterBinding::of(m_DefenderPets[index]), kBattleRowPet, battleRowSlot("defender", index));
        }
    }
    // The base step runs after the bindings are in place, as it does on the early return above for
    // a row already built.
    HudElement::initVariablesInternal();
}

void MPTournamentBattlesScrollItem::initCompletedInternal() {
    HudElement::initCompletedInternal();
    // Read again rather than taken from the earlier step, so the cups follow the pool bound at
    // this moment.
    m_Pool = getValue("tournamentPool").as<TournamentPool>();
    if (!m_Pool)
        return;
    for (const char* name : {"attackerCup", "defenderCup"}) {
        // A cup that the art lacks is skipped.
        if (auto cup = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName(name)))
            cup->setRarity(m_Pool->m_RarityId);
    }
}

void MPTournamentBattlesScrollItem::onReplayClick() {
    if (isCleanedUp())
        return;
    // The transition may outlast the row's place in the list, so the callback holds a reference. A
    // plain this could dangle by then.
    const auto self = std::static_pointer_cast<MPTournamentBattlesScrollItem>(shared_from_this());
    HudManager::onTransitionHudElements([self] { self->initReplay(); });
}

void MPTournamentBattlesScrollItem::initReplay() {
    // Stops in two cases: the record never decoded or a player is missing from the pool, or the
    // row was cleaned up during the transition, which resets all four members.
    if (!m_Attacker || !m_Defender || !m_BattleData || !m_Pool)
        return;
    auto options = rt::Object::create();
    options->set("mode", rt::Value(dialog::TournamentDialog::kModeMultiplayer));
    options->set("event", battleRowValue(m_Pool));
    options->set("log", rt::Value(true));
    // Leaving the replay opens the hub on this pool with its battle log again.
    const rt::Value back(options);
    // The callback for leaving the replay captures just the options value, not the row, so it
    // works after the row is gone.
    HudServices::get().startBattleReplayFromTournamentLog(m_Attacker->m_PlayerName, m_Defender->m_PlayerName,
                                                         m_BattleData,
                                                         [back] { HudCreationManager::tournamentDialog(back); });
    // Closed only after the replay has its names and data. Closing the hub can clean up this row,
    // and the members read above would then be null.
    dialog::TournamentDialog::closeCurrent();
}

// Nothing here assumes a finished set-up: the button is tested, the pet lists may be empty and the
// player names have their flag.
void MPTournamentBattlesScrollItem::cleanupInternal() {
    if (m_ReplayButton)
        m_ReplayButton->removeClickFunction();
    for (std::size_t index = 0; index < m_AttackerPets.size(); ++index) {
        if (m_AttackerPets[index]) {
            // The variable goes before the pet is cleaned up, so the binding never points at a
            // cleaned-up pet. The exchange empties the slot before cleanup() runs, so the pet is
            // not released twice.
            removeVariable(kBattleRowPet, battleRowSlot("attacker", index));
            std::exchange(m_AttackerPets[index], nullptr)->cleanup();
        }
    }
    for (std::size_t index = 0; index < m_DefenderPets.size(); ++index) {
        if (m_DefenderPets[index]) {
            removeVariable(kBattleRowPet, battleRowSlot("defender", index));
            std::exchange(m_DefenderPets[index], nullptr)->cleanup();
        }
    }
    m_AttackerPets.clear();
    m_DefenderPets.clear();
    if (m_PlayersBound) {
        removeVariable(kBattleRowPlayer);
        removeVariable(kBattleRowEnemy);
        m_PlayersBound = false;
    }
    m_ReplayButton.reset();
    m_AttackerVictory.reset();
    m_DefenderVictory.reset();
    m_AttackerVictoryText.reset();
    m_DefenderVictoryText.reset();
    // These resets also disarm a replay still waiting for its transition, as initReplay tests the
    // data, both players and the pool.
    m_BattleData.reset();
    m_BattleHold.reset();
    m_Attacker.reset();
    m_Defender.reset();
    m_Pool.reset();
    HudElement::cleanupInternal();
}

} // namespace game::hud
