#pragma once

#include "rt/display/ClipDecoder.h"

#include <memory>

namespace rt {
class PlaceholderClipDecoder;
}

namespace art {

// Turns a loose clip file (an art container whose library names a "root"
// symbol) into an instance of that symbol. The file may come from the
// content-delivery server: it is checked like any outside library, nothing
// in it runs, and a faulty container makes the load fail ("ioError").
// Bytes that are no art container keep the placeholder box.
class ArtClipDecoder final : public rt::ClipDecoder {
public:
    ArtClipDecoder();
    ~ArtClipDecoder() override;

    std::shared_ptr<rt::DisplayObject> decode(const rt::ByteArray& bytes) override;

private:
    std::unique_ptr<rt::PlaceholderClipDecoder> m_Placeholder;
};

} // namespace art
