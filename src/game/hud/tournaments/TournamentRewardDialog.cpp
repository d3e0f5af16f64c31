/*
 * Presents the rewards of an ended pool and pays them out at most once. The variables step binds
 * the texts, the player and the first rewards; the completion step then hides the slots left over
 * and sets the rarity and cup badges. Collect gives the whole list, claims it and closes. Clean-up
 * removes the bindings and, going by m_Collected, clears the player's collected mark if nothing
 * was collected.
 */
#include "game/hud/tournaments/TournamentRewardDialog.h"

#include "engine/app/LocalizationManager.h"
#include "engine/defs/TagListFields.h"
#include "engine/defs/loot/RewardTag.h"
#include "engine/defs/loot/TournamentRewardTag.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/tournaments/TournamentImages.h"
#include "game/tournament/MPTournamentManager.h"
#include "game/tournament/TournamentPlayer.h"
#include "game/tournament/TournamentPool.h"
#include "managers/loot/LootManager.h"
#include "managers/session/SaveDataManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/display/DisplayObject.h"
#include "rt/events/MouseEvent.h"
#include "rt/lang/Object.h"
#include "rt/text/TextField.h"

#include <cmath>
#include <string>
#include <utility>

namespace game::hud::dialog {

namespace {

// Binding and clean-up must use the same names, so both take them from here.
constexpr std::string_view kRewardInfo = "info";
constexpr std::string_view kRewardPlayer = "player";
constexpr std::string_view kRewardName = "reward";

std::string rewardItemSlot(int32_t index) { return "item" + std::to_string(index); }

// The rarity is a dynamic value. Anything but a string gives an empty text, and the title key is
// then just "tournament_rarity_".
std::string rewardRarityText(const TournamentPool& pool) {
    return pool.m_Rarity.isString() ? pool.m_Rarity.toString() : std::string();
}

} // namespace

RT_DEFINE_CLASS(TournamentRewardDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<TournamentRewardDialog>&) {})

TournamentRewardDialog::TournamentRewardDialog(int32_t place, PoolPtr pool)
    : Dialog(createArt("MPTournamentRewardsDialogMC"), nullptr), m_Place(place >= 1 && place < 4 ? place : 0),
      m_Pool(std::move(pool)) {}

TournamentRewardDialog::~TournamentRewardDialog() = default;

void TournamentRewardDialog::initVariablesInternal() {
    using managers::LocalizationManager;
    auto info = rt::Object::create();
    if (m_Pool) {
        info->set("infoTitle", rt::Value(LocalizationManager::msg("tournament_rarity_" + rewardRarityText(*m_Pool))));
        info->set("tier", rt::Value(LocalizationManager::msg("tournaments_tier_" + std::to_string(m_Pool->m_Tier))));
        // The text takes the place from the pool when its player is known and falls back to
        // m_Place otherwise. The rewards further down are looked up by m_Place in either case.
        const int32_t place = m_Pool->m_Player ? m_Pool->getPlace(*m_Pool->m_Player) : m_Place;
        info->set("place", rt::Value(LocalizationManager::msg("tournament_reward_" + std::to_string(place)) + " " +
                                     LocalizationManager::msg("Place")));
    }
    addVariable(rt::Value(info), kRewardInfo);
    // Bound even without a player, as null, so the clean-up can remove both names without asking
    // which were set.
    addVariable(m_Pool && m_Pool->m_Player ? rt::Value(std::static_pointer_cast<rt::Object>(m_Pool->m_Player))
                                           : rt::Value::null(),
                kRewardPlayer);
    m_Bound = true;

    m_CollectButton = findButton("MPTournamentRewardButtonMC");
    if (m_CollectButton) {
        // The handler captures a bare this, which is why cleanupInternal takes it off the button.
        m_CollectButton->addClickFunction([this](rt::MouseEvent& event) { onCollect(event); });
        if (auto label = std::dynamic_pointer_cast<HudText>(m_CollectButton->getChildElementByName("collect_rewards_label"))) {
            // The text has to be set before the field is moved, because the shift uses its
            // measured height: a field 40 high with text 25 high moves down by round(7.5) = 8.
            label->setText(LocalizationManager::msg("Collect Rewards"));
            // Centred in its field: the field moves down by half the room the text leaves.
            if (const auto& field = label->textField())
                field->setY(field->y() + std::round((field->height() - field->textHeight()) * 0.5));
        }
    }
    if (auto wins = std::dynamic_pointer_cast<HudText>(getChildElementByName("wins_label")))
        wins->setText(LocalizationManager::msg("Wins"));
    if (auto losses = std::dynamic_pointer_cast<HudText>(getChildElementByName("losses_label")))
        losses->setText(LocalizationManager::msg("Losses"));

    if (m_Pool) {
        if (const auto tag = MPTournamentManager::getRewards(m_Pool->m_Cup)) {
            loadRewardImages(tag->getPlaceRewards(m_Place));
            // Only noted here; the badges get their rarity in initCompletedInternal.
            m_ShowRarity = true;
        }
    }
    Dialog::initVariablesInternal();
}

// Called only with a pool set, so m_Pool is used without a test. An early return leaves m_Rewards
// null and m_BoundRewards at 0, so that all slots are hidden later.
void TournamentRewardDialog::loadRewardImages(const rt::Value& placeRewards) {
    if (placeRewards.isNullish())
        return;
    const std::vector<rt::Value> table = engine::TagListFields::values(placeRewards);
    const int32_t tier = m_Pool->m_Tier;
    if (tier < 0 || static_cast<size_t>(tier) >= table.size() || table[static_cast<size_t>(tier)].isNullish())
        return;
    // Made only once the tier's entry is known to exist: an entry without a single usable tag
    // gives an empty list, not null.
    m_Rewards = std::make_shared<RewardList>();
    for (const rt::Value& entry : engine::TagListFields::values(table[static_cast<size_t>(tier)])) {
        if (auto reward = entry.as<engine::RewardTag>())
            m_Rewards->push_back(std::move(reward));
    }
    for (const auto& reward : *m_Rewards) {
        // Only the images are capped. With five rewards m_Rewards keeps all five for onCollect,
        // while m_BoundRewards stops at 3.
        if (m_BoundRewards >= kShownRewards)
            break;
        addVariable(rt::Value(std::static_pointer_cast<rt::Object>(reward)), kRewardName,
                    rewardItemSlot(m_BoundRewards));
        ++m_BoundRewards;
    }
}

void TournamentRewardDialog::initCompletedInternal() {
    // A slot without a reward would show an empty coin.
    for (int32_t index = m_BoundRewards; index < kShownRewards; ++index) {
        // With one reward bound the loop starts at 1 and hides "item1" and "item2"; a slot the art
        // lacks is passed over.
        if (const auto slot = getChildElementByName(rewardItemSlot(index)))
            slot->getDisplay()->setVisible(false);
    }
    // After the badges' own set-up, which shows none.
    if (m_ShowRarity) {
        // m_ShowRarity is set only when there is a pool, so m_Pool needs no test of its own here.
        for (const char* name : {"leftSymbol", "rightSymbol"}) {
            if (auto symbol = std::dynamic_pointer_cast<TournamentImages>(getChildElementByName(name)))
                symbol->setRarity(m_Pool->m_RarityId);
        }
    }
    // The cup: the badge that is neither rarity symbol.
    for (const auto& child : children()) {
        auto cup = std::dynamic_pointer_cast<TournamentImages>(child);
        // A child that is no badge gets an empty name and is then turned away by the cup test, not
        // by the name.
        const std::string name = cup ? cup->getDisplay()->name() : std::string();
        if (cup && m_Pool && name != "leftSymbol" && name != "rightSymbol") {
            cup->setCupImage(m_Pool->m_Cup);
            // Only the first badge that qualifies becomes the cup.
            break;
        }
    }
    Dialog::initCompletedInternal();
}

void TournamentRewardDialog::onCollect(rt::MouseEvent&) {
    // Stops a second click, or one that arrives after closing, from giving the rewards again.
    if (m_Collected || isClosed())
        return;
    // Gives the full list, including rewards beyond the three shown. Without a list nothing is
    // given, but the claim below still goes out.
    managers::LootManager::giveRewards(m_Rewards ? *m_Rewards : RewardList{}, kRewardSource);
    if (m_Pool)
        MPTournamentManager::claimRewards(*m_Pool);
    managers::SaveDataManager::exec();
    managers::TransactionManager::flush();
    // Must be set before close: the clean-up reads it, and while it is false the clean-up would
    // mark the reward as not collected.
    m_Collected = true;
    close();
}

void TournamentRewardDialog::cleanupInternal() {
    // A dialog cleaned up before its variables step has nothing to remove. Clearing the flag and
    // the count keeps a repeated clean-up from removing the names twice.
    if (m_Bound) {
        removeVariable(kRewardInfo);
        removeVariable(kRewardPlayer);
        for (int32_t index = 0; index < m_BoundRewards; ++index)
            removeVariable(kRewardName, rewardItemSlot(index));
        m_BoundRewards = 0;
        m_Bound = false;
    }
    if (m_CollectButton)
        m_CollectButton->removeClickFunction();
    // Offered again later (the manager marked it collected when it opened this).
    if (!m_Collected && m_Pool && m_Pool->m_Player)
        m_Pool->m_Player->setCollected(false);
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
