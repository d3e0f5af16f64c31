#pragma once

#include <cstdint>

namespace rt {

class Application;

// Owns one pump or render hook of the application and removes it when
// destroyed or reset, so an owner's detach cannot leave a hook behind. The
// application may be reset (tests) before the owner goes: a hook of an
// instance that is no longer the current one is simply forgotten. Move-only.
class ScopedHook {
public:
    ScopedHook() = default;
    // Takes over a hook added earlier (Application's hook id).
    ScopedHook(Application& application, uint64_t id);
    ScopedHook(ScopedHook&& other) noexcept;
    ScopedHook& operator=(ScopedHook&& other) noexcept;
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;
    ~ScopedHook();

    // Removes the hook now.
    void reset();

private:
    Application* m_Application = nullptr;
    uint64_t m_Id = 0;
};

} // namespace rt
