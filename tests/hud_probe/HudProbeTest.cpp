#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "rt/image/BitmapData.h"
#include "rt/image/ImageDecoder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

int hudProbeRun(const std::vector<std::string>& arguments, std::string& out, std::string& err) {
    std::ostringstream outStream;
    std::ostringstream errStream;
    const int status = hudprobe::run(arguments, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    art::ArtLibrary::reset();
    return status;
}

TEST(HudProbe, TheArtTableHasEveryRowSortedByKey) {
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art-table"}, out, err), 0) << err;
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        rows.push_back(line);
    EXPECT_EQ(rows.size(), 436u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "EnvButtonMC BasicFillBar container"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "ClanButtonMC - nothing"), rows.end());
    EXPECT_EQ(out.find("FusionIconMC "), std::string::npos);
}

TEST(HudProbe, ABoundTextAndAFuelBarOnScreen) {
    vex::test::TempDir folder;
    const auto png = folder.path() / "s.png";
    std::string out;
    std::string err;
    ASSERT_EQ(hudProbeRun({"--art", vex::test::artFixture("hud_test").string(), "--symbol", "BindingTestMC",
                           "--player", R"({"currency":1234567.4,"getFuel":50,"getMaxFuel":200})", "--tree",
                           "--screenshot", png.string()},
                          out, err),
              0)
        << err;
    EXPECT_NE(out.find("HudText BindingTestMC.player$currency = \"1,234,567\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("BasicFillBar BindingTestMC.fuel\n"), std::string::npos) << out;

    const auto decoded = rt::ImageDecoder::decodeFile(png);
    ASSERT_TRUE(decoded) << decoded.error;
    const auto& bitmap = decoded.bitmap;
    for (int x = 25; x <= 65; x += 5)
        EXPECT_EQ(bitmap->getPixel(x, 310), 0x4E24E1u) << x;
    for (int x = 75; x <= 215; x += 10)
        EXPECT_EQ(bitmap->getPixel(x, 310), 0x202020u) << x;
}

TEST(HudProbe, BadArgumentsAreRefused) {
    std::string out;
    std::string err;
    EXPECT_EQ(hudProbeRun({"--stage", "wide"}, out, err), 1);
    EXPECT_NE(err.find("--stage wants WxH"), std::string::npos);
    EXPECT_EQ(hudProbeRun({"--symbol", "NoSuchMC"}, out, err), 1);
}

} // namespace
