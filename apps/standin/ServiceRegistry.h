#pragma once

#include "standin/ServiceResult.h"

#include "rt/Forward.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Database;
struct ServiceContext;

// The transaction services the server answers, by name. Each feature adds
// its services and the tables they keep from its own file (see
// Services.cpp), so the server grows without touching the dispatcher.
class ServiceRegistry {
public:
    // The parameters are the transaction's parameter list as decoded.
    using Handler = std::function<ServiceResult(ServiceContext& context, const rt::Array& params)>;

    // A name can be added once; a second add is a programming error (std::logic_error).
    void add(std::string name, Handler handler);
    // null when no service has the name.
    const Handler* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Every name, sorted.
    std::vector<std::string> names() const;

    // SQL run in order when the server starts: the service's tables, written
    // so that running it again on an existing file changes nothing
    // ("CREATE TABLE IF NOT EXISTS").
    void addSchema(std::string sql);
    const std::vector<std::string>& schemas() const { return m_Schemas; }
    // Code run after every schema, for what SQL alone cannot say (a column
    // that an older file lacks); it must change nothing the second time.
    using Upgrade = std::function<void(Database& database)>;
    void addUpgrade(Upgrade upgrade) { m_Upgrades.push_back(std::move(upgrade)); }
    const std::vector<Upgrade>& upgrades() const { return m_Upgrades; }

private:
    std::map<std::string, Handler, std::less<>> m_Handlers;
    std::vector<std::string> m_Schemas;
    std::vector<Upgrade> m_Upgrades;
};

} // namespace standin
