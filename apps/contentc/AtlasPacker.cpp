/*
 * Turns a list of sprite sizes into filled pages by trial packing. The items are sorted once;
 * then, for each page, shelfPackAtlas runs without recording over the candidate sizes and once
 * more on the chosen size to store the positions. What it places is a prefix of the sorted list,
 * so those items are erased from the front and the rest go on to the next page.
 */
#include "contentc/AtlasPacker.h"

#include "contentc/ContentError.h"

#include <algorithm>
#include <tuple>

namespace contentc {

namespace {

// Shelf-packs the items in order onto a page of that size; returns how many fit.
size_t shelfPackAtlas(const std::vector<AtlasPacker::Item>& items, int width, int height, int padding,
                      std::vector<AtlasPacker::Placement>* placements) {
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    size_t placed = 0;
    for (const AtlasPacker::Item& item : items) {
        if (item.width > width || item.height > height)
            break;
        // With width 8 and padding 1, items of 4x4, 3x3 and 3x2 land at (0,0), (5,0) and (0,5):
        // the third would start at x 9, so y grows by the shelf height 4 plus 1. An item may touch
        // the right edge, as padding is needed only between items.
        if (x > 0 && x + item.width > width) {
            y += shelfHeight + padding;
            x = 0;
            shelfHeight = 0;
        }
        if (y + item.height > height)
            break;
        if (placements)
            placements->push_back({item.name, x, y, item.width, item.height});
        x += item.width + padding;
        shelfHeight = std::max(shelfHeight, item.height);
        ++placed;
    }
    return placed;
}

} // namespace

std::vector<AtlasPacker::Page> AtlasPacker::pack(std::vector<Item> items, int maxSide, int padding) {
    for (const Item& item : items) {
        if (item.width > maxSide || item.height > maxSide)
            throw ContentError("the sprite \"" + item.name + "\" (" + std::to_string(item.width) + "x" +
                               std::to_string(item.height) + ") is larger than an atlas page of " +
                               std::to_string(maxSide) + "x" + std::to_string(maxSide));
    }
    // Only the names keep their own side of the comparison, so height and width sort downwards and
    // names upwards.
    std::sort(items.begin(), items.end(), [](const Item& left, const Item& right) {
        return std::tie(right.height, right.width, left.name) < std::tie(left.height, left.width, right.name);
    });

    // Page sizes by area, then squarer first, then wider first.
    std::vector<std::pair<int, int>> sizes;
    for (int width = 1; width <= maxSide; width *= 2) {
        for (int height = 1; height <= maxSide; height *= 2)
            sizes.emplace_back(width, height);
    }
    std::sort(sizes.begin(), sizes.end(), [](const auto& left, const auto& right) {
        const auto key = [](const std::pair<int, int>& size) {
            const long long area = static_cast<long long>(size.first) * size.second;
            // At area 64, 8x8 has ratio 1 and comes before 16x4 and 4x16 with ratio 4; the negated
            // width then puts 16x4 ahead of 4x16.
            const int imbalance = std::max(size.first, size.second) / std::min(size.first, size.second);
            return std::make_tuple(area, imbalance, -size.first);
        };
        return key(left) < key(right);
    });

    std::vector<Page> pages;
    while (!items.empty()) {
        Page page;
        bool isAllPlaced = false;
        for (const auto& [width, height] : sizes) {
            if (shelfPackAtlas(items, width, height, padding, nullptr) == items.size()) {
                page.width = width;
                page.height = height;
                isAllPlaced = true;
                break;
            }
        }
        if (!isAllPlaced) {
            page.width = maxSide;
            page.height = maxSide;
        }
        // The size check at the start means at least the first item fits on a maxSide page, so
        // each pass shortens the list and the loop ends.
        const size_t placed = shelfPackAtlas(items, page.width, page.height, padding, &page.placements);
        items.erase(items.begin(), items.begin() + static_cast<ptrdiff_t>(placed));
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace contentc
