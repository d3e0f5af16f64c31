/*
 * Keeps the one installed player and supplies the base answers that are too long for the header.
 * install() swaps the shared owner, while current() only lends a bare pointer to it. Without
 * overrides, the tables are empty and costs come back unadjusted.
 */
#include "managers/events/EventPlayer.h"

#include "engine/defs/vo/CostVO.h"
#include "engine/events/CustomEvent.h"

#include <utility>

namespace managers {

namespace {

std::shared_ptr<EventPlayer>& installedEventPlayer() {
    static std::shared_ptr<EventPlayer> s_Player;
    return s_Player;
}

} // namespace

EventPlayer* EventPlayer::current() {
    return installedEventPlayer().get();
}

std::shared_ptr<EventPlayer> EventPlayer::install(std::shared_ptr<EventPlayer> player) {
    // The old player survives in the returned pointer; if that was its last owner, dropping it
    // destroys the player and leaves pointers from current() dangling.
    std::shared_ptr<EventPlayer> previous = std::move(installedEventPlayer());
    installedEventPlayer() = std::move(player);
    return previous;
}

EventPlayer::~EventPlayer() = default;

const std::vector<EventPlayer::TilePtr>& EventPlayer::buildTable() const {
    // Static because the returned reference must outlive the call.
    static const std::vector<TilePtr> s_None;
    return s_None;
}

const std::vector<EventPlayer::BuildingPtr>& EventPlayer::buildingTable() const {
    static const std::vector<BuildingPtr> s_None;
    return s_None;
}

const std::vector<EventPlayer::PetPtr>& EventPlayer::pets() const {
    static const std::vector<PetPtr> s_None;
    return s_None;
}

std::vector<EventPlayer::CostPtr> EventPlayer::getPerkAdjustedCosts(const std::vector<CostPtr>& costs) const {
    std::vector<CostPtr> copies;
    copies.reserve(costs.size());
    for (const auto& cost : costs) {
        // Null costs are dropped, so three entries with one null give two, and positions may
        // shift.
        if (!cost)
            continue;
        auto copy = std::make_shared<engine::vo::CostVO>(cost->m_Type, 0, cost->itemID);
        copy->glowBugIndex = cost->glowBugIndex;
        copy->monsterID = cost->monsterID;
        copy->monsterLevel = cost->monsterLevel;
        copy->m_TalismanRarity = cost->m_TalismanRarity;
        copy->setValue(cost->value());
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::optional<int32_t> EventPlayer::eventLaboratoryItemLootId(const gpu2d::events::Event& event) const {
    const auto* custom = dynamic_cast<const game::CustomEvent*>(&event);
    // The id is taken only when the event has no data: id 7 alone gives 7, with data nothing.
    if (!custom || custom->m_Data)
        return std::nullopt;
    return custom->id;
}

} // namespace managers
