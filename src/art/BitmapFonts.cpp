/*
 * Looks up the page and descriptor symbols of a bitmap font by the unsuffixed start of their
 * names, then builds a texture and a font from them and hands the font to the text field's
 * registry. A missing symbol, a page without pixels or a thrown rt::Error is logged and comes back
 * as false.
 */
#include "art/BitmapFonts.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"

#include "gpu2d/text/BitmapFont.h"
#include "gpu2d/text/TextField.h"
#include "gpu2d/textures/Texture.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/lang/Error.h"
#include "rt/lang/XML.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace art {

namespace {

constexpr std::string_view kBitmapFontsLog = "BitmapFonts";

} // namespace

std::string BitmapFonts::symbolName(std::string_view file, std::string_view kind) {
    const std::string prefix = std::string(file) + "_" + std::string(kind) + "$";
    const std::vector<std::string> names = ArtLibrary::symbolNames();
    // The binary search needs the library's names in ascending order. The first name not below the
    // prefix is then the match, if there is one. The "$" in the prefix keeps "a_png2$..." from
    // answering for "a_png$".
    const auto found = std::lower_bound(names.begin(), names.end(), prefix);
    return found != names.end() && found->starts_with(prefix) ? *found : std::string();
}

bool BitmapFonts::registerPair(std::string_view file, std::string_view name) {
    const std::string pageName = symbolName(file, "png");
    const std::string descriptorName = symbolName(file, "fnt");
    if (pageName.empty() || descriptorName.empty()) {
        rt::Log::error(kBitmapFontsLog, "the art library has no bitmap font \"" + std::string(file) +
                                            "\"; \"" + std::string(name) + "\" is not registered");
        return false;
    }
    const std::shared_ptr<rt::Bitmap> page = ArtLibrary::createBitmap(pageName);
    const std::shared_ptr<rt::ByteArray> descriptor = ArtLibrary::createByteArray(descriptorName);
    if (!page || !page->bitmapData() || !descriptor) {
        rt::Log::error(kBitmapFontsLog, "bitmap font \"" + std::string(file) + "\" has no page or descriptor");
        return false;
    }
    // Declared outside the try so that the handler can still reach it when the XML or the font
    // fails after the texture was made.
    gpu2d::textures::TexturePtr texture;
    try {
        texture = gpu2d::textures::Texture::fromBitmap(page, true, false, 1.0, "bgra", false);
        const std::string text(reinterpret_cast<const char*>(descriptor->data()), descriptor->length());
        auto font = std::make_shared<gpu2d::text::BitmapFont>(texture, rt::XML::parse(text));
        gpu2d::text::TextField::registerBitmapFont(std::move(font), std::string(name));
    } catch (const rt::Error& failure) {
        // Null here means that making the texture itself failed, so there is nothing to dispose.
        if (texture)
            texture->dispose();
        rt::Log::error(kBitmapFontsLog, "bitmap font \"" + std::string(file) + "\": " + failure.message());
        return false;
    }
    return true;
}

} // namespace art
