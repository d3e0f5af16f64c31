#pragma once

#include "rt/display/DisplayObjectContainer.h"

#include <memory>

namespace rt {

class ByteArray;
class LoaderInfo;

// How loaded bytes may be used. Code in loaded bytes is never run by this
// runtime; the flag is kept so a caller's intent can be checked.
struct LoaderContext {
    bool allowCodeImport = false;
};

// The runtime's loader: turns bytes into display content on a later frame.
// Image bytes (PNG, JPEG) become a Bitmap child, announced by "init" and then
// "complete"; anything else (executable
// movies included) is refused with "ioError", since content here is data.
class Loader : public DisplayObjectContainer {
public:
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
    std::shared_ptr<LoaderInfo> m_ContentLoaderInfo;
    bool m_IsLoadPending = false;
};

} // namespace rt
