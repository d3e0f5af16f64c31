// reel_probe <library.zip> [--scale N]
//
// Loads an animation library archive on a recording GPU context (no window,
// no GPU) and prints the texture group it chose and its symbols by name:
//
//   group 1 atlases 1
//   image img 32x32 pivot 16,30 mask none
//   movie walk frames 10 layers 2 fps 30
//     frame 0: reel.movie.FIRST_FRAME start
//
// Sizes and pivots are in points. A load that fails, a symbol that cannot be
// made and a folder print the failure text and exit with 1; bad arguments
// (a scale that is not a finite positive number) exit with 2.

#include "gpu2d/core/Gpu2D.h"
#include "gpu2d/display/Image.h"
#include "gpu2d/display/Sprite.h"
#include "gpu2d/textures/Texture.h"
#include "reel/display/ImageWithAlphaMask.h"
#include "reel/display/Library.h"
#include "reel/display/LibraryLoader.h"
#include "reel/display/Movie.h"
#include "reel/executor/Future.h"
#include "reel/mold/AtlasTextureAlphaMaskMold.h"
#include "reel/mold/LibraryMold.h"
#include "reel/mold/MovieMold.h"
#include "reel/mold/TextureGroupMold.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Log.h"
#include "rt/gpu/RecordingContext3D.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"
#include "signals/Connection.h"
#include "signals/SignalView.h"
#include "tool_support/ToolHelp.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Goes through the runtime's own number conversion, so a whole value prints as 32 and not as
// 32.000000, which std::to_string would give for a double.
std::string numberText(double value) {
    return rt::Value(value).toString();
}

constexpr const char* kReelProbeUsage = "usage: reel_probe <library.zip> [--scale N]\n";

// Returns the exit code for bad arguments, so main can print the usage text and leave in one
// statement.
int usage() {
    std::cerr << kReelProbeUsage;
    return 2;
}

// Builds the real image instead of reading its description, so a symbol that cannot be made throws
// here, before any part of its line is printed. The exception passes through to main, which ends
// the listing.
void printImage(reel::display::Library& library, const std::string& symbol) {
    auto image = library.createImage(symbol);
    const auto& texture = image->texture();
    std::string mask = "none";
    // The cast gives null for an image without an alpha mask, and the text then stays "none".
    if (auto* masked = dynamic_cast<reel::display::ImageWithAlphaMask*>(image.get()))
        mask = std::to_string(masked->alphaMask()->m_Width) + "x" +
               std::to_string(masked->alphaMask()->m_Height);
    std::cout << "image " << symbol << " " << numberText(texture->width()) << "x"
              << numberText(texture->height()) << " pivot " << numberText(image->pivotX()) << ","
              << numberText(image->pivotY()) << " mask " << mask << "\n";
}

// Joins two sources: the built movie supplies the frame count, while layers and labels come from
// the mold with the same id and the frame rate from the library's description.
void printMovie(reel::display::Library& library, const reel::mold::LibraryMold& description,
                const std::string& symbol) {
    auto movie = library.createMovie(symbol);
    std::shared_ptr<reel::mold::MovieMold> mold;
    // The scan doesn't stop at a match, so if two molds shared an id the later one would be used.
    // With no match the mold stays null and the layer count prints as 0.
    for (const auto& each : description.m_Movies)
        if (each->m_Id == symbol)
            mold = each;
    std::cout << "movie " << symbol << " frames " << movie->numFrames() << " layers "
              << (mold ? mold->m_Layers.size() : 0) << " fps " << numberText(description.m_FrameRate) << "\n";
    if (!mold || !mold->m_Labels)
        return;
    const auto& labels = *mold->m_Labels;
    for (size_t frame = 0; frame < labels.size(); ++frame) {
        // Labels are indexed by frame, counted from 0. A null entry is a frame without labels and
        // gets no line, so the printed frame numbers may have gaps.
        if (!labels[frame])
            continue;
        std::cout << "  frame " << frame << ":";
        for (const auto& label : *labels[frame])
            std::cout << " " << label;
        std::cout << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    // A returned value means the arguments have been dealt with, and it becomes the exit code;
    // otherwise parsing goes on below. The vector starts at argv + 1 to leave out the program
    // name.
    if (const auto answered = toolhelp::answerHelpOrUnknown("reel_probe", kReelProbeUsage,
                                                            std::vector<std::string>(argv + 1, argv + argc),
                                                            std::cout, std::cerr))
        return *answered;
    std::string path;
    // Negative stands for "no scale given". The parser refuses zero and below, so a user's value
    // can't be mistaken for it.
    double scale = -1;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // A trailing --scale without a number fails this test, then the path test because of its
        // dashes, and so ends in the usage text.
        if (argument == "--scale" && index + 1 < argc) {
            const char* text = argv[++index];
            char* end = nullptr;
            scale = std::strtod(text, &end);
            // The whole text must be a number: "2x" stops at the x and is refused, as is an empty
            // text, where nothing is consumed. "inf" and "nan" do parse, so the finite check has
            // to catch them.
            if (end == text || *end != '\0' || !std::isfinite(scale) || scale <= 0)
                return usage();
        } else if (path.empty() && argument.rfind("--", 0) != 0) {
            // Taken once: a second path finds this one set and falls to the usage text. The dashes
            // count just at the start, so a name like a--b.zip is accepted.
            path = argument;
        } else {
            return usage();
        }
    }
    if (path.empty())
        return usage();
    std::error_code kindError;
    // The error_code overload doesn't throw. A path that doesn't exist gives false here and is
    // reported by the open below.
    if (std::filesystem::is_directory(path, kindError)) {
        std::cout << path << " is a folder, not a library archive\n";
        return 1;
    }
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        std::cerr << "reel_probe: cannot read " << path << "\n";
        return 2;
    }
    auto bytes = rt::ByteArray::create(
        std::vector<uint8_t>(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()));

    rt::Log::setLevel(rt::LogLevel::Warning);
    auto nativeStage = rt::NativeStage::create(320, 240, rt::RecordingContext3D::factory());
    auto gpu = gpu2d::core::Gpu2D::create(
        gpu2d::core::Gpu2D::RootClass::of<gpu2d::display::Sprite>("[class Sprite]"), nativeStage,
        std::nullopt, nullptr, "auto", std::string("baseline"));
    // Stops as soon as the context is valid, after 100 frames at most, so start-up can't hang.
    for (int frame = 0; frame < 100 && !gpu->contextValid(); ++frame)
        rt::Application::instance().runFrame();

    auto loader = reel::display::LibraryLoader::create();
    loader->setScaleFactor(scale);
    std::shared_ptr<reel::mold::LibraryMold> description;
    // Connected before the load starts, so the mold can't be announced while nobody listens. The
    // lambda writes to a local of main by reference, which outlives the wait loop.
    loader->libraryMoldLoaded()->connect(
        [&](const rt::Value& mold) { description = mold.as<reel::mold::LibraryMold>(); });
    auto future = loader->loadBytes(bytes, path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Loading advances with the application's frames, so this loop has to keep running them. The
    // steady clock keeps the 30 second limit independent of changes to the system time, and the
    // short sleep keeps the loop from taking a whole core.
    while (!future->isComplete() && std::chrono::steady_clock::now() < deadline) {
        rt::Application::instance().runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    int status = 0;
    // Both are needed: the future carries the library, and the signal carried the description that
    // groups and movies are printed from. A future still incomplete here ran into the deadline and
    // has no result to take a failure text from.
    if (!future->isSuccessful() || !description) {
        std::cout << (future->isComplete() ? reel::display::LibraryLoader::failureText(future->result())
                                           : std::string("load did not complete"))
                  << "\n";
        status = 1;
    } else {
        auto library = future->result().as<reel::display::Library>();
        // Without --scale the framework's content scale picks the group.
        const double effectiveScale = scale > 0 ? scale : gpu2d::core::Gpu2D::currentContentScaleFactor();
        // As the loader converts it: a cast of a huge scale to int would be undefined.
        auto group = description->bestTextureGroupForScaleFactor(rt::num::toInt32(effectiveScale));
        if (group)
            std::cout << "group " << group->m_ScaleFactor << " atlases " << group->m_Atlases.size() << "\n";
        else
            std::cout << "group none\n";
        // Symbols by name: images and movies together.
        std::map<std::string, bool> symbols;
        // The map sorts the names, so the output order doesn't depend on the order the library
        // lists them in. Movies are entered second: a name that is both an image and a movie is
        // printed once, as a movie.
        for (const auto& name : library->imageSymbols())
            symbols[name] = false;
        for (const auto& name : library->movieSymbols())
            symbols[name] = true;
        try {
            for (const auto& [name, isMovie] : symbols) {
                if (isMovie)
                    printMovie(*library, *description, name);
                else
                    printImage(*library, name);
            }
        } catch (const std::exception& error) {
            // A library can load with a symbol that cannot be made.
            std::cout << error.what() << "\n";
            // Lines printed before the failing symbol stand, the symbols after it are skipped, and
            // the library is still disposed below.
            status = 1;
        }
        library->dispose();
    }
    std::cout.flush();
    gpu->dispose();
    return status;
}
