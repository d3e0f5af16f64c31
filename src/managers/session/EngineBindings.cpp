#include "managers/session/EngineBindings.h"

#include "engine/creatures/PetServerServices.h"
#include "engine/objects/ModelServices.h"
#include "managers/assets/ModelManagerServices.h"
#include "managers/session/ManagerCatalogueServices.h"
#include "managers/session/StatsManager.h"
#include "managers/session/TransactionManager.h"
#include "managers/sound/EngineSoundServices.h"
#include "rt/lang/Value.h"

#include <memory>
#include <utility>

namespace managers {

namespace {

// A pet's statistics events and transactions go through the session's
// statistics manager and transaction queue.
class SessionPetServerServices final : public engine::PetServerServices {
public:
    void statsEvent(std::string_view name, const rt::ObjectPtr& params) override {
        StatsManager::event(name, params);
    }
    void queueTransaction(std::string_view serviceName, Reply onReply,
                          const std::vector<rt::Value>& params) override {
        TransactionManager::queueList(serviceName,
                                      onReply ? TransactionManager::Callback(std::move(onReply))
                                              : TransactionManager::Callback(),
                                      params);
    }
    void flushTransactions() override { TransactionManager::flush(); }
};

} // namespace

void bindEngineServices() {
    // ---- models and UI images ----
    engine::ModelServices::install(std::make_shared<ModelManagerServices>());

    // ---- sounds and time ----
    engine::SoundServices::install(std::make_shared<EngineSoundServices>());

    // ---- the player's session ----
    engine::PetServerServices::install(std::make_shared<SessionPetServerServices>());

    // ---- catalogue start-up ----
    engine::CatalogueServices::install(std::make_shared<ManagerCatalogueServices>());
}

} // namespace managers
