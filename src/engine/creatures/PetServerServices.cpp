/*
 * Hands pet code one shared services object and lets another be installed in its place. get() and
 * install() work on the same static slot, which starts with the logging default. The default's
 * methods log what was asked and drop it.
 */
#include "engine/creatures/PetServerServices.h"

#include "rt/app/Log.h"

#include <string>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kPetServerServicesLog = "PetServerServices";

// Built on first use, so get() has an object even before install() has run.
std::shared_ptr<PetServerServices>& installedPetServerServices() {
    static std::shared_ptr<PetServerServices> s_Services = std::make_shared<PetServerServices>();
    return s_Services;
}

} // namespace

PetServerServices& PetServerServices::get() {
    return *installedPetServerServices();
}

std::shared_ptr<PetServerServices> PetServerServices::install(std::shared_ptr<PetServerServices> services) {
    std::shared_ptr<PetServerServices> previous = std::move(installedPetServerServices());
    // The move above empties the slot, so it is refilled here before returning; get() dereferences
    // it unchecked.
    installedPetServerServices() = services ? std::move(services) : std::make_shared<PetServerServices>();
    return previous;
}

PetServerServices::~PetServerServices() = default;

void PetServerServices::logUnanswered(std::string_view what) {
    rt::Log::info(kPetServerServicesLog, what);
}

void PetServerServices::statsEvent(std::string_view name, const rt::ObjectPtr&) {
    logUnanswered("statsEvent " + std::string(name) + ": not sent");
}

void PetServerServices::queueTransaction(std::string_view serviceName, Reply, const std::vector<rt::Value>&) {
    logUnanswered("queueTransaction " + std::string(serviceName) + ": not sent");
}

void PetServerServices::flushTransactions() {
    logUnanswered("flushTransactions");
}

} // namespace engine
