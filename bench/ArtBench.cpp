// The art library the HUD builds its screens from, compiled from content/art
// in-process once, then:
//
// BM_LoadBundled: the bundled library loaded (archive read, symbols parsed,
// pictures decoded) into the art library (aim: under 40 ms in Release).
// BM_CreateMainHud: one MainHudMC with all its children (aim: under 1 ms).
// BM_CreateAll: every one of the 594 symbols made once by name: movie clips,
// bitmaps at their sizes, pages, descriptors and fonts (aim: under 150 ms).
// BM_DrawMainHud2048: the main HUD drawn at 2048x1536, twice its design stage
// (aim: under 25 ms).

#include "contentc/ArtCompiler.h"

#include "art/ArtLibrary.h"
#include "art/ArtManifest.h"
#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/Bitmap.h"
#include "rt/display/MovieClip.h"
#include "rt/geom/Matrix.h"
#include "rt/image/BitmapData.h"
#include "rt/text/Font.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::vector<uint8_t>& artBenchLibrary() {
    static const std::vector<uint8_t> bytes = [] {
        rt::Log::setConsoleOutput(false);
        static_cast<void>(rt::Font::loadBundledFonts(std::string(VEX_CONTENT_DIR) + "/fonts"));
        return contentc::ArtCompiler::compile(std::string(VEX_CONTENT_DIR) + "/art");
    }();
    return bytes;
}

void artBenchLoad() {
    art::ArtLibrary::reset();
    if (!art::ArtLibrary::load(artBenchLibrary(), "bundled"))
        throw std::runtime_error("the bundled art library does not load");
}

void BM_LoadBundled(benchmark::State& state) {
    const std::vector<uint8_t>& bytes = artBenchLibrary();
    for (auto _ : state) {
        art::ArtLibrary::reset();
        benchmark::DoNotOptimize(art::ArtLibrary::load(bytes, "bundled"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadBundled)->Unit(benchmark::kMillisecond);

void BM_CreateMainHud(benchmark::State& state) {
    artBenchLoad();
    for (auto _ : state) {
        auto hud = art::ArtLibrary::create("MainHudMC");
        benchmark::DoNotOptimize(hud);
    }
}
BENCHMARK(BM_CreateMainHud)->Unit(benchmark::kMicrosecond);

void BM_CreateAll(benchmark::State& state) {
    artBenchLoad();
    const art::ArtManifest manifest = art::ArtManifest::parse(art::ArtLibrary::table()->manifest, "manifest.json");
    const std::vector<std::string> names = art::ArtLibrary::symbolNames();
    size_t made = 0;
    for (auto _ : state) {
        made = 0;
        for (const std::string& name : names) {
            const auto symbol = art::ArtLibrary::symbol(name);
            switch (symbol->base) {
            case art::SymbolBase::MovieClip:
                made += art::ArtLibrary::create(name) ? 1 : 0;
                break;
            case art::SymbolBase::BitmapData: {
                const art::ManifestSymbol* wanted = manifest.find(name);
                made += art::ArtLibrary::createBitmapData(name, wanted ? wanted->width : 64, wanted ? wanted->height : 64)
                            ? 1
                            : 0;
                break;
            }
            case art::SymbolBase::Bitmap:
                made += art::ArtLibrary::createBitmap(name) ? 1 : 0;
                break;
            case art::SymbolBase::ByteArray:
                made += art::ArtLibrary::createByteArray(name) ? 1 : 0;
                break;
            case art::SymbolBase::Font:
                made += art::ArtLibrary::createFont(name) ? 1 : 0;
                break;
            }
        }
    }
    state.counters["symbols"] = static_cast<double>(made);
}
BENCHMARK(BM_CreateAll)->Unit(benchmark::kMillisecond);

void BM_DrawMainHud2048(benchmark::State& state) {
    artBenchLoad();
    auto hud = art::ArtLibrary::create("MainHudMC");
    rt::MovieClip::advanceAll();
    rt::MovieClip::runPendingScripts();
    auto target = rt::BitmapData::create(2048, 1536, true, 0);
    for (auto _ : state) {
        target->fillRect(0, 0, 2048, 1536, 0);
        target->draw(*hud, rt::Matrix(2, 0, 0, 2, 0, 0));
        benchmark::DoNotOptimize(target->getPixel32(100, 100));
    }
}
BENCHMARK(BM_DrawMainHud2048)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
