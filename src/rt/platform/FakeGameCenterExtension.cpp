/*
 * Stands in for the game-centre service by logging requests as text lines and answering queries
 * from fields. A request triggers no event by itself; the test sends the outcome through
 * deliver(), which reaches the listeners of the base class.
 */
#include "rt/platform/FakeGameCenterExtension.h"

#include "rt/lang/Num.h"

#include <algorithm>

namespace rt {

void FakeGameCenterExtension::create(NativeStage*) {
    calls.emplace_back("create");
}

bool FakeGameCenterExtension::isGameCenterAvailable() {
    calls.emplace_back("isGameCenterAvailable");
    return available;
}

bool FakeGameCenterExtension::areBannersAvailable() {
    calls.emplace_back("areBannersAvailable");
    return bannersAvailable;
}

void FakeGameCenterExtension::showAchievementBanners(bool isShown) {
    calls.push_back(std::string("showAchievementBanners ") + (isShown ? "true" : "false"));
}

void FakeGameCenterExtension::authenticateLocalUser() {
    calls.emplace_back("authenticateLocalUser");
}

void FakeGameCenterExtension::loadFriends() {
    calls.emplace_back("loadFriends");
}

void FakeGameCenterExtension::reportAchievement(std::string_view achievementId, double percent) {
    calls.push_back("reportAchievement " + std::string(achievementId) + " " + num::toString(percent));
}

void FakeGameCenterExtension::showAchievements() {
    calls.emplace_back("showAchievements");
}

// Compares whole lines, so arguments must be included: after showAchievementBanners(true),
// "showAchievementBanners true" counts 1 and "showAchievementBanners" counts 0.
int FakeGameCenterExtension::count(std::string_view call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

} // namespace rt
