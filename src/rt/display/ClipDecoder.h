#pragma once

#include <memory>

namespace rt {

class ByteArray;
class DisplayObject;

// Turns the bytes of a clip file (anything that is no PNG or JPEG image) into
// display content for Loader. The runtime has no clip format of its own; the
// game installs one with Loader::setClipDecoder.
class ClipDecoder {
public:
    virtual ~ClipDecoder() = default;

    // The decoded content, or null when the bytes are no clip this decoder
    // reads: the load then fails with "ioError". Runs on the main thread.
    virtual std::shared_ptr<DisplayObject> decode(const ByteArray& bytes) = 0;
};

} // namespace rt
