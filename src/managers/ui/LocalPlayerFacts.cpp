/*
 * Answers questions about the local player while no other implementation is installed, through one
 * replaceable instance created on first use.
 */
#include "managers/ui/LocalPlayerFacts.h"

#include "engine/app/Globals.h"

namespace managers {

namespace {

std::shared_ptr<LocalPlayerFacts>& installedFacts() {
    static std::shared_ptr<LocalPlayerFacts> facts = std::make_shared<LocalPlayerFacts>();
    return facts;
}

} // namespace

LocalPlayerFacts& LocalPlayerFacts::get() {
    return *installedFacts();
}

std::shared_ptr<LocalPlayerFacts> LocalPlayerFacts::install(std::shared_ptr<LocalPlayerFacts> facts) {
    std::shared_ptr<LocalPlayerFacts> previous = installedFacts();
    // The slot always receives an instance, since get() dereferences it unchecked.
    installedFacts() = facts ? std::move(facts) : std::make_shared<LocalPlayerFacts>();
    return previous;
}

LocalPlayerFacts::~LocalPlayerFacts() = default;

int32_t LocalPlayerFacts::level() const {
    return 0;
}

bool LocalPlayerFacts::isFirstTimePlayer() const {
    return game::Globals::s_FirstTimePlayer;
}

std::vector<std::shared_ptr<game::tracked::GameplayTipDataVO>>* LocalPlayerFacts::gameplayTipTable() const {
    // Null, unlike an empty table, tells callers there is no player: TipsManager then records no
    // unlock and treats every tip as locked.
    return nullptr;
}

std::vector<int32_t>* LocalPlayerFacts::featuredTable() const {
    return nullptr;
}

} // namespace managers
