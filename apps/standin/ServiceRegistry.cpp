/*
 * Keeps the handlers in a map sorted by service name, and the schemas and upgrades in the order
 * they were added, which is the order openStorage runs them in.
 */
#include "standin/ServiceRegistry.h"

#include <stdexcept>

namespace standin {

void ServiceRegistry::add(std::string name, Handler handler) {
    // Checked first because emplace would silently keep the old handler and drop the new one.
    if (m_Handlers.count(name) != 0)
        throw std::logic_error("ServiceRegistry: service " + name + " added twice");
    m_Handlers.emplace(std::move(name), std::move(handler));
}

const ServiceRegistry::Handler* ServiceRegistry::find(std::string_view name) const {
    const auto found = m_Handlers.find(name);
    return found == m_Handlers.end() ? nullptr : &found->second;
}

std::vector<std::string> ServiceRegistry::names() const {
    std::vector<std::string> result;
    result.reserve(m_Handlers.size());
    for (const auto& entry : m_Handlers)
        result.push_back(entry.first);
    return result;
}

void ServiceRegistry::addSchema(std::string sql) {
    m_Schemas.push_back(std::move(sql));
}

} // namespace standin
