/*
 * Answers the alliance chat's questions about what the player has viewed when no game is
 * installed, and holds the slot for a game's own services. The defaults store nothing, so a value
 * passed to a setter does not come back from its getter.
 */
#include "managers/alliance/AllianceChatServices.h"

#include "rt/app/Log.h"

#include <set>
#include <string_view>

namespace managers {

namespace {

std::shared_ptr<AllianceChatServices>& allianceChatServicesSlot() {
    static std::shared_ptr<AllianceChatServices> slot;
    return slot;
}

} // namespace

AllianceChatServices& AllianceChatServices::get() {
    static AllianceChatServices fallback;
    // The slot is read on each call, so an install takes effect from the next get().
    const auto& slot = allianceChatServicesSlot();
    return slot ? *slot : fallback;
}

std::shared_ptr<AllianceChatServices>
AllianceChatServices::install(std::shared_ptr<AllianceChatServices> services) {
    // The former services go back to the caller, who can reinstall them later; null stands for the
    // default.
    auto previous = std::move(allianceChatServicesSlot());
    allianceChatServicesSlot() = std::move(services);
    return previous;
}

AllianceChatServices::~AllianceChatServices() = default;

void AllianceChatServices::logUnanswered(const char* what) {
    static std::set<std::string, std::less<>> logged;
    // Each name is logged once per process, and installing other services does not clear the set.
    if (logged.insert(what).second)
        rt::Log::info("AllianceChatServices", std::string(what) + ": no game installed");
}

bool AllianceChatServices::hasPlayer() {
    logUnanswered("hasPlayer");
    return false;
}

int32_t AllianceChatServices::viewedMessageChecksum() {
    logUnanswered("viewedMessageChecksum");
    return 0;
}

void AllianceChatServices::setViewedMessageChecksum(int32_t) {
    logUnanswered("setViewedMessageChecksum");
}

double AllianceChatServices::lastMessageViewTime() {
    logUnanswered("lastMessageViewTime");
    return -1;
}

void AllianceChatServices::setLastMessageViewTime(double) {
    logUnanswered("setLastMessageViewTime");
}

} // namespace managers
