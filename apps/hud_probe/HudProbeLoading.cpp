/*
 * Sets up the global services, art and overlay that a loading screen, a level-up splash and a
 * debug player list need, then reports what they do frame by frame. The options are parsed into
 * one State, which the later calls read. The calls go in order: takeOptions, start, then
 * beforeFrame and afterFrame around each frame, then finish. Since start changes process-wide
 * statics, finish has to run afterwards to reset them and to put back the globals that a selection
 * may change.
 */
#include "hud_probe/HudProbeLoading.h"

#include "art/ArtLibrary.h"
#include "art/SymbolInstance.h"
#include "engine/app/Globals.h"
#include "formats/json/JSON.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudElement.h"
#include "game/hud/buttons/NumPad.h"
#include "game/hud/common/DebugPlayerTools.h"
#include "game/hud/main/LoadingScreen.h"
#include "managers/platform/PlatformManager.h"
#include "managers/platform/PlayerSelectScreen.h"
#include "managers/session/InitManager.h"
#include "managers/session/SessionServices.h"
#include "managers/session/TimeManager.h"
#include "managers/ui/TipsManager.h"
#include "managers/ui/vo/GameplayTipVO.h"
#include "rt/app/Config.h"
#include "rt/display/Bitmap.h"
#include "rt/display/Sprite.h"
#include "rt/events/Event.h"
#include "rt/lang/Array.h"
#include "rt/lang/Num.h"
#include "rt/platform/NativeStage.h"

#include <optional>
#include <ostream>
#include <stdexcept>

namespace hudprobe {

namespace {

// Bounds the step total because start registers one function per step: 3/10000 is accepted,
// 3/10001 is refused. The level part of --progress has its own, larger cap.
constexpr int kLoadingProbeMaxSteps = 10000;

// "<a>/<b>" with 0 <= a <= b <= the cap.
std::pair<int, int> loadingProbeFraction(const std::string& text, int cap, const std::string& option) {
    // The split is at the first slash, so "3/8" gives "3" and "8".
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        throw std::runtime_error(option + " wants <done>/<total>, not " + text);
    const double done = rt::num::toNumber(text.substr(0, slash));
    const double total = rt::num::toNumber(text.substr(slash + 1));
    // The range test is negated as a whole so that NaN, which fails every comparison, is refused
    // too. It also comes before the casts, which therefore only see numbers that fit an int.
    // "2.5/8" passes the range and is refused because 2.5 differs from its cast, 2.
    if (!(done >= 0 && total >= done && total <= cap) || done != static_cast<int>(done) ||
        total != static_cast<int>(total))
        throw std::runtime_error(option +
                                 " wants whole numbers 0 <= done <= total <= " + std::to_string(cap));
    return {static_cast<int>(done), static_cast<int>(total)};
}

// Puts a backslash before quotes and backslashes only, so a"b prints as "a\"b"; other characters
// go out as they are.
std::string loadingProbeQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Copies just the fields that are present, so an identity such as {"m_PlayerId": 7} keeps the
// defaults of UuidPlayerIdPair for all the others.
managers::vo::UuidPlayerIdPair loadingProbePair(const rt::Value& fields) {
    managers::vo::UuidPlayerIdPair pair;
    // A JSON null counts as absent, so it is not converted to text or a number and the default
    // stays.
    auto has = [&](const char* name) {
        return !fields.get(name).isUndefined() && !fields.get(name).isNull();
    };
    if (has("m_Uuid"))
        pair.m_Uuid = fields.get("m_Uuid").toString();
    if (has("m_Environment"))
        pair.m_Environment = fields.get("m_Environment").toUint32();
    if (has("m_PlayerId"))
        pair.m_PlayerId = fields.get("m_PlayerId").toNumber();
    if (has("m_PlayerName"))
        pair.m_PlayerName = fields.get("m_PlayerName").toString();
    if (has("m_Debug"))
        pair.m_Debug = fields.get("m_Debug").toBoolean();
    if (has("m_TraceEnabled"))
        pair.m_TraceEnabled = fields.get("m_TraceEnabled").toBoolean();
    if (has("m_IsSpoofing"))
        pair.m_IsSpoofing = fields.get("m_IsSpoofing").toBoolean();
    if (has("m_PlatformIdHashCrc"))
        pair.m_PlatformIdHashCrc = fields.get("m_PlatformIdHashCrc").toUint32();
    if (has("m_PlatformIdHashMd5"))
        pair.m_PlatformIdHashMd5 = fields.get("m_PlatformIdHashMd5").toString();
    if (has("m_ABTestId"))
        pair.m_ABTestId = fields.get("m_ABTestId").toInt32();
    if (has("m_ABTestGroupId"))
        pair.m_ABTestGroupId = fields.get("m_ABTestGroupId").toInt32();
    return pair;
}

} // namespace

// Lives on the heap behind m_State, so its address stays the same for the life of the probe. The
// selection observer set in start depends on that, as it captures a reference to it.
struct LoadingProbe::State {
    // Empty when no loading screen is wanted; takeOptions lets only "plain" and "first" through.
    std::optional<std::string> loading;
    // First is the steps done, second the total; the level below has the same order, level then
    // cap.
    std::optional<std::pair<int, int>> steps;
    std::optional<std::pair<int, int>> level;
    // Reaches the loading screen only inside the progress built from a level, so it counts only
    // when a level is given as well.
    bool initial = false;
    // -1 leaves the tips service alone in start, while 0 starts it with an empty list.
    int tips = -1;
    int levelUpFrame = 0;
    std::optional<std::string> debugPlayers;
    bool print = false;

    // Globals::nativeOverlay gets the raw pointer of this sprite, so the reference is kept until
    // finish has cleared that pointer.
    std::shared_ptr<rt::Sprite> overlay;
    // Parent element of the list and the pad. Its own sprite is not put on the stage; the art of
    // the two children is added there directly.
    std::shared_ptr<game::hud::HudElement> holder;
    std::shared_ptr<game::hud::DebugPlayerVerticalContainer> list;
    std::shared_ptr<game::hud::NumPad> pad;
    // The digits last printed. It starts empty, so a pad that opens empty prints nothing until its
    // digits change.
    std::string padDigits;
    // Selections since the last frame's print, as JSON lists of their arguments.
    std::vector<std::string> selections;
    // What a selection changes in the globals, put back at the end.
    double playerId = 0;
    std::string playerName;
    bool isSpoofing = false;
    uint32_t hashCrc = 0;
    std::string hashMd5;
    int32_t abTestId = 0;
    int32_t abTestGroupId = 0;
    // A debug player's selection turns the session's statistics off for what runs after.
    bool debugRuntime = false;
    bool traceEnabled = false;
    bool printedLayout = false;
    // The splash state last printed; starting at false means no "off" line comes before the first
    // "on".
    bool levelUpShown = false;
    // Set only when start itself switched debugBuild on, so that finish leaves a setting that was
    // already on.
    bool debugBuildSet = false;
};

LoadingProbe::LoadingProbe() : m_State(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State to delete it.
LoadingProbe::~LoadingProbe() = default;

// Arguments that are not this probe's go back in their original order for the caller to parse.
// Repeating an option overwrites the earlier value.
std::vector<std::string> LoadingProbe::takeOptions(const std::vector<std::string>& arguments) {
    std::vector<std::string> rest;
    State& s = *m_State;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Moves the loop's own index, so the value is not read again as an option. Whatever
        // follows is taken as the value: "--loading --tips" reads "--tips" as the screen kind and
        // refuses it.
        auto value = [&]() -> const std::string& {
            if (index + 1 >= arguments.size())
                throw std::runtime_error(argument + " needs a value");
            return arguments[++index];
        };
        if (argument == "--loading") {
            s.loading = value();
            if (*s.loading != "plain" && *s.loading != "first")
                throw std::runtime_error("--loading wants plain or first, not " + *s.loading);
        } else if (argument == "--progress") {
            std::string text = value();
            std::vector<std::string> parts;
            // Splits at the commas and keeps empty pieces: "2/5,3/10,initial" gives three parts,
            // while "2/5," gives "2/5" and an empty one, which is then refused for having no
            // slash.
            for (std::size_t start = 0;;) {
                const auto comma = text.find(',', start);
                parts.push_back(
                    text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            if (parts.size() > 3)
                throw std::runtime_error("--progress wants <done>/<steps>[,<level>/<cap>][,initial]");
            s.steps = loadingProbeFraction(parts[0], kLoadingProbeMaxSteps, "--progress");
            // The optional parts are told apart by content and not by position, so
            // "2/5,initial,3/10" means the same as "2/5,3/10,initial".
            for (std::size_t part = 1; part < parts.size(); ++part) {
                if (parts[part] == "initial")
                    s.initial = true;
                else
                    s.level = loadingProbeFraction(parts[part], 1000000, "--progress");
            }
        } else if (argument == "--tips") {
            const double count = rt::num::toNumber(value());
            if (!(count >= 0 && count <= 1000) || count != static_cast<int>(count))
                throw std::runtime_error("--tips wants 0 to 1000");
            s.tips = static_cast<int>(count);
        } else if (argument == "--level-up") {
            const double frame = rt::num::toNumber(value());
            if (!(frame >= 1 && frame <= 100000) || frame != static_cast<int>(frame))
                throw std::runtime_error("--level-up wants a frame 1 to 100000");
            s.levelUpFrame = static_cast<int>(frame);
        } else if (argument == "--debug-players") {
            s.debugPlayers = value();
        } else if (argument == "--print-loading") {
            s.print = true;
        } else {
            rest.push_back(argument);
        }
    }
    return rest;
}

// --progress, --tips and --print-loading do not count here: they only prepare or print what the
// other options show.
bool LoadingProbe::active() const {
    const State& s = *m_State;
    return s.loading || s.levelUpFrame > 0 || s.debugPlayers;
}

// The steps, the level and the tips are seeded before the loading screen is asked for, so it finds
// them in place from the start.
void LoadingProbe::start(rt::NativeStage& stage, std::ostream& out) {
    State& s = *m_State;
    game::hud::main::LoadingScreen::reset();
    managers::TimeManager::reset();
    managers::TimeManager::init();
    if (s.steps) {
        managers::InitManager::reset();
        // With 2/5, probeStep0 and probeStep1 report complete and the other three never do, which
        // holds the start-up at two of five for the whole run.
        for (int index = 0; index < s.steps->second; ++index) {
            const bool complete = index < s.steps->first;
            managers::InitManager::registerFunction(
                "probeStep" + std::to_string(index), [] {}, [complete] { return complete; });
        }
        managers::InitManager::start([] {});
        rt::Event tick(rt::Event::kTimer);
        // Updates the manager once by hand instead of waiting for a timer to fire.
        managers::InitManager::update(tick);
    }
    if (s.level) {
        const game::hud::main::LoadingScreen::GameProgress progress{s.initial, double(s.level->first),
                                                                    double(s.level->second)};
        // The source holds a copy of the progress, so it stays valid after start returns.
        game::hud::main::LoadingScreen::setGameProgressSource([progress] { return progress; });
    }
    if (s.tips >= 0) {
        managers::TipsManager::reset();
        managers::TipsManager::init();
        std::vector<managers::TipsManager::TipPtr> tips;
        for (int index = 0; index < s.tips; ++index) {
            auto tip = std::make_shared<managers::vo::GameplayTipVO>();
            // Ids count from 1 and texts from 0: --tips 2 makes id 1 with "tip 0" and id 2 with
            // "tip 1".
            tip->id = index + 1;
            tip->m_Category = managers::TipsManager::kCategoryFirstTime;
            tip->tipText = "tip " + std::to_string(index);
            tips.push_back(tip);
        }
        managers::TipsManager::setTips(std::move(tips));
    }
    s.overlay = rt::Sprite::create();
    stage.addChild(s.overlay);
    // Published before the loading screen is requested, so that code looking up the overlay while
    // the screen is made finds it.
    game::Globals::nativeOverlay = s.overlay.get();
    if (s.loading)
        game::hud::HudCreationManager::showLoadingScreen(*s.loading == "first");
    if (s.debugPlayers) {
        if (!rt::Config::instance().getBool("debugBuild")) {
            rt::Config::instance().set("debugBuild", "true");
            s.debugBuildSet = true;
        }
        const rt::Value list = formats::json::JSON::decode(*s.debugPlayers);
        // The cast gives null for an object that is no array, so both a plain value and a JSON
        // object end in the same error.
        auto array = list.isObject() ? std::dynamic_pointer_cast<rt::Array>(list.asObject()) : nullptr;
        if (!array)
            throw std::runtime_error("--debug-players wants a JSON list");
        // The identities are replaced as a whole, and before the list is created, so they are
        // complete whenever it reads them.
        managers::PlatformManager::s_Uuids.clear();
        for (uint32_t index = 0; index < array->length(); ++index)
            managers::PlatformManager::s_Uuids.push_back(loadingProbePair(array->at(index)));
        // The list art: a container with its scrolled content.
        auto art = rt::Sprite::create();
        auto content = art::ArtLibrary::create("MaskParentObjectMC");
        if (!content)
            throw std::runtime_error("no symbol MaskParentObjectMC");
        art->addChild(content);
        // The list's press area: the left half of the stage.
        auto area = art::ArtLibrary::create("ScrollCollectionTargetAreaMC");
        if (!area)
            throw std::runtime_error("no symbol ScrollCollectionTargetAreaMC");
        area->setWidth(stage.stageWidth() / 2.0);
        area->setHeight(stage.stageHeight());
        art->addChild(area);
        s.holder = game::hud::HudElement::create<game::hud::HudElement>(rt::Sprite::create(), nullptr);
        s.list = game::hud::HudElement::create<game::hud::DebugPlayerVerticalContainer>(art, s.holder.get());
        // Added after the list is made: the list takes its press area when it reaches the stage.
        stage.addChild(art);
        s.holder->addChildElement(s.list);
        s.list->initVariables();
        s.list->enable();
        if (s.print) {
            for (const auto& row : s.list->scrollObjects())
                out << "row " << row->name() << " y " << rt::num::toString(row->y()) << '\n';
        }
        // The ten-key pad at the stage's right edge, shown, so its keys and buttons can be tried.
        auto padArt = art::ArtLibrary::create("NumPadMC");
        if (!padArt)
            throw std::runtime_error("no symbol NumPadMC");
        stage.addChild(padArt);
        s.pad = game::hud::HudElement::create<game::hud::NumPad>(padArt, s.holder.get());
        s.holder->addChildElement(s.pad);
        s.pad->initVariables();
        s.pad->toggleVisibility();
        // Placed only once the pad is set up and shown, as the position depends on its width: a
        // stage 1024 wide and a pad 200 wide give x 824.
        padArt->setX(stage.stageWidth() - padArt->width());
        // These values are saved before the observer is set and before any frame runs, so no
        // selection has changed them yet.
        s.playerId = game::Globals::playerID;
        s.playerName = game::Globals::playerName;
        s.isSpoofing = game::Globals::isSpoofing();
        s.hashCrc = game::Globals::s_GameCenterPlayerIdHashCrc;
        s.hashMd5 = game::Globals::s_GameCenterPlayerIdHashMd5;
        s.abTestId = game::Globals::m_AbTestId;
        s.abTestGroupId = game::Globals::m_AbTestGroupId;
        s.debugRuntime = managers::SessionServices::get().isDebugRuntime();
        s.traceEnabled = managers::SessionServices::get().getTraceEnable();
        managers::PlayerSelectScreen::setSelectObserver([&s](const rt::ArrayPtr& arguments) {
            // Encoded at the moment of the call, so a later change to the argument list does not
            // alter what is printed.
            s.selections.push_back(formats::json::JSON::encode(rt::Value(arguments)));
        });
    }
}

// Without --level-up the stored frame is 0, which no frame counted from 1 matches.
void LoadingProbe::beforeFrame(int frame) {
    State& s = *m_State;
    if (s.levelUpFrame == frame)
        game::hud::HudCreationManager::showPlayerLevelUpSplash();
}

// The loading line comes on every frame while a screen exists; the pad and splash lines come only
// on a change, and each selection is printed once.
void LoadingProbe::afterFrame(int frame, std::ostream& out) {
    State& s = *m_State;
    if (!s.print)
        return;
    if (const auto& screen = game::hud::HudCreationManager::loadingScreen()) {
        if (!s.printedLayout) {
            // Set before the lookups, so the layout is tried on the first frame with a screen and
            // not again, even if the splash or the bar was missing then.
            s.printedLayout = true;
            if (const auto& splash = game::hud::main::LoadingScreen::splash())
                out << "splash " << game::hud::main::LoadingScreen::splashName() << " x "
                    << rt::num::toString(splash->x()) << " y " << rt::num::toString(splash->y()) << " w "
                    << rt::num::toString(splash->width()) << " h " << rt::num::toString(splash->height())
                    << '\n';
            if (auto* art = screen->getDisplayAsContainer()) {
                if (auto bar = art->getChildByName("gameLoad"))
                    out << "gameLoad " << rt::num::toString(bar->x()) << ' ' << rt::num::toString(bar->y())
                        << ' ' << rt::num::toString(bar->width()) << ' ' << rt::num::toString(bar->height())
                        << '\n';
            }
        }
        out << frame << " loading progress " << rt::num::toString(screen->getProgress()) << " tip "
            << loadingProbeQuoted(screen->tip()) << " done " << (screen->isDone() ? 1 : 0) << '\n';
    }
    if (s.pad && s.pad->digits() != s.padDigits) {
        s.padDigits = s.pad->digits();
        out << frame << " numpad " << loadingProbeQuoted(s.padDigits) << '\n';
    }
    for (const std::string& selection : s.selections)
        out << frame << " select " << selection << '\n';
    s.selections.clear();
    const auto& splash = game::hud::HudCreationManager::levelUpDisplay();
    // A splash that exists but has been taken off its parent counts as off.
    const bool shown = splash && splash->parent();
    if (shown != s.levelUpShown) {
        out << frame << " levelup " << (shown ? "on" : "off") << '\n';
        s.levelUpShown = shown;
    }
}

// Elements are cleaned up first, while the overlay and the managers still exist; the managers are
// reset after them.
void LoadingProbe::finish() {
    State& s = *m_State;
    // The pad is made only with --debug-players, the case in which start saved the globals.
    // Without it the saved fields hold just their initial zeros and must not be written back.
    if (s.pad) {
        // Removed first, because the observer refers to the State.
        managers::PlayerSelectScreen::setSelectObserver(nullptr);
        game::Globals::playerID = s.playerId;
        game::Globals::playerName = s.playerName;
        game::Globals::setSpoofing(s.isSpoofing);
        game::Globals::s_GameCenterPlayerIdHashCrc = s.hashCrc;
        game::Globals::s_GameCenterPlayerIdHashMd5 = s.hashMd5;
        game::Globals::m_AbTestId = s.abTestId;
        game::Globals::m_AbTestGroupId = s.abTestGroupId;
        managers::SessionServices& session = managers::SessionServices::get();
        // The session has separate calls for on and off, so the saved flag picks one of them.
        if (s.debugRuntime)
            session.setDebugRuntime();
        else
            session.clearDebugRuntime();
        session.setTraceEnable(s.traceEnabled);
        s.pad->cleanup();
    }
    s.pad.reset();
    // The children, pad and list, are cleaned up before the holder that is their parent.
    if (s.list)
        s.list->cleanup();
    if (s.holder)
        s.holder->cleanup();
    s.list.reset();
    s.holder.reset();
    game::hud::HudCreationManager::resetScreens();
    game::hud::main::LoadingScreen::reset();
    // Cleared before the sprite is released, so that Globals does not keep a pointer to a
    // destroyed overlay.
    game::Globals::nativeOverlay = nullptr;
    s.overlay.reset();
    managers::PlatformManager::s_Uuids.clear();
    managers::TipsManager::reset();
    managers::InitManager::reset();
    managers::TimeManager::reset();
    if (s.debugBuildSet)
        rt::Config::instance().unset("debugBuild");
}

} // namespace hudprobe
