/*
 * Renders JSON recipes to 16-bit samples and MP3 files and checks their properties: repeated runs
 * match, the samples follow the envelope, sweep and seed, and a broken recipe is refused with its
 * key. The tests enter at three levels: render for samples, compile for one recipe, and compileAll
 * or the sounds command for a folder. The last test ties the bundled recipes to the bundled sound
 * definitions by file name.
 */
#include "contentc/SoundCompiler.h"

#include "contentc/ContentError.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"

#include "engine/defs/vo/FilenameTagVO.h"
#include "managers/sound/SoundManager.h"
#include "managers/sound/vo/SoundObjVO.h"
#include "managers/sound/vo/SoundTagVO.h"
#include "rt/lang/Vector.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using contentc::SoundCompiler;
using testing::HasSubstr;

// The render test relies on these timings and on the exact text of the seed, so they have to
// change together. The sine voice gives no start or length of its own; the noise runs from 100 to
// 150 ms.
constexpr const char* kChimeRecipe = R"({
  "file": "sounds/chime.mp3",
  "lengthMs": 300,
  "voices": [
    {"wave": "sine", "frequency": 440, "sweepTo": 880, "volume": 0.5,
     "envelope": {"attackMs": 10, "decayMs": 50, "sustain": 0.5, "releaseMs": 100}},
    {"wave": "noise", "startMs": 100, "lengthMs": 50, "volume": 0.2, "seed": 9}
  ]
})";

// Sign changes between neighbouring samples in [first, last).
int soundCompilerCrossings(const std::vector<int16_t>& samples, size_t first, size_t last) {
    // Zero counts as positive, so a 0 after a negative sample is a crossing, while 5, 0, 5 has
    // none. Starting at first + 1 keeps the left neighbour inside the range.
    int crossings = 0;
    for (size_t index = first + 1; index < last; ++index)
        crossings += (samples[index - 1] < 0) != (samples[index] < 0) ? 1 : 0;
    return crossings;
}

TEST(SoundCompiler, TheSameRecipeGivesTheSameMp3) {
    vex::test::TempDir recipes;
    vex::test::TempDir first;
    vex::test::TempDir second;
    recipes.write("chime.json", kChimeRecipe);
    // A file that is no recipe must be passed over and not fail the run.
    recipes.write("notes.txt", "not a recipe");
    for (const vex::test::TempDir* out : {&first, &second}) {
        std::ostringstream output;
        std::ostringstream errors;
        EXPECT_EQ(contentc::ContentTool::run({"sounds", recipes.path().string(), "-o", out->path().string()},
                                             output, errors),
                  0)
            << errors.str();
    }
    const std::vector<uint8_t> mp3 = contentc::FileIo::readBytes(first.file("sounds/chime.mp3"));
    EXPECT_EQ(contentc::FileIo::readBytes(second.file("sounds/chime.mp3")), mp3);
    ASSERT_GT(mp3.size(), 4u);
    // A bare MPEG-1 layer III frame first (no tag): what decoders recognise by its first bytes.
    EXPECT_EQ(mp3[0], 0xFF);
    EXPECT_EQ(mp3[1], 0xFB);
}

TEST(SoundCompiler, WavesSweepsNoiseAndEnvelopesRenderAsWritten) {
    vex::test::TempDir recipes;
    const std::vector<int16_t> samples = SoundCompiler::render(recipes.write("chime.json", kChimeRecipe));
    // 300 ms at 44100 samples a second is 13230. The size is asserted first because front and back
    // need a filled vector.
    ASSERT_EQ(samples.size(), 44100u * 300 / 1000);
    EXPECT_EQ(samples.front(), 0) << "the attack starts from silence";
    EXPECT_LT(std::abs(samples.back()), 200) << "the release ends in silence";
    // The sweep rises: 200 to 250 ms cross zero more often than 0 to 50 ms
    // (the noise sounds from 100 to 150 ms only).
    const size_t fifty = 44100 * 50 / 1000;
    // fifty is 2205 samples, so the windows are [0, 2205) and [8820, 11025). A sine crosses zero
    // twice a cycle: 50 ms gives about 44 crossings at 440 Hz and 88 at 880 Hz.
    EXPECT_LT(soundCompilerCrossings(samples, 0, fifty),
              soundCompilerCrossings(samples, 4 * fifty, 5 * fifty));
    // The same seed, the same noise; another seed, other noise.
    std::string reseeded = kChimeRecipe;
    // Nine characters cover the whole key and value. If the recipe's spacing changed, find would
    // return npos and replace would throw std::out_of_range.
    reseeded.replace(reseeded.find("\"seed\": 9"), 9, "\"seed\": 8");
    // again.json holds the same text, so this also shows that the file's name does not affect the
    // samples.
    EXPECT_EQ(SoundCompiler::render(recipes.write("again.json", kChimeRecipe)), samples);
    EXPECT_NE(SoundCompiler::render(recipes.write("other.json", reseeded)), samples);
}

TEST(SoundCompiler, FaultsNameTheRecipeAndTheKey) {
    struct Case {
        const char* recipe;
        const char* message;
    };
    const Case cases[] = {
        {R"({"file": "a.mp3", "lengthMs": 10, "loud": true})", "bad.json: loud: unknown key"},
        {R"({"file": "a.mp3"})", "bad.json: lengthMs: required"},
        {R"({"file": "../a.mp3", "lengthMs": 10})", "bad.json: file: expected a relative path"},
        {R"({"file": "a.wav", "lengthMs": 10})", "bad.json: file: expected a relative path"},
        {R"({"file": "a.mp3", "lengthMs": 10, "sampleRate": 22050})", "bad.json: sampleRate: expected"},
        {R"({"file": "a.mp3", "lengthMs": 10, "voices": [{"wave": "organ"}]})", "bad.json: voices[0].wave"},
        {R"({"file": "a.mp3", "lengthMs": 10, "voices": [{"wave": "sine"}]})",
         "bad.json: voices[0].frequency: required"},
        {R"({"file": "a.mp3", "lengthMs": 10, "voices": [{"wave": "sine", "frequency": 30000}]})",
         "bad.json: voices[0].frequency: expected a number"},
        {R"({"file": "a.mp3", "lengthMs": 10, "voices": [{"wave": "noise", "envelope": {"hold": 1}}]})",
         "bad.json: voices[0].envelope.hold: unknown key"},
    };
    vex::test::TempDir recipes;
    for (const Case& test : cases) {
        try {
            SoundCompiler::compile(recipes.write("bad.json", test.recipe));
            ADD_FAILURE() << test.recipe;
        } catch (const contentc::ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr(test.message)) << test.recipe;
        }
    }
    vex::test::TempDir twice;
    vex::test::TempDir out;
    twice.write("a.json", R"({"file": "same.mp3", "lengthMs": 10})");
    twice.write("b.json", R"({"file": "same.mp3", "lengthMs": 20})");
    // Each recipe uses valid keys; the shared output name is the fault, since both would write the
    // same MP3.
    EXPECT_THROW(SoundCompiler::compileAll(twice.path(), out.path()), contentc::ContentError);
}

// Every audio file a bundled sound definition names is made by a recipe.
TEST(SoundCompiler, EveryBundledDefinitionHasItsSound) {
    // The content classes are registered before the table is built, whose entries are read back as
    // SoundObjVO below.
    contentc::registerContentClasses();
    const std::filesystem::path content = vex::test::testDataFolder().parent_path().parent_path() / "content";
    vex::test::TempDir out;
    const std::vector<std::string> made = SoundCompiler::compileAll(content / "sounds", out.path());
    const rt::ObjectPtr table = contentc::DataCompiler::buildTable(content);
    const auto sounds = table->get(managers::SoundManager::kDataKeySoundArray).as<rt::VectorObject>();
    ASSERT_NE(sounds, nullptr);
    int files = 0;
    for (const auto& sound : sounds->itemsAs<managers::vo::SoundObjVO>()) {
        ASSERT_TRUE(sound && sound->m_SoundTagVO);
        for (const auto& file : sound->m_SoundTagVO->filenames()) {
            ++files;
            EXPECT_TRUE(std::find(made.begin(), made.end(), file->getFilename()) != made.end())
                << sound->m_SoundTagVO->m_Name << ": " << file->getFilename();
        }
    }
    // Guards against an empty table, with which the loop above would pass without a check.
    EXPECT_GT(files, 0);
}

} // namespace
