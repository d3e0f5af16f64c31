/*
 * Makes notifiers through a replaceable process-wide factory and falls back to the Linux notifier
 * while none is installed.
 */
#include "rt/platform/RemoteNotifier.h"

namespace rt {

namespace {

RemoteNotifier::Factory& factory() {
    static RemoteNotifier::Factory installed;
    return installed;
}

} // namespace

RemoteNotifier::~RemoteNotifier() = default;

std::shared_ptr<RemoteNotifier> RemoteNotifier::create() {
    if (const Factory& made = factory())
        return made();
    return std::make_shared<LinuxRemoteNotifier>();
}

RemoteNotifier::Factory RemoteNotifier::install(Factory replacement) {
    // Hands the old factory to the caller, who can install it again; an empty one restores the
    // default.
    Factory previous = std::move(factory());
    factory() = std::move(replacement);
    return previous;
}

void LinuxRemoteNotifier::subscribe(const RemoteNotifierSubscribeOptions&) {}

} // namespace rt
