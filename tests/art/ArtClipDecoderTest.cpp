// Loose clips loaded through the movie-clip cache, whose start-up installs the art decoder.

#include "art/ArtClipDecoder.h"
#include "art/SymbolInstance.h"

#include "engine/objects/vo/LoadArgumentsVO.h"
#include "managers/AssetCacheFixture.h"
#include "rt/display/Bitmap.h"
#include "rt/display/PlaceholderClipDecoder.h"
#include "rt/events/Event.h"
#include "rt/image/BitmapData.h"
#include "rt/image/PngWriter.h"
#include "rt/text/TextField.h"
#include "support/ArtContainers.h"

#include <gtest/gtest.h>

namespace {

using managers::MovieClipAssetManager;
using managers::loader::LoadArgumentsVO;

// Sends bytes through the cache and the frame loop instead of calling the decoder directly, so the
// choice of decoder and the route of errors are tested too.
class ArtClipDecoderTest : public vex::test::AssetCacheFixture {
protected:
    void SetUp() override {
        AssetCacheFixture::SetUp();
        MovieClipAssetManager::init();
    }

    // Loads the bytes through the cache and runs frames until the request is told.
    std::shared_ptr<rt::DisplayObject> loadBytes(const std::string& url, const std::vector<uint8_t>& bytes) {
        // The bytes go in under the URL before the load asks for it, so a made-up URL needs no
        // file behind it.
        MovieClipAssetManager::insertIntoCache(url, rt::ByteArray::create(bytes));
        auto args = LoadArgumentsVO::create();
        // The callbacks write to members, not locals: one that came after the wait had given up
        // would still find them alive during the test.
        args->m_OnAssetComplete = [this](const rt::ObjectPtr& asset, const std::vector<rt::Value>&) {
            content = std::dynamic_pointer_cast<rt::DisplayObject>(asset);
            isTold = true;
        };
        // A failure leaves content null, so the caller sees null and reads the event type from the
        // failure member.
        args->m_OnError = [this](rt::Event& event) {
            failure = event.type();
            isTold = true;
        };
        // Tests load several times. Without this reset the next wait would end at once on the old
        // flag and hand back the previous object.
        content = nullptr;
        failure.clear();
        isTold = false;
        EXPECT_TRUE(MovieClipAssetManager::load(url, args));
        EXPECT_TRUE(framesUntil([this] { return isTold; }));
        return content;
    }

    std::shared_ptr<rt::DisplayObject> content;
    std::string failure;
    bool isTold = false;
};

TEST_F(ArtClipDecoderTest, ACompiledLooseClipBecomesItsRootSymbol) {
    EXPECT_TRUE(std::dynamic_pointer_cast<art::ArtClipDecoder>(rt::Loader::clipDecoder()));
    std::ifstream input(vex::test::artClipFixture("basic", "BasicBadgeMC"), std::ios::binary);
    ASSERT_TRUE(input.good());
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    // Both loads use the same URL and bytes. One shared instance would pass the name checks and be
    // caught only by comparing the two text fields.
    const auto first = loadBytes("art/clips/BasicBadgeMC.clip", bytes);
    ASSERT_TRUE(art::isSymbol(first.get(), "BasicBadgeMC")) << failure;
    const auto second = loadBytes("art/clips/BasicBadgeMC.clip", bytes);
    ASSERT_TRUE(art::isSymbol(second.get(), "BasicBadgeMC"));
    // Each request gets its own instance, with its own declared children.
    const auto firstBadge = std::static_pointer_cast<art::SymbolInstance>(first);
    const auto secondBadge = std::static_pointer_cast<art::SymbolInstance>(second);
    EXPECT_NE(firstBadge->textField("count"), secondBadge->textField("count"));
    EXPECT_EQ(firstBadge->textField("count")->text(), "1");
}

TEST_F(ArtClipDecoderTest, APngStaysABitmapAndOtherBytesThePlaceholderBox) {
    const rt::PngWriter::EncodeResult png =
        rt::PngWriter::encode(*rt::BitmapData::create(4, 4, true, 0xFF00FF00));
    ASSERT_TRUE(png.ok());
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::Bitmap>(loadBytes("ui/icon.png", png.bytes)));

    const std::string garbage = "not art at all";
    const auto box = loadBytes("art/garbage.swf", std::vector<uint8_t>(garbage.begin(), garbage.end()));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->qualifiedClassName(), "flash.display::MovieClip");
    EXPECT_NEAR(box->width(), rt::PlaceholderClipDecoder::kBoxSize, 1.0);
}

// The first half of each pair is both the label of the case and the text its log line must
// contain.
TEST_F(ArtClipDecoderTest, HostileContainersFailWithIoError) {
    for (const auto& [fault, bytes] : vex::test::hostileArtClips()) {
        SCOPED_TRACE(fault);
        // The byte count in the URL keeps containers of different lengths from sharing a cache
        // entry.
        EXPECT_EQ(loadBytes("art/clips/hostile_" + std::to_string(bytes.size()) + ".clip", bytes), nullptr);
        // Null alone would also come from an asset that is no display object, so the event type is
        // checked as well.
        EXPECT_EQ(failure, "ioError");
        EXPECT_GE(countLog(fault), 1);
    }
    // A container naming no root, and a truncated one, fail the same way.
    const std::vector<uint8_t> library =
        vex::test::artContainer({{"library.json", R"({"symbols": [{"name": "LoneMC"}]})"}});
    EXPECT_EQ(loadBytes("art/clips/library.clip", library), nullptr);
    EXPECT_EQ(failure, "ioError");
    // Keeps the first 40 bytes of a container that was complete, so the cut is the only new
    // difference from the case above.
    const std::vector<uint8_t> truncated(library.begin(), library.begin() + 40);
    EXPECT_EQ(loadBytes("art/clips/truncated.clip", truncated), nullptr);
    EXPECT_EQ(failure, "ioError");
}

} // namespace
