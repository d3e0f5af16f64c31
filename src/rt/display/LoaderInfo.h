#pragma once

#include "rt/events/EventDispatcher.h"

#include <memory>

namespace rt {

class ByteArray;
class DisplayObject;

// What a Loader loaded: the bytes it was given and the content made from
// them. Dispatches "complete" once the content exists, or "ioError" when
// the bytes are no loadable data.
class LoaderInfo : public EventDispatcher {
public:
    static std::shared_ptr<LoaderInfo> create() { return std::make_shared<LoaderInfo>(); }

    // The loaded bytes; null before a load.
    const std::shared_ptr<ByteArray>& bytes() const { return m_Bytes; }
    void setBytes(std::shared_ptr<ByteArray> bytes) { m_Bytes = std::move(bytes); }
    // The content made from them; null until "complete".
    std::shared_ptr<DisplayObject> content() const { return m_Content.lock(); }
    void setContent(const std::shared_ptr<DisplayObject>& content) { m_Content = content; }
    // Whether the load that filled this info allowed code in its bytes.
    bool isCodeImportAllowed() const { return m_IsCodeImportAllowed; }
    void setCodeImportAllowed(bool isAllowed) { m_IsCodeImportAllowed = isAllowed; }

private:
    std::shared_ptr<ByteArray> m_Bytes;
    // The content holds this info, so the info only watches the content.
    std::weak_ptr<DisplayObject> m_Content;
    bool m_IsCodeImportAllowed = false;
};

} // namespace rt
