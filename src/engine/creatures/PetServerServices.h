#pragma once

#include "rt/Forward.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// What a pet sends to the server: its statistics events and the
// transactions it queues (a new name to filter). The session managers
// install the real services (managers::bindEngineServices); the default
// logs each call and sends nothing, which serves tests and tools.
class PetServerServices {
public:
    // Receives the whole reply entry: [info object with "serviceName", results...].
    using Reply = std::function<void(const rt::ArrayPtr& entry)>;

    static PetServerServices& get();
    // Installs services (null: back to the default); returns the ones replaced.
    static std::shared_ptr<PetServerServices> install(std::shared_ptr<PetServerServices> services);

    virtual ~PetServerServices();

    // A statistics event of that name with its parameters.
    virtual void statsEvent(std::string_view name, const rt::ObjectPtr& params);
    // Queues a call of the server's service with its parameters; onReply
    // gets the reply (never, by the default).
    virtual void queueTransaction(std::string_view serviceName, Reply onReply,
                                  const std::vector<rt::Value>& params);
    // Sends what is queued now.
    virtual void flushTransactions();

protected:
    static void logUnanswered(std::string_view what);
};

} // namespace engine
