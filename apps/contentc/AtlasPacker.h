#pragma once

#include <string>
#include <vector>

namespace contentc {

// Places rectangles on power-of-two atlas pages with shelf packing: items go
// tallest first (then widest, then by name, so the result depends only on the
// input) in rows from the top-left, `padding` transparent pixels apart. Each
// page is the smallest power-of-two size (by area, squarer first) that holds
// every remaining item, or the largest page filled as far as it goes.
class AtlasPacker {
public:
    AtlasPacker() = delete;

    struct Item {
        std::string name;
        int width = 0;
        int height = 0;
    };
    struct Placement {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    struct Page {
        int width = 1;
        int height = 1;
        std::vector<Placement> placements;
    };

    // Throws ContentError naming an item larger than maxSide.
    static std::vector<Page> pack(std::vector<Item> items, int maxSide, int padding);
};

} // namespace contentc
