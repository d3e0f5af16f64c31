// The bundled battle art as the scene shows it: every fighter of the six
// against six drawn over its cell, two species of one element told apart, the
// first tutorial's pointing hand, and the creature clips' idle loops (read from
// the built content, as the content server serves them).

#include "battlerun/BattleRun.h"
#include "battlerun/BattleRunScene.h"

#include "art/ArtClipDecoder.h"
#include "rt/amf/ByteArray.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Matrix.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::filesystem::path battleArtSource() {
    return (vex::test::testDataFolder() / ".." / "..").lexically_normal();
}

void battleArtEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

std::string battleArtRun(const std::vector<std::string>& arguments) {
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(battlerun::BattleRun::run(arguments, output, errors), 0) << errors.str();
    return output.str();
}

int battleArtChannelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift : {0, 8, 16})
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return gap;
}

// The pixels of a cell's box (x0, y0, w, h) that differ from the background picture.
struct BattleArtMask {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<bool> on;
    int count() const { return static_cast<int>(std::count(on.begin(), on.end(), true)); }
    // The box of the drawn pixels: width and height.
    std::pair<int, int> extent() const {
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (on[y * w + x]) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return {right < left ? 0 : right - left + 1, bottom < top ? 0 : bottom - top + 1};
    }
};

BattleArtMask battleArtMask(const rt::BitmapData& shot, const rt::BitmapData& background, int x0, int y0, int w,
                            int h) {
    BattleArtMask mask{x0, y0, w, h, std::vector<bool>(static_cast<size_t>(w * h), false)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= shot.width() || sy >= shot.height())
                continue;
            // The background is uploaded as 565, so its own pixels come back within 8 a channel.
            mask.on[y * w + x] = battleArtChannelGap(shot.getPixel(sx, sy), background.getPixel(sx, sy)) > 40;
        }
    return mask;
}

std::map<std::string, std::pair<double, double>> battleArtCells(const std::string& output) {
    std::map<std::string, std::pair<double, double>> cells;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        std::istringstream words(line);
        std::string kind, cell;
        double x = 0, y = 0;
        if (words >> kind >> cell >> x >> y && kind == "cell")
            cells[cell] = {x, y};
    }
    return cells;
}

} // namespace

// Frame 150 of the six against six: above each cell's bar (the fighter stands
// 40 below the cell's point, the bar 25 under that) at least 40 x 40 pixels
// differ from the background; Zapkit (player 5) and Voltshorn (enemy 4), both
// of lightning, are drawn differently even with the enemy's mirror undone.
TEST(BattleArtTest, EveryFighterCoversItsCellAndTwoSpeciesOfOneElementDiffer) {
    battleArtEnvironment();
    const std::filesystem::path source = battleArtSource();
    const std::string lineups = (source / "apps" / "battlerun" / "lineups").string();
    vex::test::TempDir folder;
    const std::string shotPath = (folder.path() / "shot.png").string();
    const std::string output =
        battleArtRun({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=4242", "--scene",
                      "--print-layout", "--frames=151", "--screenshot=" + shotPath + "@150"});
    const auto shot = rt::ImageDecoder::decodeFile(shotPath);
    ASSERT_TRUE(shot) << shot.error;
    const auto background =
        rt::ImageDecoder::decodeFile(source / "content" / "assets" / "battle" / "backgrounds" / "moon_field.png");
    ASSERT_TRUE(background) << background.error;
    ASSERT_EQ(background.bitmap->width(), shot.bitmap->width());
    const auto cells = battleArtCells(output);
    ASSERT_EQ(cells.size(), 12u) << output;
    std::map<std::string, BattleArtMask> masks;
    for (const auto& [cell, point] : cells) {
        const int x0 = static_cast<int>(point.first) - 100;
        const int y0 = static_cast<int>(point.second) - 110;
        const BattleArtMask mask = battleArtMask(*shot.bitmap, *background.bitmap, x0, y0, 200, 150);
        const auto [width, height] = mask.extent();
        EXPECT_GE(width, 40) << cell;
        EXPECT_GE(height, 40) << cell;
        EXPECT_GE(mask.count(), 40 * 40) << cell;
        masks.emplace(cell, mask);
    }
    const BattleArtMask& zapkit = masks.at("1:5");
    const BattleArtMask& voltshorn = masks.at("2:4");
    int differing = 0, either = 0;
    for (int y = 0; y < zapkit.h; ++y)
        for (int x = 0; x < zapkit.w; ++x) {
            const int mirrored = voltshorn.w - 1 - x;
            const bool a = zapkit.on[y * zapkit.w + x];
            const bool b = voltshorn.on[y * voltshorn.w + mirrored];
            if (!a && !b)
                continue;
            ++either;
            const uint32_t pa = shot.bitmap->getPixel(zapkit.x0 + x, zapkit.y0 + y);
            const uint32_t pb = shot.bitmap->getPixel(voltshorn.x0 + mirrored, voltshorn.y0 + y);
            differing += a != b || battleArtChannelGap(pa, pb) > 40 ? 1 : 0;
        }
    ASSERT_GT(either, 0);
    EXPECT_GT(differing, either / 2) << "two lightning species drawn alike: " << differing << " of " << either;
}

// The fighters play their idle clips: between frames 150 and 158 of the six
// against six (8 frames of a 33 ms clock, 8 frames of the clips' 30 a
// second) the box of every fighter still standing at frame 158 changes; the
// count of changed boxes is the count of living fighters.
TEST(BattleArtTest, EveryLivingFighterMovesBetweenFrames150And158) {
    battleArtEnvironment();
    const std::filesystem::path source = battleArtSource();
    const std::string lineups = (source / "apps" / "battlerun" / "lineups").string();
    vex::test::TempDir folder;
    const std::string before = (folder.path() / "150.png").string();
    const std::string after = (folder.path() / "158.png").string();
    const std::string output =
        battleArtRun({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=4242", "--scene",
                      "--print-layout", "--trace-view", "--frames=159",
                      "--screenshot=" + before + "@150," + after + "@158"});
    const auto first = rt::ImageDecoder::decodeFile(before);
    const auto second = rt::ImageDecoder::decodeFile(after);
    ASSERT_TRUE(first && second);
    const auto cells = battleArtCells(output);
    ASSERT_EQ(cells.size(), 12u) << output;
    // Knocked out by frame 158: "<frame> ko <side>:<position>".
    std::set<std::string> fallen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int frame = 0;
        std::string kind, cell;
        if (words >> frame >> kind >> cell && kind == "ko" && frame <= 158)
            fallen.insert(cell);
    }
    int living = 0, moved = 0;
    for (const auto& [cell, point] : cells) {
        if (fallen.count(cell))
            continue;
        ++living;
        const int x0 = static_cast<int>(point.first) - 100;
        const int y0 = static_cast<int>(point.second) - 110;
        int changed = 0;
        for (int y = std::max(0, y0); y < std::min(first.bitmap->height(), y0 + 150); ++y)
            for (int x = std::max(0, x0); x < std::min(first.bitmap->width(), x0 + 200); ++x)
                changed += battleArtChannelGap(first.bitmap->getPixel(x, y), second.bitmap->getPixel(x, y)) > 40;
        EXPECT_GE(changed, 100) << cell << " stands still";
        moved += changed >= 100 ? 1 : 0;
    }
    EXPECT_GT(living, 0);
    EXPECT_EQ(moved, living);
}

// Over the twelve frames 150 to 162 (a whole idle loop of the clips' 12
// frames at 30 a second), each fighter still standing at frame 162 changes
// its box from one frame to the next again and again: the count of fighters
// seen moving is the count of living ones, and none stands still for more
// than a few of the twelve steps (a still picture changes at none of them).
TEST(BattleArtTest, EveryLivingFighterChangesItsPixelsOverTwelveFrames) {
    battleArtEnvironment();
    const std::string lineups = (battleArtSource() / "apps" / "battlerun" / "lineups").string();
    vex::test::TempDir folder;
    constexpr int kFirst = 150;
    constexpr int kSteps = 12;
    std::string shots;
    for (int frame = kFirst; frame <= kFirst + kSteps; ++frame)
        shots += (shots.empty() ? "" : ",") + (folder.path() / (std::to_string(frame) + ".png")).string() + "@" +
                 std::to_string(frame);
    const std::string output =
        battleArtRun({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=4242", "--scene",
                      "--print-layout", "--trace-view", "--frames=" + std::to_string(kFirst + kSteps + 1),
                      "--screenshot=" + shots});
    std::vector<rt::ImageDecoder::Result> pictures;
    for (int frame = kFirst; frame <= kFirst + kSteps; ++frame) {
        pictures.push_back(rt::ImageDecoder::decodeFile((folder.path() / (std::to_string(frame) + ".png")).string()));
        ASSERT_TRUE(pictures.back()) << "no screenshot of frame " << frame;
    }
    const auto cells = battleArtCells(output);
    ASSERT_EQ(cells.size(), 12u) << output;
    std::set<std::string> fallen;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int frame = 0;
        std::string kind, cell;
        if (words >> frame >> kind >> cell && kind == "ko" && frame <= kFirst + kSteps)
            fallen.insert(cell);
    }
    int living = 0, moving = 0;
    for (const auto& [cell, point] : cells) {
        if (fallen.count(cell))
            continue;
        ++living;
        const int x0 = static_cast<int>(point.first) - 100;
        const int y0 = static_cast<int>(point.second) - 110;
        int steps = 0;
        for (int step = 0; step < kSteps; ++step) {
            const rt::BitmapData& a = *pictures[static_cast<size_t>(step)].bitmap;
            const rt::BitmapData& b = *pictures[static_cast<size_t>(step) + 1].bitmap;
            int changed = 0;
            for (int y = std::max(0, y0); y < std::min(a.height(), y0 + 150); ++y)
                for (int x = std::max(0, x0); x < std::min(a.width(), x0 + 200); ++x)
                    changed += battleArtChannelGap(a.getPixel(x, y), b.getPixel(x, y)) > 40;
            steps += changed >= 20 ? 1 : 0;
        }
        EXPECT_GE(steps, kSteps - 3) << cell << " changed at " << steps << " of " << kSteps << " frames";
        moving += steps > 0 ? 1 : 0;
    }
    EXPECT_GT(living, 0);
    EXPECT_EQ(moving, living);
}

// The first tutorial's pointing hand glides to the beast it uncovers (921.6,
// 338.08), arriving at frame 114, then fades; by frame 150 it is gone. What
// differs between the two frames there, in skin colours, is the hand.
TEST(BattleArtTest, TheFirstTutorialPointsWithAHandOfAtLeast48Pixels) {
    battleArtEnvironment();
    const std::string lineups = (battleArtSource() / "apps" / "battlerun" / "lineups").string();
    vex::test::TempDir folder;
    const std::string shown = (folder.path() / "shown.png").string();
    const std::string gone = (folder.path() / "gone.png").string();
    battleArtRun({lineups + "/six-player.json", lineups + "/six-enemy.json", "--seed=1", "--scene", "--tutorial=1",
                  "--frames=151", "--screenshot=" + shown + "@114," + gone + "@150"});
    const auto withHand = rt::ImageDecoder::decodeFile(shown);
    const auto without = rt::ImageDecoder::decodeFile(gone);
    ASSERT_TRUE(withHand && without);
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, skin = 0;
    for (int y = 338; y < 458; ++y)
        for (int x = 921; x < std::min(1024, 921 + 120); ++x) {
            const uint32_t p = withHand.bitmap->getPixel(x, y) & 0xFFFFFF;
            if (battleArtChannelGap(p, without.bitmap->getPixel(x, y)) <= 40)
                continue;
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (!(r > 150 && r > g && g > b && b > 60))
                continue;
            ++skin;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    EXPECT_GE(right - left + 1, 48);
    EXPECT_GE(bottom - top + 1, 48);
    EXPECT_GT(skin, 800);
    // Its fingertip is where it points.
    EXPECT_LT(left - 921, 12);
    EXPECT_LT(top - 338, 12);
}

// Every idle clip the content build made (front and back, every species and
// stage) runs at least 8 frames, each drawn differently, as the display model
// bakes them; and no two species of one element share a picture.
TEST(BattleArtTest, EveryIdleClipShowsAtLeastEightDistinctFrames) {
    const std::filesystem::path folder = battlerun::BattleRunScene::builtAssets() / "monsters";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << ": build the content target";
    art::ArtClipDecoder decoder;
    int clips = 0;
    std::map<std::string, std::string> firstFrames;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find("_idle") == std::string::npos)
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto clip = std::dynamic_pointer_cast<rt::MovieClip>(decoder.decode(*rt::ByteArray::create(bytes)));
        ASSERT_TRUE(clip) << name;
        ASSERT_GE(clip->totalFrames(), 8) << name;
        std::set<std::string> pictures;
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            clip->gotoAndStop(frame);
            auto bitmap = rt::BitmapData::create(200, 200, true, 0);
            bitmap->draw(*clip, rt::Matrix(1, 0, 0, 1, 100, 180));
            std::string pixels;
            for (int y = 0; y < 200; y += 2)
                for (int x = 0; x < 200; x += 2) {
                    const uint32_t p = bitmap->getPixel32(x, y);
                    pixels.append(reinterpret_cast<const char*>(&p), sizeof p);
                }
            pictures.insert(pixels);
            if (frame == 1 && name.ends_with("_1_idle.anim"))
                firstFrames[name] = pixels;
        }
        EXPECT_GE(pictures.size(), 8u) << name;
        ++clips;
    }
    EXPECT_GE(clips, 100);
    std::set<std::string> distinct;
    for (const auto& [name, pixels] : firstFrames)
        EXPECT_TRUE(distinct.insert(pixels).second) << name << " looks like another species";
}
