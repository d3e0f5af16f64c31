#pragma once

#include "rt/display/DisplayObjectContainer.h"

#include <memory>
#include <string>
#include <utility>

namespace rt {

class ByteArray;
class ClipDecoder;
class LoaderInfo;

// How loaded bytes may be used. Code in loaded bytes is never run by this
// runtime; the flag is kept so a caller's intent can be checked.
struct LoaderContext {
    static constexpr const char* kDecodeOnDemand = "onDemand";
    static constexpr const char* kDecodeOnLoad = "onLoad";

    bool allowCodeImport = false;
    // When images are decoded. This runtime decodes at load either way; the
    // field keeps the caller's intent.
    std::string imageDecodingPolicy = kDecodeOnDemand;
};

// The runtime's loader: turns bytes into display content on a later frame.
// Image bytes (PNG, JPEG) become a Bitmap child, announced by "init" and then
// "complete". Other bytes go to the installed clip decoder; without one, or
// when it refuses them, the load fails with "ioError". Code in the bytes is
// never run, since content here is data.
class Loader : public DisplayObjectContainer {
public:
    // The decoder of non-image bytes for every loader (null: none).
    static void setClipDecoder(std::shared_ptr<ClipDecoder> decoder) { s_ClipDecoder = std::move(decoder); }
    static const std::shared_ptr<ClipDecoder>& clipDecoder() { return s_ClipDecoder; }

    static std::shared_ptr<Loader> create();
    Loader();
    ~Loader() override;

    const std::shared_ptr<LoaderInfo>& contentLoaderInfo() const { return m_ContentLoaderInfo; }
    // The loaded content; null until the load completes.
    std::shared_ptr<DisplayObject> content() const;
    // Copies the bytes; "complete" or "ioError" arrives on the next frame.
    void loadBytes(const ByteArray& bytes, const LoaderContext& context = {});
    // Decodes the pending bytes now (what the next frame would do): "init",
    // then "complete", or "ioError".
    void finishLoad();
    // Stops a pending load; nothing is dispatched for it.
    void close();
    // Removes the loaded content.
    void unload();

    std::string qualifiedClassName() const override;

private:
    void fail(const std::string& text);

    std::shared_ptr<LoaderInfo> m_ContentLoaderInfo;
    bool m_IsLoadPending = false;

    static inline std::shared_ptr<ClipDecoder> s_ClipDecoder;
};

} // namespace rt
