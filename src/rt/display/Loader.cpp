/*
 * Turns a byte array into one display child in two steps. loadBytes stores a copy in the
 * LoaderInfo and schedules finishLoad, which tries the image decoder first and the installed clip
 * decoder second. The result or the failure is announced on the LoaderInfo, and a single pending
 * flag decides whether a scheduled finish still has work to do.
 */
#include "rt/display/Loader.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/ClipDecoder.h"
#include "rt/display/LoaderInfo.h"
#include "rt/events/IOErrorEvent.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "rt/lang/Error.h"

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
    // A private copy lets the caller change or reuse its array before the deferred decode reads
    // it.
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
    // Two loadBytes calls before the callbacks run leave two callbacks but one flag: the first
    // decodes the newest bytes, the second returns here. The same test covers close() and an early
    // direct call.
    if (!m_IsLoadPending)
        return;
    m_IsLoadPending = false;
    const std::shared_ptr<ByteArray>& bytes = m_ContentLoaderInfo->bytes();
    const std::span<const uint8_t> data(bytes->data(), bytes->length());
    ImageDecoder::Result decoded = ImageDecoder::decode(data);
    std::shared_ptr<DisplayObject> content;
    if (decoded.ok()) {
        content = Bitmap::create(decoded.bitmap);
    } else if (s_ClipDecoder) {
        try {
            content = s_ClipDecoder->decode(*bytes);
        } catch (const Error& error) {
            fail("Error #2124: Loaded file is an unknown type. " + error.message());
            return;
        }
    }
    if (!content) {
        fail("Error #2124: Loaded file is an unknown type.");
        return;
    }
    // Old children go only once new content exists, so a failed load leaves the previous content
    // in place.
    removeChildren();
    content->setLoaderInfo(m_ContentLoaderInfo);
    m_ContentLoaderInfo->setContent(content);
    addChild(content);
    // The content is usable from "init" on; "complete" follows as in the runtime.
    Event init(Event::kInit);
    m_ContentLoaderInfo->dispatchEvent(init);
    Event complete(Event::kComplete);
    m_ContentLoaderInfo->dispatchEvent(complete);
}

void Loader::fail(const std::string& text) {
    IOErrorEvent failure(Event::kIoError, false, false, text, 2124);
    m_ContentLoaderInfo->dispatchEvent(failure);
}

void Loader::close() {
    // The scheduled callback still fires, but finishLoad finds the flag cleared and does nothing.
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
