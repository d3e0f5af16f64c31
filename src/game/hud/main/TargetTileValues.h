#pragma once

#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <memory>
#include <string>

namespace engine {
class Tile;
} // namespace engine
namespace game::tracked {
class BuildingAppointmentDataVO;
}

namespace game::hud {

// The tile and job the action bar binds for its art ("tile",
// "appointment"): neither is a runtime object, so each is carried by a
// small value whose readers the art's bound texts read. A slot's creature
// is bound as its MonsterBinding.

class TileValue : public rt::Object {
    RT_DECLARE_CLASS(TileValue)
public:
    explicit TileValue(std::shared_ptr<engine::Tile> tile = nullptr) : m_Tile(std::move(tile)) {}
    static rt::Value wrap(const std::shared_ptr<engine::Tile>& tile);
    // The tile a value carries, or null.
    static std::shared_ptr<engine::Tile> unwrap(const rt::Value& value);
    // The building's icon at its current upgrade (the info dialogs' "filename"); "" without a definition.
    static rt::Value iconPath(const std::shared_ptr<engine::Tile>& tile);
    const std::shared_ptr<engine::Tile>& tile() const { return m_Tile; }
    // The first cost of the building's next upgrade level; null when none.
    rt::Value getUpgradeCost() const;
    int32_t luid() const;
    // The building's shown name and its definition ("tile$tileName", "tile$tag$description").
    std::string tileName() const;
    rt::Value tag() const;
    // The name with the building's level ("tile$tileNameAndLevel"), or with the
    // rarity its upgrade takes ("tile$tileNameAndRarity").
    std::string tileNameAndLevel() const;
    std::string tileNameAndRarity() const;

private:
    std::shared_ptr<engine::Tile> m_Tile;
};

class AppointmentValue : public rt::Object {
    RT_DECLARE_CLASS(AppointmentValue)
public:
    using JobPtr = std::shared_ptr<game::tracked::BuildingAppointmentDataVO>;
    explicit AppointmentValue(JobPtr job = nullptr) : m_Job(std::move(job)) {}
    static rt::Value wrap(const JobPtr& job);
    static JobPtr unwrap(const rt::Value& value);
    const JobPtr& job() const { return m_Job; }
    int32_t getSlot() const;
    int32_t getType() const;

private:
    JobPtr m_Job;
};

} // namespace game::hud
