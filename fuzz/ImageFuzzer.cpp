// The runtime's image decoder (PNG and JPEG through libpng and libjpeg-turbo):
// any bytes give a bitmap or an error, and a bitmap has the size it claims.

#include "FuzzSupport.h"

#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rt::ImageDecoder::Result result = rt::ImageDecoder::decode(std::span<const uint8_t>(data, size));
    if (result.ok() != (result.bitmap != nullptr))
        vexfuzz::failInvariant("image", "a result must carry either a bitmap or an error");
    if (result.bitmap) {
        const rt::BitmapData& bitmap = *result.bitmap;
        // Touches the last pixel: the store must be as large as the size says.
        if (bitmap.width() > 0 && bitmap.height() > 0)
            (void)bitmap.getPixel32(bitmap.width() - 1, bitmap.height() - 1);
    }
    return 0;
}
