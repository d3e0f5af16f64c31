/*
 * Turns a JSON recipe into 16-bit samples and those into MP3 bytes. parseSoundRecipe checks the
 * keys and fills a SoundRecipe, renderSoundRecipe sums its voices into one mono buffer, and
 * encodeSoundMp3 hands that buffer to LAME. Ranges are checked while parsing and the later stages
 * rely on them: a nonzero seed, a sound of at most a minute, frequencies up to half the sample
 * rate. render stops before the encoder, while compileAll runs compile for each recipe of a folder
 * and writes the results.
 */
#include "contentc/SoundCompiler.h"

#include "contentc/ContentError.h"
#include "contentc/FileIo.h"
#include "contentc/SourceNotation.h"

#include <lame/lame.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string_view>

namespace contentc {

namespace {

using SoundJson = nlohmann::ordered_json;

// A key the parser reads must also stand in these sets: onlyKeys refuses the rest, so a misspelled
// key is an error and not a silent default.
const std::set<std::string, std::less<>> kSoundTopKeys = {"file", "lengthMs", "sampleRate", "bitrate",
                                                          "voices"};
const std::set<std::string, std::less<>> kSoundVoiceKeys = {"wave",    "startMs", "lengthMs", "frequency",
                                                            "sweepTo", "volume",  "envelope", "seed"};
const std::set<std::string, std::less<>> kSoundEnvelopeKeys = {"attackMs", "decayMs", "sustain", "releaseMs"};
const std::set<int64_t> kSoundSampleRates = {32000, 44100, 48000};
constexpr int64_t kSoundDefaultSampleRate = 44100;
constexpr int64_t kSoundDefaultBitrate = 64;
// Caps the voice and envelope times too, and keeps the sample count small: 60000 ms at 48000 Hz is
// 2,880,000 samples, well inside the int that LAME takes.
constexpr double kSoundMaxLengthMs = 60000;

enum class SoundWave { Sine, Square, Triangle, Saw, Noise };

const std::map<std::string, SoundWave, std::less<>> kSoundWaves = {{"sine", SoundWave::Sine},
                                                                   {"square", SoundWave::Square},
                                                                   {"triangle", SoundWave::Triangle},
                                                                   {"saw", SoundWave::Saw},
                                                                   {"noise", SoundWave::Noise}};

// Attack and decay count from the voice's start, the release back from its end. The defaults give
// a constant level of 1, the same as no envelope.
struct SoundEnvelope {
    double attackMs = 0;
    double decayMs = 0;
    double sustain = 1;
    double releaseMs = 0;
};

struct SoundVoice {
    SoundWave wave = SoundWave::Sine;
    double startMs = 0;
    double lengthMs = 0;
    double frequency = 0;
    double sweepTo = 0;
    double volume = 1;
    SoundEnvelope envelope;
    // Must not be 0: xorshift maps 0 to 0, and the noise would be one constant value.
    uint32_t seed = 1;
};

struct SoundRecipe {
    std::string file;
    double lengthMs = 0;
    int32_t sampleRate = kSoundDefaultSampleRate;
    int32_t bitrate = kSoundDefaultBitrate;
    std::vector<SoundVoice> voices;
};

// Messages start with the recipe file and the key.
class SoundSource {
public:
    explicit SoundSource(std::string file) : m_File(std::move(file)) {}

    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        throw ContentError(m_File + ": " + key + ": " + problem);
    }
    // Also the check that `object` is an object at all, so it has to run before keys are looked up
    // in it. An empty `where` means the top of the recipe.
    void onlyKeys(const SoundJson& object, const std::set<std::string, std::less<>>& known,
                  const std::string& where) const {
        if (!object.is_object())
            fail(where.empty() ? "(top)" : where, "expected an object");
        for (const auto& [key, value] : object.items()) {
            if (!known.contains(key))
                fail(where.empty() ? key : where + "." + key, "unknown key");
        }
    }
    // The fallback is returned without the range test, so it may lie outside `low` to `high`:
    // noise without a frequency gets 0, while a given frequency must be at least 1.
    double number(const SoundJson& object, const std::string& key, const std::string& where, double low,
                  double high, double fallback, bool isRequired = false) const {
        const std::string name = where.empty() ? key : where + "." + key;
        if (!object.contains(key)) {
            if (isRequired)
                fail(name, "required");
            return fallback;
        }
        const SoundJson& value = object[key];
        if (!value.is_number() || !(value.get<double>() >= low && value.get<double>() <= high))
            fail(name, "expected a number from " + std::to_string(low) + " to " + std::to_string(high) +
                           ", not " + value.dump());
        return value.get<double>();
    }
    // Takes only numbers written as integers: 44100 passes, 44100.0 is a float to the parser and
    // is refused.
    int64_t whole(const SoundJson& object, const std::string& key, const std::string& where, int64_t low,
                  int64_t high, int64_t fallback) const {
        const std::string name = where.empty() ? key : where + "." + key;
        if (!object.contains(key))
            return fallback;
        const SoundJson& value = object[key];
        if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high)
            fail(name, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                           ", not " + value.dump());
        return value.get<int64_t>();
    }

private:
    std::string m_File;
};

SoundRecipe parseSoundRecipe(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const SoundSource source(name);
    const SoundJson document = SourceNotation::parseFile(path, name);
    source.onlyKeys(document, kSoundTopKeys, "");

    SoundRecipe recipe;
    if (!document.contains("file") || !document["file"].is_string())
        source.fail("file", "required, a text");
    recipe.file = document["file"].get<std::string>();
    if (recipe.file.empty() || !FileIo::isInsideFolder(recipe.file) || !recipe.file.ends_with(".mp3"))
        source.fail("file", "expected a relative path ending in \".mp3\", not \"" + recipe.file + "\"");
    recipe.lengthMs = source.number(document, "lengthMs", "", 1, kSoundMaxLengthMs, 0, true);
    // The wide range only keeps the cast to 32 bits exact; the set of rates tested next decides.
    recipe.sampleRate =
        static_cast<int32_t>(source.whole(document, "sampleRate", "", 1, 1000000, kSoundDefaultSampleRate));
    if (!kSoundSampleRates.contains(recipe.sampleRate))
        source.fail("sampleRate", "expected 32000, 44100 or 48000");
    recipe.bitrate =
        static_cast<int32_t>(source.whole(document, "bitrate", "", 32, 320, kSoundDefaultBitrate));

    // A recipe without voices is valid and renders as silence of the given length.
    if (!document.contains("voices"))
        return recipe;
    const SoundJson& voices = document["voices"];
    if (!voices.is_array())
        source.fail("voices", "expected an array");
    const double nyquist = recipe.sampleRate / 2.0;
    for (size_t index = 0; index < voices.size(); ++index) {
        const std::string where = "voices[" + std::to_string(index) + "]";
        const SoundJson& object = voices[index];
        source.onlyKeys(object, kSoundVoiceKeys, where);
        SoundVoice voice;
        if (!object.contains("wave") || !object["wave"].is_string() ||
            !kSoundWaves.contains(object["wave"].get<std::string>()))
            source.fail(where + ".wave", "required: sine, square, triangle, saw or noise");
        voice.wave = kSoundWaves.find(object["wave"].get<std::string>())->second;
        voice.startMs = source.number(object, "startMs", where, 0, recipe.lengthMs, 0);
        // By default a voice lasts to the end of the sound: with 400 ms in all and a start at 150,
        // its length is 250. A given length may run past the end, and renderSoundRecipe then cuts
        // the voice off there.
        voice.lengthMs =
            source.number(object, "lengthMs", where, 1, kSoundMaxLengthMs, recipe.lengthMs - voice.startMs);
        const bool isNoise = voice.wave == SoundWave::Noise;
        voice.frequency = source.number(object, "frequency", where, 1, nyquist, 0, !isNoise);
        voice.sweepTo = source.number(object, "sweepTo", where, 1, nyquist, voice.frequency);
        voice.volume = source.number(object, "volume", where, 0, 1, 1);
        voice.seed = static_cast<uint32_t>(source.whole(object, "seed", where, 1, 4294967295LL, 1));
        if (object.contains("envelope")) {
            const SoundJson& envelope = object["envelope"];
            const std::string at = where + ".envelope";
            source.onlyKeys(envelope, kSoundEnvelopeKeys, at);
            voice.envelope.attackMs = source.number(envelope, "attackMs", at, 0, kSoundMaxLengthMs, 0);
            voice.envelope.decayMs = source.number(envelope, "decayMs", at, 0, kSoundMaxLengthMs, 0);
            voice.envelope.sustain = source.number(envelope, "sustain", at, 0, 1, 1);
            voice.envelope.releaseMs = source.number(envelope, "releaseMs", at, 0, kSoundMaxLengthMs, 0);
        }
        recipe.voices.push_back(voice);
    }
    return recipe;
}

// Gives the level, 0 to 1, at a time counted from the voice's start. With attack 10, decay 20 and
// sustain 0.5, 5 ms gives 0.5, 20 ms gives 1 - 0.5 * 10 / 20 = 0.75, and 30 ms onwards 0.5. An
// attack or decay of 0 is never divided by, because its branch is then not taken.
double soundEnvelopeLevel(const SoundEnvelope& envelope, double timeMs, double lengthMs) {
    double level = envelope.sustain;
    if (timeMs < envelope.attackMs)
        level = timeMs / envelope.attackMs;
    else if (timeMs < envelope.attackMs + envelope.decayMs)
        level = 1 - (1 - envelope.sustain) * (timeMs - envelope.attackMs) / envelope.decayMs;
    // The release scales whatever level came out above, so it may overlap the attack or decay.
    // With 5 ms left of a 20 ms release, a quarter of that level remains.
    const double left = lengthMs - timeMs;
    if (envelope.releaseMs > 0 && left < envelope.releaseMs)
        level *= std::max(0.0, left / envelope.releaseMs);
    return level;
}

// `phase` is the position within one cycle, from 0 up to 1. `noise` is the generator's state,
// advanced by each noise sample and left alone by the other waves.
double soundWaveSample(SoundWave wave, double phase, uint32_t& noise) {
    switch (wave) {
    case SoundWave::Sine:
        return std::sin(2 * std::numbers::pi * phase);
    case SoundWave::Square:
        return phase < 0.5 ? 1.0 : -1.0;
    case SoundWave::Triangle:
        return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case SoundWave::Saw:
        return 2 * phase - 1;
    case SoundWave::Noise:
        // xorshift32: the same seed, the same noise.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // Maps the 32-bit state to -1 up to just under 1; 2147483648 gives 0.
        return noise / 2147483648.0 - 1;
    }
    return 0;
}

std::vector<int16_t> renderSoundRecipe(const SoundRecipe& recipe) {
    const double rate = recipe.sampleRate;
    const auto total = static_cast<size_t>(std::llround(recipe.lengthMs * rate / 1000));
    std::vector<double> mix(total, 0.0);
    for (const SoundVoice& voice : recipe.voices) {
        const auto first = static_cast<size_t>(std::llround(voice.startMs * rate / 1000));
        const auto count = static_cast<size_t>(std::llround(voice.lengthMs * rate / 1000));
        double phase = 0;
        // Each voice runs its own generator from its seed, so adding another voice does not change
        // the noise of this one.
        uint32_t noise = voice.seed;
        // Ends with the voice or the sound, whichever comes first. A voice cut off by the sound's
        // end stops in mid-sweep, since sweep and envelope are measured over its full length.
        for (size_t index = 0; index < count && first + index < total; ++index) {
            // Runs from 0 at the first sample to 1 at the last, so "sweepTo" is fully reached; a
            // voice of one sample would divide by zero without the test.
            const double progress =
                count > 1 ? static_cast<double>(index) / static_cast<double>(count - 1) : 0;
            const double frequency = voice.frequency + (voice.sweepTo - voice.frequency) * progress;
            const double timeMs = static_cast<double>(index) * 1000 / rate;
            const double level = voice.volume * soundEnvelopeLevel(voice.envelope, timeMs, voice.lengthMs);
            mix[first + index] += level * soundWaveSample(voice.wave, phase, noise);
            // The phase is summed step by step, because computing it from time times the current
            // frequency would bend the pitch of a sweep. 440 Hz at 44100 adds about 0.00998 per
            // sample.
            phase += frequency / rate;
            phase -= std::floor(phase);
        }
    }
    std::vector<int16_t> samples(total);
    for (size_t index = 0; index < total; ++index)
        samples[index] = static_cast<int16_t>(std::lround(std::clamp(mix[index], -1.0, 1.0) * 32767));
    return samples;
}

std::vector<uint8_t> encodeSoundMp3(const std::vector<int16_t>& samples, const SoundRecipe& recipe,
                                    const std::string& name) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> encoder(lame_init(), &lame_close);
    if (!encoder)
        throw ContentError(name + ": the MP3 encoder does not start");
    lame_global_flags* flags = encoder.get();
    lame_set_num_channels(flags, 1);
    // Equal input and output rates keep LAME from resampling, which it may otherwise choose to do
    // at low bitrates.
    lame_set_in_samplerate(flags, recipe.sampleRate);
    lame_set_out_samplerate(flags, recipe.sampleRate);
    lame_set_mode(flags, MONO);
    lame_set_VBR(flags, vbr_off);
    lame_set_brate(flags, recipe.bitrate);
    lame_set_quality(flags, 2);
    // Plain frames: no ID3 tags, no Xing/LAME frame.
    lame_set_write_id3tag_automatic(flags, 0);
    lame_set_bWriteVbrTag(flags, 0);
    // Puts the settings into effect, so the setters have to come before it.
    if (lame_init_params(flags) < 0)
        throw ContentError(name + ": the MP3 encoder refuses the settings");

    // LAME's worst case, 1.25 bytes per sample plus 7200: 29250 bytes for the 17640 samples of 400
    // ms at 44100 Hz.
    std::vector<uint8_t> mp3(samples.size() * 5 / 4 + 7200);
    const int written =
        lame_encode_buffer(flags, samples.data(), samples.data(), static_cast<int>(samples.size()),
                           mp3.data(), static_cast<int>(mp3.size()));
    if (written < 0)
        throw ContentError(name + ": MP3 encoding failed (" + std::to_string(written) + ")");
    // LAME holds samples back until it can fill a frame, so without the flush the end of the sound
    // would be missing. The last frames go behind the bytes already written.
    const int flushed =
        lame_encode_flush(flags, mp3.data() + written, static_cast<int>(mp3.size()) - written);
    if (flushed < 0)
        throw ContentError(name + ": MP3 encoding failed (" + std::to_string(flushed) + ")");
    mp3.resize(static_cast<size_t>(written + flushed));
    return mp3;
}

} // namespace

std::vector<int16_t> SoundCompiler::render(const std::filesystem::path& recipe) {
    return renderSoundRecipe(parseSoundRecipe(recipe));
}

SoundCompiler::Result SoundCompiler::compile(const std::filesystem::path& recipe) {
    const SoundRecipe parsed = parseSoundRecipe(recipe);
    return {parsed.file, encodeSoundMp3(renderSoundRecipe(parsed), parsed, recipe.filename().string())};
}

std::vector<std::string> SoundCompiler::compileAll(const std::filesystem::path& folder,
                                                   const std::filesystem::path& outFolder) {
    // Maps each output path to the recipe that made it; this finds two recipes with the same
    // "file" and puts the returned list in order.
    std::map<std::string, std::string> written;
    for (const std::string& path : FileIo::listFiles(folder)) {
        if (path.find('/') != std::string::npos || !path.ends_with(".json"))
            continue;
        Result result = compile(folder / path);
        // Tested before the write, so the first recipe's MP3 is not overwritten. Files written for
        // earlier recipes stay on disk when this throws.
        if (const auto [other, isNew] = written.emplace(result.file, path); !isNew)
            throw ContentError(path + ": file: \"" + result.file + "\" is also made by " + other->second);
        FileIo::writeBytes(outFolder / result.file, result.mp3);
    }
    std::vector<std::string> files;
    for (const auto& [file, recipe] : written)
        files.push_back(file);
    return files;
}

} // namespace contentc
