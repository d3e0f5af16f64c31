// A HUD-like native display tree of 300 objects (texts, gradient panels,
// rounded buttons, bitmaps) on a 1024 x 768 stage, 20 of which change every
// frame: ten counters get new text, five bitmaps move, five panels fade.
//
// BM_HudFrame: the frame's redraw of the changed areas plus the headless
// composite of those areas over the stage colour (what the window would get).
// BM_HudFrameFullRedraw: the same frame with the whole picture redrawn, the
// reference the partial redraw is measured against.
// BM_HudFrameToWindow: the partial redraw uploaded and drawn over a headless
// window's frame by the GPU compositor (skipped without OpenGL ES).

#include "rt/image/BitmapData.h"
#include "rt/platform/NativeStage.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/platform/Window.h"
#include "rt/display/Bitmap.h"
#include "rt/display/NativeLayerCompositor.h"
#include "rt/display/Shape.h"
#include "rt/display/Sprite.h"
#include "rt/filters/GlowFilter.h"
#include "rt/text/Font.h"
#include "rt/text/TextField.h"
#include "rt/text/TextFieldAutoSize.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kStageWidth = 1024;
constexpr int kStageHeight = 768;

struct Hud {
    std::shared_ptr<rt::NativeStage> stage;
    std::vector<std::shared_ptr<rt::TextField>> counters;
    std::vector<std::shared_ptr<rt::Bitmap>> movers;
    std::vector<std::shared_ptr<rt::DisplayObject>> faders;
    int objectCount = 0;
    int frame = 0;
};

void loadFonts() {
    static const bool isLoaded = [] {
        const auto folder = std::filesystem::path(VEX_CONTENT_DIR) / "fonts";
        return rt::Font::loadBundledFonts(folder);
    }();
    if (!isLoaded)
        throw std::runtime_error("NativeDisplayBench: the bundled fonts are missing");
}

std::shared_ptr<rt::TextField> text(Hud& hud, const std::string& content, double size, uint32_t color) {
    auto field = rt::TextField::create();
    field->setEmbedFonts(true);
    field->setDefaultTextFormat(rt::TextFormat("GameFont", size, color));
    field->setAutoSize(rt::TextFieldAutoSize::kLeft);
    field->setText(content);
    ++hud.objectCount;
    return field;
}

std::shared_ptr<rt::Sprite> panel(Hud& hud, double width, double height, uint32_t top, uint32_t bottom) {
    auto sprite = rt::Sprite::create();
    sprite->graphics().lineStyle(2, 0x202020);
    sprite->graphics().beginGradientFill("linear", {top, bottom}, {1, 1}, {0, 255},
                                         rt::createGradientBox(width, height, 1.5707963267948966));
    sprite->graphics().drawRoundRect(0, 0, width, height, 12);
    sprite->graphics().endFill();
    ++hud.objectCount;
    return sprite;
}

std::shared_ptr<rt::BitmapData> iconPixels(uint32_t color) {
    auto pixels = rt::BitmapData::create(32, 32, true, 0);
    pixels->fillRect(4, 4, 24, 24, color);
    pixels->fillRect(10, 10, 12, 12, 0xFFFFFFFF);
    return pixels;
}

Hud buildHud() {
    loadFonts();
    Hud hud;
    hud.stage = rt::NativeStage::create(kStageWidth, kStageHeight, rt::RecordingContext3D::factory());
    auto root = rt::Sprite::create();
    ++hud.objectCount;
    hud.stage->addChild(root);
    const auto icon = iconPixels(0xFF3080F0);

    // Twenty cards: a panel holding an icon, a title, a counter and a button with a label.
    for (int card = 0; card < 20; ++card) {
        auto body = panel(hud, 180, 110, 0x304870, 0x101828);
        body->setX(10 + (card % 5) * 200);
        body->setY(80 + (card / 5) * 130);
        auto picture = rt::Bitmap::create(icon);
        ++hud.objectCount;
        picture->setX(10);
        picture->setY(10);
        body->addChild(picture);
        auto title = text(hud, "Card " + std::to_string(card + 1), 14, 0xFFFFFF);
        title->setX(50);
        title->setY(8);
        body->addChild(title);
        auto counter = text(hud, "0", 16, 0xFFE080);
        counter->setX(50);
        counter->setY(32);
        body->addChild(counter);
        auto button = panel(hud, 90, 30, 0xF0A030, 0xB06010);
        button->setX(80);
        button->setY(70);
        auto caption = text(hud, "Collect", 12, 0xFFFFFF);
        caption->setX(18);
        caption->setY(6);
        button->addChild(caption);
        body->addChild(button);
        root->addChild(body);
        if (card % 2 == 0)
            hud.counters.push_back(counter);
        if (card % 4 == 0)
            hud.faders.push_back(button);
    }
    // A top bar of currencies and a row of badges.
    auto bar = panel(hud, 1004, 60, 0x406090, 0x203050);
    bar->setX(10);
    bar->setY(10);
    bar->setFilters({rt::GlowFilter::create(0x80C0FF, 0.8, 6, 6, 1, 1)});
    root->addChild(bar);
    for (int currency = 0; currency < 4; ++currency) {
        auto coin = rt::Bitmap::create(iconPixels(0xFFE0C020));
        ++hud.objectCount;
        coin->setX(20 + currency * 240);
        coin->setY(14);
        bar->addChild(coin);
        auto amount = text(hud, std::to_string(1000 * (currency + 1)), 18, 0xFFFFFF);
        amount->setX(60 + currency * 240);
        amount->setY(18);
        bar->addChild(amount);
    }
    while (hud.objectCount < 300) {
        const int index = static_cast<int>(hud.movers.size());
        auto badge = rt::Bitmap::create(icon);
        ++hud.objectCount;
        badge->setX(10 + (index % 30) * 33);
        badge->setY(620 + (index / 30) * 36);
        root->addChild(badge);
        hud.movers.push_back(badge);
    }
    hud.stage->renderLayer();
    return hud;
}

// The twenty changes of one frame.
void changeTwenty(Hud& hud) {
    ++hud.frame;
    for (size_t index = 0; index < 10; ++index)
        hud.counters[index]->setText(std::to_string(hud.frame * 37 + static_cast<int>(index) * 1111));
    for (size_t index = 0; index < 5; ++index) {
        auto& badge = hud.movers[(static_cast<size_t>(hud.frame) * 5 + index) % hud.movers.size()];
        badge->setY(badge->y() + (hud.frame % 2 == 0 ? 2 : -2));
    }
    for (size_t index = 0; index < 5; ++index)
        hud.faders[index]->setAlpha(hud.frame % 2 == 0 ? 1.0 : 0.8);
}

// The headless composite of the changed areas: the picture over the stage colour.
// Gives the pixels composited.
double compositeChanges(const Hud& hud, rt::BitmapData& frame) {
    double pixels = 0;
    for (const rt::Rectangle& changed : hud.stage->changedAreas()) {
        frame.fillRect(changed, 0xFF000000u | hud.stage->color());
        frame.copyPixels(*hud.stage->layer(), changed, changed.topLeft(), nullptr, rt::Point(), true);
        pixels += changed.width * changed.height;
    }
    return pixels;
}

void BM_HudFrame(benchmark::State& state) {
    Hud hud = buildHud();
    auto frame = rt::BitmapData::create(kStageWidth, kStageHeight, false, 0);
    double changedPixels = 0;
    for (auto _ : state) {
        changeTwenty(hud);
        hud.stage->renderLayer();
        changedPixels += compositeChanges(hud, *frame);
    }
    state.counters["objects"] = hud.objectCount;
    state.counters["changedPixelsPerFrame"] = changedPixels / static_cast<double>(state.iterations());
}

void BM_HudFrameFullRedraw(benchmark::State& state) {
    Hud hud = buildHud();
    auto frame = rt::BitmapData::create(kStageWidth, kStageHeight, false, 0);
    for (auto _ : state) {
        changeTwenty(hud);
        hud.stage->invalidateLayer();
        hud.stage->renderLayer();
        compositeChanges(hud, *frame);
    }
    state.counters["objects"] = hud.objectCount;
}

void BM_HudFrameToWindow(benchmark::State& state) {
    rt::WindowOptions options;
    options.width = kStageWidth;
    options.height = kStageHeight;
    options.isHeadless = true;
    static const rt::Window::CreateResult window = rt::Window::create(options);
    if (!window.window) {
        state.SkipWithError(("no OpenGL ES window: " + window.error).c_str());
        return;
    }
    Hud hud = buildHud();
    hud.stage->resize(window.window->frameWidth(), window.window->frameHeight());
    rt::NativeLayerCompositor compositor(window.window, hud.stage);
    compositor.composite();
    double uploaded = 0;
    for (auto _ : state) {
        changeTwenty(hud);
        compositor.clearFrame();
        compositor.composite();
        // Wait for the GPU so the time covers the drawing.
        compositor.waitForGpu();
        uploaded += static_cast<double>(compositor.lastUploadPixels());
    }
    state.counters["uploadedPixelsPerFrame"] = uploaded / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HudFrameFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HudFrameToWindow)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
