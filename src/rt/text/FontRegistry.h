#pragma once

// The fonts behind rt::Font and text layout. Only .cpp files of src/rt
// include this header.

#include <pango/pango.h>

#include <string>

namespace rt::fontregistry {

// The context every text layout is made in (our fonts only).
PangoContext* context();
// A new description of the family a format's font name draws with, at the
// size in pixels; the caller frees it.
PangoFontDescription* describe(const std::string& fontName, bool isBold, bool isItalic, bool isEmbedded,
                               double sizePixels);
// Grows whenever the registered fonts change, so layouts know to redo.
unsigned generation();

} // namespace rt::fontregistry
