/*
 * Moving empties the source, so a hook passes from holder to holder and is removed through
 * reset(), which the destructor and move assignment both run.
 */
#include "rt/app/ScopedHook.h"

#include "rt/app/Application.h"

#include <utility>

namespace rt {

ScopedHook::ScopedHook(Application& application, uint64_t id) : m_Application(&application), m_Id(id) {}

ScopedHook::ScopedHook(ScopedHook&& other) noexcept
    : m_Application(std::exchange(other.m_Application, nullptr)), m_Id(std::exchange(other.m_Id, 0)) {}

ScopedHook& ScopedHook::operator=(ScopedHook&& other) noexcept {
    if (this != &other) {
        // Removes the hook held so far; without this its id would be overwritten and the hook
        // could not be removed any more.
        reset();
        m_Application = std::exchange(other.m_Application, nullptr);
        m_Id = std::exchange(other.m_Id, 0);
    }
    return *this;
}

ScopedHook::~ScopedHook() {
    reset();
}

void ScopedHook::reset() {
    // Only the current instance still knows the id; a reset one is gone.
    if (m_Application && Application::exists() && &Application::instance() == m_Application)
        m_Application->removeHook(m_Id);
    m_Application = nullptr;
    m_Id = 0;
}

} // namespace rt
