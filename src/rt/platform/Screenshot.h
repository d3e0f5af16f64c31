#pragma once

#include "rt/io/AtomicFile.h"

#include <filesystem>
#include <memory>

namespace rt {

class BitmapData;
class Context3D;

// Frames as pictures, so tests and headless runs can look at what was drawn
// without a display: the GPU context's back buffer as the last frame left
// it (drawn, presented or not), read back or written as PNG.
class Screenshot {
public:
    // An opaque bitmap of the back buffer's size; null before the back
    // buffer is configured or once the context is disposed.
    static std::shared_ptr<BitmapData> readBackBuffer(Context3D& context);
    [[nodiscard]] static FileWriteResult writeBackBuffer(Context3D& context,
                                                         const std::filesystem::path& path);
};

} // namespace rt
