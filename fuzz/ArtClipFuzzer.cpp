// Loose art clips from the content-delivery server: the container is read
// and checked, its root symbol built and played for a few frames. Whatever
// the bytes, the decoder gives an instance or nothing; it never throws.

#include "FuzzSupport.h"

#include "art/ArtClipDecoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/DisplayObject.h"
#include "rt/display/MovieClip.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static art::ArtClipDecoder decoder;
    const rt::ByteArray bytes(vexfuzz::bytesOf(data, size));
    std::shared_ptr<rt::DisplayObject> content = decoder.decode(bytes);
    if (auto* clip = dynamic_cast<rt::MovieClip*>(content.get())) {
        for (int frame = 0; frame < 3; ++frame) {
            rt::MovieClip::advanceAll();
            rt::MovieClip::runPendingScripts();
        }
        clip->gotoAndStop(clip->totalFrames());
    }
    return 0;
}
