/*
 * Copies the GPU context's back buffer into a bitmap, which can then be written as PNG.
 */
#include "rt/platform/Screenshot.h"

#include "rt/image/BitmapData.h"
#include "rt/gpu/Context3D.h"
#include "rt/image/PngWriter.h"

namespace rt {

std::shared_ptr<BitmapData> Screenshot::readBackBuffer(Context3D& context) {
    // Checked first, so that no bitmap is made with an empty size.
    if (context.isDisposed() || context.backBufferWidth() <= 0 || context.backBufferHeight() <= 0)
        return nullptr;
    auto bitmap =
        BitmapData::create(context.backBufferWidth(), context.backBufferHeight(), false, 0xFF000000);
    context.drawToBitmapData(*bitmap);
    return bitmap;
}

FileWriteResult Screenshot::writeBackBuffer(Context3D& context, const std::filesystem::path& path) {
    const std::shared_ptr<BitmapData> frame = readBackBuffer(context);
    // The missing frame becomes an error text that names the path; no file is written.
    if (!frame)
        return {"Screenshot: the GPU context has no back buffer to read (" + path.string() + ")"};
    return PngWriter::write(*frame, path);
}

} // namespace rt
