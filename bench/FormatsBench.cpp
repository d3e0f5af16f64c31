// The format utilities on the work they exist for, each against a reference
// measured in the same run:
//
// - ZIP read: a 20 MB archive of 200 deflated entries (built here with our
//   writer), parsed from a byte array with every entry's content read (inflate
//   plus the size and CRC-32 check). Reference: zlib's own raw inflate of the
//   same 200 DEFLATE streams into buffers of their declared sizes ("x_zlib",
//   target at most 1.3).
// - JSON decode: a 5 MB document of records, in the lenient mode the game
//   uses, including freeing the result. Reference: python3's json.loads of
//   the same text, timed inside python (best of 5) through popen ("x_python",
//   target at most 1/3).
// - JSON decode of every content file (content/**/*.json, each decoded once
//   an iteration, in the strict mode contentc reads them with). Reference:
//   python3's json.loads of the same files in one process, best of 5
//   ("x_python", target at most 1: at or ahead of python).
// - JSON element cap: 15 MB of empty arrays is refused (JSONDecoder's
//   kMaxElements) in under 100 ms ("x_goal" = time / 100 ms).
// - PNG encode: a 2048x2048 picture at the default level. Reference: zlib's
//   compress2 of the same filtered rows at the same level, which is most of
//   the encoder's work ("x_zlib").
//
// Each ratio compares best times: the fastest iteration here against the
// fastest of the reference's runs (python's own best of 5 for JSON).
//
//   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/rel --target bench_runner && build/rel/bench/bench_runner --program=FormatsBench

#include "formats/images/BitmapView.h"
#include "formats/images/PNGEncoder.h"
#include "formats/json/JSONDecoder.h"
#include "formats/json/JSONParseError.h"
#include "formats/zip/Zip.h"
#include "formats/zip/ZipEvent.h"
#include "formats/zip/ZipFile.h"
#include "rt/amf/ByteArray.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double secondsOf(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double bestOf(int runs, auto&& work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, secondsOf(work));
    return best;
}

// ---- ZIP --------------------------------------------------------------------------------------

// Text shaped like an animation library's JSON and XML: a vocabulary of
// names and numbers in a repeating structure.
std::string libraryText(std::mt19937& random, size_t size) {
    static const char* const kWords[] = {"symbol", "frame", "layer", "matrix", "bitmap", "label", "sprite",
                                         "alpha",  "scale", "tween", "easing", "shape",  "fill",  "stroke"};
    std::string text;
    text.reserve(size + 128);
    while (text.size() < size) {
        text += "{\"";
        text += kWords[random() % 14];
        text += "\":\"";
        text += kWords[random() % 14];
        text += '_';
        text += std::to_string(random() % 5000);
        text += "\",\"x\":";
        text += std::to_string(static_cast<int>(random() % 20000) - 10000);
        text += '.';
        text += std::to_string(random() % 100);
        text += ",\"id\":";
        text += std::to_string(random() % 100000);
        text += "},\n";
    }
    text.resize(size);
    return text;
}

struct ZipData {
    rt::ByteArray archive;
    // The entries' DEFLATE streams and declared sizes, for the reference.
    std::vector<std::span<const uint8_t>> streams;
    std::vector<uint32_t> sizes;
    size_t uncompressedTotal = 0;
    double zlibSeconds = 0;
};

uint32_t littleEndianAt(const std::vector<uint8_t>& bytes, size_t offset, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + static_cast<size_t>(i)];
    return value;
}

// zlib's raw inflate of every entry into a buffer of its declared size.
size_t inflateAll(const ZipData& data) {
    size_t total = 0;
    for (size_t i = 0; i < data.streams.size(); ++i) {
        std::vector<uint8_t> out(data.sizes[i]);
        z_stream stream{};
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = const_cast<uint8_t*>(data.streams[i].data());
        stream.avail_in = static_cast<uInt>(data.streams[i].size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
            std::abort();
        inflateEnd(&stream);
        total += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    return total;
}

const ZipData& zipData() {
    static const ZipData* instance = [] {
        auto* result = new ZipData;
        std::mt19937 random(1);
        auto writer = formats::zip::Zip::create();
        for (int i = 0; i < 200; ++i) {
            std::string text = libraryText(random, 375000);
            rt::ByteArray content(std::vector<uint8_t>(text.begin(), text.end()));
            writer->addFile("anim/entry" + std::to_string(i) + ".json", &content);
        }
        writer->serialize(&result->archive);
        // Walk the local headers for the stored DEFLATE streams.
        const std::vector<uint8_t>& bytes = result->archive.bytes();
        size_t offset = 0;
        while (littleEndianAt(bytes, offset, 4) == 0x04034b50) {
            uint32_t sizeCompressed = littleEndianAt(bytes, offset + 18, 4);
            uint32_t sizeUncompressed = littleEndianAt(bytes, offset + 22, 4);
            size_t dataStart =
                offset + 30 + littleEndianAt(bytes, offset + 26, 2) + littleEndianAt(bytes, offset + 28, 2);
            result->streams.emplace_back(bytes.data() + dataStart, sizeCompressed);
            result->sizes.push_back(sizeUncompressed);
            result->uncompressedTotal += sizeUncompressed;
            offset = dataStart + sizeCompressed;
        }
        result->zlibSeconds = bestOf(5, [&] { benchmark::DoNotOptimize(inflateAll(*result)); });
        return result;
    }();
    return *instance;
}

void BM_ZipRead(benchmark::State& state) {
    const ZipData& data = zipData();
    rt::ByteArray archive = data.archive;
    double best = 1e9;
    size_t total = 0;
    for (auto _ : state) {
        total = 0;
        best = std::min(best, secondsOf([&] {
                            auto zip = formats::zip::Zip::create();
                            // As the animation loader does: take each entry out as it arrives and read it.
                            zip->addEventListener(formats::zip::ZipEvent::FILE_LOADED, [&](rt::Event&) {
                                auto file = zip->removeFileAt(zip->getFileCount() - 1);
                                total += file->content()->length();
                            });
                            zip->loadBytes(archive);
                        }));
    }
    if (total != data.uncompressedTotal)
        state.SkipWithError("the entries read differ from those written");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.archive.length()));
    state.counters["archive_MB"] = static_cast<double>(data.archive.length()) / 1e6;
    state.counters["entries"] = static_cast<double>(data.streams.size());
    state.counters["x_zlib"] = best / data.zlibSeconds;
}
BENCHMARK(BM_ZipRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZipInflateReference(benchmark::State& state) {
    const ZipData& data = zipData();
    for (auto _ : state)
        benchmark::DoNotOptimize(inflateAll(data));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.archive.length()));
}
BENCHMARK(BM_ZipInflateReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- JSON -------------------------------------------------------------------------------------

struct JsonData {
    std::string text;
    double pythonSeconds = 0;
};

std::string jsonDocument(size_t size) {
    std::mt19937 random(2);
    std::string text = "{\"version\":3,\"generated\":\"2024-05-17T13:25:58Z\",\"records\":[";
    for (int i = 0; text.size() < size; ++i) {
        if (i > 0)
            text += ",";
        auto add = [&](std::string_view part) { text += part; };
        auto number = [&](auto value) { text += std::to_string(value); };
        add("{\"id\":");
        number(100000 + i);
        add(",\"name\":\"Creature ");
        number(random() % 1000);
        add("\",\"element\":\"");
        add(random() % 2 ? "fire" : "water");
        add("\",\"rarity\":");
        number(random() % 5);
        add(",\"scale\":");
        number((random() % 2000) / 1000.0);
        add(",\"boss\":");
        add(random() % 7 == 0 ? "true" : "false");
        add(",\"skin\":null,\"stats\":{\"hp\":");
        number(random() % 9000);
        add(",\"atk\":");
        number(random() % 900);
        add(",\"def\":");
        number(random() % 900);
        add(",\"growth\":");
        number(1 + (random() % 100) / 97.0);
        add("},\"skills\":[");
        number(random() % 300);
        add(",");
        number(random() % 300);
        add(",");
        number(random() % 300);
        add("],\"text\":\"A \\\"quoted\\\" line\\nwith \\u00e9 and more words ");
        number(random());
        add("\"}");
    }
    text += "]}";
    return text;
}

const JsonData& jsonData() {
    static const JsonData* instance = [] {
        auto* result = new JsonData;
        result->text = jsonDocument(5 << 20);
        auto path = std::filesystem::temp_directory_path() /
                    ("formats_bench_" + std::to_string(::getpid()) + ".json");
        std::ofstream(path, std::ios::binary) << result->text;
        std::string command =
            "python3 -c \"import json, sys, timeit; s = open(sys.argv[1], encoding='utf-8').read(); "
            "print(min(timeit.repeat(lambda: json.loads(s), number=1, repeat=5)))\" " +
            path.string();
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, pipe))
                result->pythonSeconds = std::atof(line);
            pclose(pipe);
        }
        std::filesystem::remove(path);
        return result;
    }();
    return *instance;
}

void BM_JsonDecode(benchmark::State& state) {
    const JsonData& data = jsonData();
    double best = 1e9;
    for (auto _ : state) {
        best = std::min(best, secondsOf([&] {
                            formats::json::JSONDecoder decoder(data.text, false);
                            benchmark::DoNotOptimize(decoder.getValue());
                        }));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.text.size()));
    state.counters["MB"] = static_cast<double>(data.text.size()) / 1e6;
    state.counters["python_ms"] = data.pythonSeconds * 1e3;
    if (data.pythonSeconds > 0)
        state.counters["x_python"] = best / data.pythonSeconds;
    else
        state.SetLabel("python3 not available: no reference");
}
BENCHMARK(BM_JsonDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The content files and python's best time for all of them.
struct JsonContent {
    std::vector<std::string> texts;
    size_t bytes = 0;
    double pythonSeconds = 0;
};

const JsonContent& jsonContent() {
    static const JsonContent* instance = [] {
        auto* result = new JsonContent;
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(VEX_CONTENT_DIR)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                paths.push_back(entry.path());
        }
        std::sort(paths.begin(), paths.end());
        auto list = std::filesystem::temp_directory_path() /
                    ("formats_bench_content_" + std::to_string(::getpid()) + ".txt");
        {
            std::ofstream listing(list);
            for (const auto& path : paths) {
                std::ifstream file(path, std::ios::binary);
                result->texts.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
                result->bytes += result->texts.back().size();
                listing << path.string() << "\n";
            }
        }
        std::string command =
            "python3 -c \"import json, sys, timeit; "
            "t = [open(p.strip(), encoding='utf-8').read() for p in open(sys.argv[1]) if p.strip()]; "
            "print(min(timeit.repeat(lambda: [json.loads(x) for x in t], number=1, repeat=5)))\" " +
            list.string();
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[64] = {};
            if (std::fgets(line, sizeof line, pipe))
                result->pythonSeconds = std::atof(line);
            pclose(pipe);
        }
        std::filesystem::remove(list);
        return result;
    }();
    return *instance;
}

void BM_JsonDecodeContent(benchmark::State& state) {
    const JsonContent& data = jsonContent();
    double best = 1e9;
    for (auto _ : state) {
        best = std::min(best, secondsOf([&] {
                            for (const std::string& text : data.texts) {
                                formats::json::JSONDecoder decoder(text, true);
                                benchmark::DoNotOptimize(decoder.getValue());
                            }
                        }));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes));
    state.counters["files"] = static_cast<double>(data.texts.size());
    state.counters["python_ms"] = data.pythonSeconds * 1e3;
    if (data.pythonSeconds > 0)
        state.counters["x_python"] = best / data.pythonSeconds;
    else
        state.SetLabel("python3 not available: no reference");
}
BENCHMARK(BM_JsonDecodeContent)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JsonElementCap(benchmark::State& state) {
    std::string text = "[";
    while (text.size() < (15u << 20))
        text += "[],";
    text += "[]]";
    double worst = 0;
    for (auto _ : state) {
        bool isRefused = false;
        worst = std::max(worst, secondsOf([&] {
                             try {
                                 formats::json::JSONDecoder decoder(text, false);
                                 benchmark::DoNotOptimize(decoder.getValue());
                             } catch (const formats::json::JSONParseError&) {
                                 isRefused = true;
                             }
                         }));
        if (!isRefused) {
            state.SkipWithError("15 MB of empty arrays was not refused");
            break;
        }
    }
    state.counters["x_goal"] = worst / 0.1;
}
BENCHMARK(BM_JsonElementCap)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- PNG --------------------------------------------------------------------------------------

struct PngData {
    std::vector<uint32_t> pixels;
    formats::images::BitmapView view;
    std::vector<uint8_t> rows;
    double zlibSeconds = 0;
};

const PngData& pngData() {
    static const PngData* instance = [] {
        auto* result = new PngData;
        const int side = 2048;
        // A screenshot-like picture: gradients, flat panels, a little noise.
        std::mt19937 random(3);
        result->pixels.resize(static_cast<size_t>(side) * side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                uint32_t r = static_cast<uint32_t>(x / 8);
                uint32_t g = static_cast<uint32_t>(y / 8);
                uint32_t b = ((x / 128 + y / 128) % 2) ? 200 : 60;
                if ((x / 64) % 5 == 0)
                    b = (b + (random() & 7)) & 0xFF;
                result->pixels[static_cast<size_t>(y) * side + x] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        }
        result->view = formats::images::BitmapView{side, side, true, result->pixels.data(), 0};
        result->rows = formats::images::PNGEncoder::imageData(result->view);
        result->zlibSeconds = bestOf(3, [&] {
            uLongf size = compressBound(static_cast<uLong>(result->rows.size()));
            std::vector<uint8_t> out(size);
            compress2(out.data(), &size, result->rows.data(), static_cast<uLong>(result->rows.size()),
                      formats::images::PNGEncoder::kDefaultCompressionLevel);
            benchmark::DoNotOptimize(out.data());
        });
        return result;
    }();
    return *instance;
}

void BM_PngEncode(benchmark::State& state) {
    const PngData& data = pngData();
    double best = 1e9;
    size_t size = 0;
    for (auto _ : state) {
        best = std::min(best,
                        secondsOf([&] { size = formats::images::PNGEncoder::encode(data.view)->length(); }));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.pixels.size() * 4));
    state.counters["png_MB"] = static_cast<double>(size) / 1e6;
    state.counters["x_zlib"] = best / data.zlibSeconds;
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
