#pragma once

// The Pango layout behind a text field. Only .cpp files of src/rt include
// this header.

#include "rt/text/TextField.h"

#include <pango/pango.h>

#include <string>
#include <vector>

namespace rt {

struct TextField::Layout {
    struct Line {
        // UTF-16 units of the line, its break excluded.
        int firstUnit = 0;
        int endUnit = 0;
        // Pixels, relative to the layout's origin.
        double width = 0;
        double top = 0;
        double height = 0;
        double baseline = 0;
        PangoLayoutLine* pangoLine = nullptr;
    };

    Layout() = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    ~Layout() {
        if (pango)
            g_object_unref(pango);
    }

    PangoLayout* pango = nullptr;
    std::string utf8;
    // byteOfUnit[i]: where unit i starts in utf8 (one entry past the end too).
    std::vector<int> byteOfUnit;
    // unitOfByte[b]: the unit a byte belongs to (one entry past the end too).
    std::vector<int> unitOfByte;
    std::vector<Line> lines;
    double textWidth = 0;
    double textHeight = 0;
    unsigned fontGeneration = 0;
};

} // namespace rt
