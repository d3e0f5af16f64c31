#pragma once

#include "gpu2d/display/Sprite.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Model;

// Shows one display model loaded by URL and movie name, and swaps in the
// next without a gap: a new load goes into the slot that is not shown, the
// shown model stays until the new one has loaded, and only then is the old
// one released. The creature clip keeps one loader per view angle.
class DLoader : public gpu2d::display::Sprite {
public:
    using Callback = std::function<void(DLoader&)>;
    using ModelPtr = std::shared_ptr<Model>;

    // Starts a load at once when url and anim are both non-empty.
    static std::shared_ptr<DLoader> create(const std::string& url = {}, const std::string& anim = {},
                                           Callback callback = {});
    DLoader();
    ~DLoader() override;

    bool getIsLoaded() const { return m_Loaded; }
    // The shown model once a load has completed; null while one is under way.
    ModelPtr getContent() const;
    // The URL of the shown slot.
    std::string urlStr() const;
    // callback(loader) once the model of url and anim has loaded. A load on a
    // released loader is logged and ignored.
    void load(const std::string& url, const std::string& anim, Callback callback);
    // The model-loaded notice of the model cache.
    void loadDone();
    // Releases both slots; the loader is not loaded again.
    void unload();
    void cleanup() { unload(); }
    bool isReleased() const { return !m_HasSlots; }

private:
    void releaseSlot(int32_t slot);

    bool m_Loaded = false;
    bool m_HasSlots = true;
    std::array<ModelPtr, 2> m_Loaders;
    int32_t m_LoaderCount = 0;
    int32_t m_DispIndex = 1;
    int32_t m_LoadIndex = 0;
    Callback m_CallBackFunc;
    std::array<std::string, 2> m_LoadUrls;
    std::array<std::string, 2> m_LoadAnims;
};

} // namespace engine
