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

    // Takes another layout's results, sharing its Pango layout (its lines
    // point into it).
    void assign(const Layout& other) {
        if (this == &other)
            return;
        if (other.pango)
            g_object_ref(other.pango);
        if (pango)
            g_object_unref(pango);
        pango = other.pango;
        utf8 = other.utf8;
        byteOfUnit = other.byteOfUnit;
        unitOfByte = other.unitOfByte;
        lines = other.lines;
        textWidth = other.textWidth;
        textHeight = other.textHeight;
        fontGeneration = other.fontGeneration;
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
