#include "hud_probe/HudProbe.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "formats/json/JSON.h"
#include "game/Globals.h"
#include "game/hud/HudArtTable.h"
#include "game/hud/HudElement.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/HudText.h"
#include "gpu2d/events/EventDispatcher.h"
#include "rt/app/Clock.h"
#include "rt/display/DisplayObject.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/platform/NativeStage.h"

#include <atomic>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>

namespace hudprobe {

namespace {

// The player the probe binds: its values are dynamic members read by name,
// and it dispatches the player's events like the real one.
class ProbePlayer : public gpu2d::events::EventDispatcher {
    RT_DECLARE_CLASS(ProbePlayer)
public:
    ProbePlayer() = default;
};

// Time moves only by the probe's frames.
class ProbeClock final : public rt::Clock {
public:
    double milliseconds() const override { return m_Now; }
    double wallTime() const override { return m_Now; }
    void sleepUntil(double timeMs) override { m_Now = timeMs > m_Now ? timeMs : m_Now; }
    void advance(double milliseconds) { m_Now += milliseconds; }

private:
    double m_Now = 0;
};

struct ProbeOptions {
    std::vector<std::string> libraries;
    int stageWidth = 1024;
    int stageHeight = 768;
    std::string symbol;
    std::optional<std::string> player;
    std::vector<std::pair<std::string, std::string>> bindings;
    int frames = 0;
    bool tree = false;
    std::string screenshot;
    bool artTable = false;
};

ProbeOptions parseProbeOptions(const std::vector<std::string>& arguments) {
    ProbeOptions options;
    auto value = [&](std::size_t& index) -> const std::string& {
        if (index + 1 >= arguments.size())
            throw std::runtime_error(arguments[index] + " needs a value");
        return arguments[++index];
    };
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--art") {
            options.libraries.push_back(value(index));
        } else if (argument == "--stage") {
            const std::string& size = value(index);
            const auto cross = size.find('x');
            if (cross == std::string::npos)
                throw std::runtime_error("--stage wants WxH, not " + size);
            options.stageWidth = std::stoi(size.substr(0, cross));
            options.stageHeight = std::stoi(size.substr(cross + 1));
            if (options.stageWidth < 1 || options.stageHeight < 1 || options.stageWidth > 8192 ||
                options.stageHeight > 8192)
                throw std::runtime_error("--stage wants sides from 1 to 8192, not " + size);
        } else if (argument == "--symbol") {
            options.symbol = value(index);
        } else if (argument == "--player") {
            options.player = value(index);
        } else if (argument == "--bind") {
            const std::string& binding = value(index);
            const auto equals = binding.find('=');
            if (equals == std::string::npos || equals == 0)
                throw std::runtime_error("--bind wants <key>=<json>, not " + binding);
            options.bindings.emplace_back(binding.substr(0, equals), binding.substr(equals + 1));
        } else if (argument == "--frames") {
            options.frames = std::stoi(value(index));
            if (options.frames < 0 || options.frames > 100000)
                throw std::runtime_error("--frames wants 0 to 100000");
        } else if (argument == "--tree") {
            options.tree = true;
        } else if (argument == "--screenshot") {
            options.screenshot = value(index);
        } else if (argument == "--art-table") {
            options.artTable = true;
        } else {
            throw std::runtime_error("unknown argument " + argument);
        }
    }
    return options;
}

void printProbeTree(const game::hud::HudElement& element, int depth, std::ostream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << element.elementClassName() << ' '
        << element.getRootName();
    if (const auto* text = dynamic_cast<const game::hud::HudText*>(&element))
        out << " = \"" << text->getText() << '"';
    if (!element.getDisplay()->visible())
        out << " hidden";
    out << '\n';
    for (const auto& child : element.children())
        printProbeTree(*child, depth + 1, out);
}

bool loadProbeLibrary(const std::string& path, std::ostream& err) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << "hud_probe: cannot read " << path << '\n';
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!art::ArtLibrary::load(bytes, path)) {
        err << "hud_probe: " << path << " is no art library\n";
        return false;
    }
    return true;
}

} // namespace

RT_DEFINE_CLASS(ProbePlayer, "com.vexmoor.hudprobe", rt::Object,
                [](rt::ClassBuilder<ProbePlayer>& c) { c.dynamic(); })

int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    ProbeOptions options;
    try {
        options = parseProbeOptions(arguments);
    } catch (const std::exception& error) {
        err << "hud_probe: " << error.what() << '\n';
        return 1;
    }
    if (options.artTable) {
        for (const auto& row : game::hud::HudArtTable::rows())
            out << row.key << ' ' << (row.className.empty() ? std::string_view("-") : row.className) << ' '
                << game::hud::HudArtTable::formName(row.form) << '\n';
    }
    if (options.symbol.empty())
        return 0;

    auto clock = std::make_shared<ProbeClock>();
    auto previousClock = rt::setClock(clock);
    auto stage = rt::NativeStage::create(options.stageWidth, options.stageHeight);
    game::Globals::nativeStage = stage.get();
    game::Globals::setGlobalStageScale(options.stageWidth, options.stageHeight);
    int status = 0;
    try {
        art::ArtLibrary::loadBundled();
        for (const auto& library : options.libraries) {
            if (!loadProbeLibrary(library, err))
                throw std::runtime_error("no library");
        }
        game::hud::HudVariableManager::init();
        if (options.player) {
            auto player = std::make_shared<ProbePlayer>();
            const rt::Value values = formats::json::JSON::decode(*options.player);
            if (const rt::Object* object = values.asObject().get()) {
                for (const auto& [name, value] : object->dynamicMembers())
                    player->set(name, value);
            }
            game::hud::HudVariableManager::addToHash(game::hud::HudVariableManager::kValuePlayer,
                                                     rt::Value(player));
        }
        for (const auto& [key, json] : options.bindings)
            game::hud::HudVariableManager::addToHash(key, formats::json::JSON::decode(json));

        auto instance = art::ArtLibrary::create(options.symbol);
        if (!instance)
            throw std::runtime_error("no symbol " + options.symbol);
        instance->setName(options.symbol);
        stage->addChild(instance);
        auto root = game::hud::HudElement::create<game::hud::HudElement>(instance, nullptr);
        game::hud::HudManager::update();
        for (int frame = 0; frame < options.frames; ++frame) {
            clock->advance(33);
            stage->runFrameEvents();
            game::hud::HudManager::update();
        }
        if (options.tree)
            printProbeTree(*root, 0, out);
        if (!options.screenshot.empty() && !stage->writeCompositePng(options.screenshot))
            throw std::runtime_error("cannot write " + options.screenshot);
        root->cleanup();
    } catch (const std::exception& error) {
        err << "hud_probe: " << error.what() << '\n';
        status = 1;
    }
    game::hud::HudManager::reset();
    game::hud::HudVariableManager::reset();
    game::Globals::nativeStage = nullptr;
    rt::setClock(previousClock);
    return status;
}

} // namespace hudprobe
