/*
 * Keeps the process-wide services behind the missions and supplies the defaults used until the
 * game installs its own. install puts a fresh default in place of null, so get always has an
 * object to return, but a reference from get must not be kept across an install.
 */
#include "managers/events/SkillPointServices.h"

#include "engine/creatures/SkillPointTag.h"
#include "rt/app/Log.h"

#include <string>
#include <utility>

namespace managers {

namespace {

constexpr std::string_view kSkillPointServicesLog = "SkillPointServices";

std::shared_ptr<SkillPointServices>& installedSkillPointServices() {
    static std::shared_ptr<SkillPointServices> s_Services = std::make_shared<SkillPointServices>();
    return s_Services;
}

} // namespace

SkillPointServices& SkillPointServices::get() {
    return *installedSkillPointServices();
}

std::shared_ptr<SkillPointServices>
SkillPointServices::install(std::shared_ptr<SkillPointServices> services) {
    // Moved out before the holder is refilled, so the caller can put the old services back later.
    std::shared_ptr<SkillPointServices> previous = std::move(installedSkillPointServices());
    installedSkillPointServices() = services ? std::move(services) : std::make_shared<SkillPointServices>();
    return previous;
}

SkillPointServices::~SkillPointServices() = default;

void SkillPointServices::completeMissionDialog(const std::shared_ptr<engine::SkillPointTag>& mission) {
    // A null mission is logged as id 0.
    rt::Log::info(kSkillPointServicesLog,
                  "completeMissionDialog " + std::to_string(mission ? mission->id : 0) + " (no dialogs)");
}

void SkillPointServices::rateThisAppDialog() {
    rt::Log::info(kSkillPointServicesLog, "rateThisAppDialog (no dialogs)");
}

// The default opens no dialogs, so there is nothing to close.
void SkillPointServices::closeAllCompleteMissionDialogs() {}

} // namespace managers
