#include "rt/display/Loader.h"

#include "rt/app/Application.h"
#include "rt/image/BitmapData.h"
#include "rt/amf/ByteArray.h"
#include "rt/events/IOErrorEvent.h"
#include "rt/image/ImageDecoder.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/LoaderInfo.h"

namespace rt {

std::shared_ptr<Loader> Loader::create() {
    return std::make_shared<Loader>();
}

Loader::Loader() : m_ContentLoaderInfo(LoaderInfo::create()) {}

Loader::~Loader() = default;

std::shared_ptr<DisplayObject> Loader::content() const {
    return m_ContentLoaderInfo->content();
}

void Loader::loadBytes(const ByteArray& bytes, const LoaderContext& context) {
    auto copy = std::make_shared<ByteArray>();
    copy->writeBytes(bytes, 0, bytes.length());
    copy->setPosition(0);
    m_ContentLoaderInfo->setBytes(std::move(copy));
    m_ContentLoaderInfo->setCodeImportAllowed(context.allowCodeImport);
    m_IsLoadPending = true;
    // Loads finish on a later frame, as the runtime's do; the loader may be gone by then.
    std::weak_ptr<DisplayObject> weakSelf = sharedDisplayObject();
    Application::instance().callLater(0, [weakSelf] {
        if (auto self = std::static_pointer_cast<Loader>(weakSelf.lock()))
            self->finishLoad();
    });
}

void Loader::finishLoad() {
    if (!m_IsLoadPending)
        return;
    m_IsLoadPending = false;
    const std::shared_ptr<ByteArray>& bytes = m_ContentLoaderInfo->bytes();
    const std::span<const uint8_t> data(bytes->data(), bytes->length());
    ImageDecoder::Result decoded = ImageDecoder::decode(data);
    if (!decoded.ok()) {
        IOErrorEvent failure(Event::kIoError, false, false, "Error #2124: Loaded file is an unknown type.",
                             2124);
        m_ContentLoaderInfo->dispatchEvent(failure);
        return;
    }
    removeChildren();
    auto bitmap = Bitmap::create(decoded.bitmap);
    bitmap->setLoaderInfo(m_ContentLoaderInfo);
    m_ContentLoaderInfo->setContent(bitmap);
    addChild(bitmap);
    // The content is usable from "init" on; "complete" follows as in the runtime.
    Event init(Event::kInit);
    m_ContentLoaderInfo->dispatchEvent(init);
    Event complete(Event::kComplete);
    m_ContentLoaderInfo->dispatchEvent(complete);
}

void Loader::close() {
    m_IsLoadPending = false;
}

void Loader::unload() {
    removeChildren();
    m_ContentLoaderInfo->setContent(nullptr);
}

std::string Loader::qualifiedClassName() const {
    return "flash.display::Loader";
}

} // namespace rt
