/*
 * Keeps two model slots, one shown and one being filled, and turns a finished load into a switch
 * between them. load() fills the slot that is not shown, the load notice reaches loadDone()
 * through a weak reference, and loadDone() puts the model on display, runs the callback and then
 * looks at the other slot. unload() empties both slots; after it load() only logs, and
 * getContent() and urlStr() return null and an empty string.
 */
#include "engine/objects/DLoader.h"

#include "engine/objects/Model.h"
#include "engine/objects/ModelServices.h"
#include "engine/util/Utils.h"
#include "rt/app/Log.h"
#include "rt/lang/Object.h"

#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kDLoaderLog = "DLoader";

} // namespace

std::shared_ptr<DLoader> DLoader::create(const std::string& url, const std::string& anim, Callback callback) {
    // The shared pointer has to exist before load() runs, because load() calls shared_from_this();
    // the load could not start from the constructor.
    auto loader = std::make_shared<DLoader>();
    if (!url.empty() && !anim.empty())
        loader->load(url, anim, std::move(callback));
    return loader;
}

DLoader::DLoader() = default;
DLoader::~DLoader() = default;

DLoader::ModelPtr DLoader::getContent() const {
    if (!m_Loaded || !m_HasSlots)
        return nullptr;
    return m_Loaders[static_cast<std::size_t>(m_DispIndex)];
}

std::string DLoader::urlStr() const {
    if (!m_HasSlots)
        return {};
    return m_LoadUrls[static_cast<std::size_t>(m_DispIndex)];
}

void DLoader::load(const std::string& url, const std::string& anim, Callback callback) {
    if (!m_HasSlots) {
        rt::Log::info(kDLoaderLog, "DLoader: load of " + url + " on a released loader ignored");
        return;
    }
    m_Loaded = false;
    m_CallBackFunc = std::move(callback);
    // With m_DispIndex starting at 1, the first load goes into slot 0, the next one after a switch
    // into slot 1, then 0 again. A second load before any switch reuses the same slot.
    m_LoadIndex = 1 - m_DispIndex;
    // An older load that was never shown, or the model shown before the last switch.
    releaseSlot(m_LoadIndex);
    const auto slot = static_cast<std::size_t>(m_LoadIndex);
    m_LoadUrls[slot] = url;
    m_LoadAnims[slot] = anim;

    // The weak pointer lets the loader die while a load is pending; the notice then finds nothing
    // to lock and does nothing.
    std::weak_ptr<DLoader> weakSelf = std::static_pointer_cast<DLoader>(shared_from_this());
    auto onLoaded = rt::Function::create(
        [weakSelf](const std::vector<rt::Value>&) {
            if (auto loader = weakSelf.lock())
                loader->loadDone();
            return rt::Value();
        },
        1);
    auto options = rt::Object::create();
    options->set("onLoadCallback", rt::Value(onLoaded));
    m_Loaders[slot] = ModelServices::get().getModel(url, anim, rt::Value(options));
    if (m_LoaderCount < 2)
        ++m_LoaderCount;
}

void DLoader::loadDone() {
    m_DispIndex = m_LoadIndex;
    if (!m_HasSlots)
        return;
    const ModelPtr shown = m_Loaders[static_cast<std::size_t>(m_DispIndex)];
    if (!shown)
        return;
    Utils::removeChildren(this, Utils::kDefaultMaxRemovals);
    addChild(shown);
    m_Loaded = true;
    // The callback may start the next load; it is taken before it runs.
    if (m_CallBackFunc) {
        const Callback callback = m_CallBackFunc;
        callback(*this);
    }
    // The callback can have unloaded this loader, so m_HasSlots is tested again.
    if (m_LoaderCount != 2 || !m_HasSlots)
        return;
    const int32_t other = 1 - m_DispIndex;
    if (m_Loaders[static_cast<std::size_t>(other)]) {
        releaseSlot(other);
        return;
    }
    // Both first loads went into slot 0: the second replaced the first before either completed.
    std::string message = "[DLoader Error] - multiple loads without completion:";
    for (std::size_t index = 0; index < m_LoadUrls.size(); ++index)
        message += "\n   (" + std::to_string(index) + ") " + m_LoadUrls[index];
    rt::Log::info(kDLoaderLog, message);
}

void DLoader::releaseSlot(int32_t slot) {
    const auto index = static_cast<std::size_t>(slot);
    // Moving the model out empties the slot before cleanup() runs, while the local pointer keeps
    // the model alive until it returns.
    if (ModelPtr model = std::move(m_Loaders[index])) {
        m_Loaders[index].reset();
        Utils::removeChild(this, model.get());
        model->cleanup();
    }
}

void DLoader::unload() {
    if (!m_HasSlots)
        return;
    // Both slots, whatever the count says: nothing may outlive the loader.
    releaseSlot(0);
    releaseSlot(1);
    m_HasSlots = false;
    m_Loaded = false;
    m_LoaderCount = 0;
    m_DispIndex = 1;
    m_LoadUrls = {};
}

} // namespace engine
