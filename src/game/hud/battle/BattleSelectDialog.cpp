/*
 * Lists the battles of one campaign planet and closes as soon as one of them is started. Each
 * battle of the planet is published under its own root, "battle0", "battle1" and so on, together
 * with a function that returns its progress. The BattleInfo children report the start of a battle
 * through an event, on which the dialog closes itself. Clean-up undoes the listeners and the
 * bindings.
 */
#include "game/hud/battle/BattleSelectDialog.h"

#include "engine/defs/CampaignBattleTag.h"
#include "engine/defs/CampaignPlanetTag.h"
#include "engine/defs/TagListFields.h"
#include "game/hud/campaign/BattleInfo.h"
#include "game/player/Player.h"
#include "managers/combat/CampaignManager.h"
#include "rt/events/Event.h"
#include "rt/lang/Object.h"

#include <utility>

namespace game::hud::dialog {

namespace {

constexpr std::string_view kBattleSelectBattleTag = "battleTag";
constexpr std::string_view kBattleSelectProgress = "battleProgress";
constexpr std::string_view kBattleSelectPlanet = "planet";

// The index is the position in the planet's battle list, not the battle's id: for ids 40 and 41
// the roots are "battle0" and "battle1".
std::string battleSelectRoot(size_t index) {
    return "battle" + std::to_string(index);
}

} // namespace

RT_DEFINE_CLASS(BattleSelectDialog, "com.vexmoor.game.hud.dialog", Dialog,
                [](rt::ClassBuilder<BattleSelectDialog>&) {})

BattleSelectDialog::BattleSelectDialog(std::shared_ptr<engine::CampaignPlanetTag> planet)
    : BattleSelectDialog(std::move(planet), createArt("InfoDialogMC")) {}

BattleSelectDialog::BattleSelectDialog(std::shared_ptr<engine::CampaignPlanetTag> planet, DisplayPtr art)
    : Dialog(std::move(art), nullptr), m_CampaignPlanetTag(std::move(planet)) {}

BattleSelectDialog::~BattleSelectDialog() = default;

// Keeps the order of the planet's list, on which the root names depend. Without a planet the list
// is empty and no battle is bound.
std::vector<int32_t> BattleSelectDialog::battleIds() const {
    std::vector<int32_t> ids;
    if (!m_CampaignPlanetTag)
        return ids;
    for (const double id : engine::TagListFields::numbers(m_CampaignPlanetTag->m_BattleIds))
        ids.push_back(static_cast<int32_t>(id));
    return ids;
}

void BattleSelectDialog::constructed() {
    Dialog::constructed();
    // Children of other types are passed over. The entries are kept in m_Entries so that clean-up
    // can take the listener off exactly those that got it.
    for (const auto& child : m_Children) {
        auto entry = std::dynamic_pointer_cast<BattleInfo>(child);
        if (!entry)
            continue;
        entry->addEventListener(BattleInfo::kBattleInitiated,
                                rt::bind(this, &BattleSelectDialog::onSelectClick));
        m_Entries.push_back(std::move(entry));
    }
}

void BattleSelectDialog::initVariablesInternal() {
    // The progress function is held by the bound variables and may outlive the dialog. A weak
    // pointer keeps it from holding the dialog alive, and a call after the dialog is gone returns
    // -1.
    const std::weak_ptr<BattleSelectDialog> weak =
        std::static_pointer_cast<BattleSelectDialog>(shared_from_this());
    auto progress = rt::Function::create(
        [weak](const std::vector<rt::Value>& arguments) {
            const auto self = weak.lock();
            if (!self || arguments.empty())
                return rt::Value(-1);
            return rt::Value(self->getBattleProgress(arguments[0].as<engine::CampaignBattleTag>()));
        },
        1);
    const auto ids = battleIds();
    for (size_t index = 0; index < ids.size(); ++index) {
        const std::string root = battleSelectRoot(index);
        const auto battle = managers::CampaignManager::getBattleTagById(ids[index]);
        // An id with no known battle is bound as null, so the roots after it keep their numbers.
        addVariable(battle ? rt::Value(std::static_pointer_cast<rt::Object>(battle)) : rt::Value::null(),
                    kBattleSelectBattleTag, root);
        // One function serves all the battles; the battle tag passed as its argument tells them
        // apart.
        addVariable(rt::Value(progress), kBattleSelectProgress, root);
    }
    // Kept for clean-up, which then removes as many roots as were bound without reading the
    // planet's list again.
    m_BoundBattles = ids.size();
    addVariable(m_CampaignPlanetTag ? rt::Value(std::static_pointer_cast<rt::Object>(m_CampaignPlanetTag))
                                    : rt::Value::null(),
                kBattleSelectPlanet);
    Dialog::initVariablesInternal();
}

int32_t
BattleSelectDialog::getBattleProgress(const std::shared_ptr<engine::CampaignBattleTag>& battle) const {
    // -1 means that no progress can be told, as opposed to a rating the player holds.
    const auto& player = Player::player();
    if (!player || !battle || !m_CampaignPlanetTag)
        return -1;
    return player->getCampaignProgressStarRating(*m_CampaignPlanetTag, *battle);
}

void BattleSelectDialog::onSelectClick(rt::Event&) {
    close();
}

void BattleSelectDialog::cleanupInternal() {
    for (const auto& entry : m_Entries)
        entry->removeEventListener(BattleInfo::kBattleInitiated,
                                   rt::bind(this, &BattleSelectDialog::onSelectClick));
    m_Entries.clear();
    // With a count of 0, as before any binding or after an earlier clean-up, the loop does
    // nothing.
    for (size_t index = 0; index < m_BoundBattles; ++index) {
        const std::string root = battleSelectRoot(index);
        removeVariable(kBattleSelectBattleTag, root);
        removeVariable(kBattleSelectProgress, root);
    }
    m_BoundBattles = 0;
    removeVariable(kBattleSelectPlanet);
    Dialog::cleanupInternal();
}

} // namespace game::hud::dialog
