#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class SkillPointTag;
}
namespace io2 {
class SkillPointSaveData;
}

namespace managers {

// What the missions ask of the layers above: the current player's mission
// records and the mission dialogs. The game installs its own at start-up
// (game::installGameServices); the default is a game without a player (no
// record is ever created) and without dialogs (each request is logged).
class SkillPointServices {
public:
    static SkillPointServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<SkillPointServices> install(std::shared_ptr<SkillPointServices> services);

    virtual ~SkillPointServices();

    // ---- the current player's records ----
    virtual bool hasPlayer() { return false; }
    // Null when the player has none for the mission.
    virtual std::shared_ptr<io2::SkillPointSaveData> getSkillPointProgress(int32_t) { return nullptr; }
    // A record with state 0, unless one exists.
    virtual void addSkillPointProgress(int32_t) {}
    virtual void deleteSkillPointProgress(int32_t) {}

    // ---- dialogs ----
    virtual void completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>& mission);
    virtual void rateThisAppDialog();
    virtual void closeAllCompleteMissionDialogs();
};

} // namespace managers
