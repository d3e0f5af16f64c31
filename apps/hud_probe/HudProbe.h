#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
class Player;
} // namespace game
namespace gpu2d::core {
class Gpu2D;
} // namespace gpu2d::core
namespace playerload {
class PlayerLoadServices;
} // namespace playerload
namespace rt {
class NativeStage;
} // namespace rt

namespace hudprobe {

// The exit status of a run whose last frame shows a text no player should read.
constexpr int kScreenFaultStatus = 7;

// hud_probe: builds a HUD element tree over an art symbol, headless, on a
// manual clock, and prints the tree, the art-name table or a screenshot.
//   --art <library.zip>   a compiled library loaded after the bundled one
//   --stage WxH           the native stage (default 1024x768); sets the HUD scale
//   --symbol <Name>       a root element over a new instance named <Name> at (0, 0), built as
//                         the class of its art row (a plain element when it has none)
//   --player <json>       binds "player" to a probe model with those values
//   --bind <key>=<json>   binds a value; name objects ({"$pet": index}, {"$monster": id}, {"$tag": id},
//                         {"$talisman": index}, {"$crystal": [...]}, {"$reward": {...}}, HudProbeNames.h)
//                         stand for what JSON cannot hold, a JSON list binds a vector
//   --frames N            frames 1 to N (frame n at 10 000 + 33 (n - 1) ms on the manual
//                         clock): due calls, the script's steps, frame events, the HUD update pass
//   --script <file>       lines "<frame> down|move|up|wheel|pinch|key <x> <y> [delta | sx sy | keyCode]",
//                         injected at the start of their frame
//   --input               starts the input manager; prints "<frame> chain <type> <stage|hud>" per event
//   --clicks              prints "<frame> click <rootName>" per button click, "<frame> sound <id>" per release sound
//   --widget ScrollCollection|ScrollCollectionDragable
//                         makes the symbol's instance that list (vertical, coasting; side drag Left)
//   --items N             N ListItemTestMC at y = 60 i in the list
//   --trace-scroll        prints "frame <n> pos <p> hidden <i,j,...|->" after each frame, and
//                         "<frame> finishScroll" and "<frame> drop <x> <y>"
//   --mode N              the game mode the dialog manager sees (default 15)
//   --screen-check        the client's screen check over the last frame's texts: each fault as
//                         "screen: <what, where>", and the run exits kScreenFaultStatus
//   --screen-allowed <file> texts that look wrong but are right ("text # why" lines)
//   --texts <en.json>     a content texts file ({"messages": {tag: text}}) as the English texts
//                         (default: the bundled content's texts/en.json)
//   script lines "<frame> tap <target>" (a press and release at its centre; the target rule
//                         of HudProbeTree.h), "<frame> open <creator> [<json>]", "<frame> close-active",
//                         "<frame> curtain <label> [key]", "<frame> unlock <key>", "<frame> star <part>"
//                         (showStarAnimation on the root's UpgradeStar), "<frame> events <mode>" (setEvents,
//                         then selectDefault, on the root type list), "<frame> tourny <id|null>" (setTourny
//                         of the content's tournament on the root trial list); confirmations print
//                         "<frame> callback <args>", sounds "<frame> sound <id>", quitting "<frame> exit <code>"
//   --print-dialogs       prints "frame <n> layer <Class[*] | backdrop ...|-> cover <on|off> held <Class ...|->"
//                         when a frame changed it (* active; cover: the main HUD's; held: queued, off the layer),
//                         and "dialog <Class> flags <n>[ args <json>]" per queued dialog, front first, when
//                         a frame changed the queue (args: a stand-in dialog's kept arguments)
//   --trace-curtain       prints "frame <n> curtain <opacity|off>", "<frame> held <label>",
//                         "<frame> FinishHudTransition"
//   --print-trials        after each tourny: "difficulty <d>", then per entry "trial <index> challenge <id>
//                         y <y> locked <0|1> normal "<label>" heroic "<label>"|hidden claimed <0|1>"
//   --tree                prints the element tree (and every queued dialog's)
//   --geometry            with --tree: places, scales, frames, alpha, colour matrices and the named
//                         clips that are no element (HudProbeTree.h)
//   --print-events <type,...>  prints "<frame> event <type> <root name|stage>" when the native
//                         stage or the root element dispatches one of them
//   --screenshot <png>    writes the native stage's composite
//   --art-table           prints the art-name table
//   --player-data <reply.amf>  the main player of a stored "io2LoadMain" reply on the bundled content,
//                         the player the symbol's class reads
//   --set <var>=<value>   after the load: fuel, level, xp, shieldEnd, medals, battleStyle (0 to 2)
//                         or another game variable
//   --clock <seconds>     the server time of the run (with --player-data; with --economy from frame 1);
//                         it is that on frame 1 and flows with the frames' 33 ms, each frame's
//                         TimeManager::update firing the second, five-second and minute timers
//   --economy <scenario.json>  without --bar: the run's player and world are the scenario's home
//                         world (econ_sim run's format, apps/econ_sim/EconSim.h), its steps run
//                         before frame 1 on econ_sim's stopped clock, then the probe's frames;
//                         "$tile" may name its buildings; script line "<frame> tick" (one second of
//                         server time and the buildings' update, then one second timer "timer")
//   --item-level <loot id>=<level>  the run's player's upgrade record of that item (may be repeated)
//   --purchased <id>@<seconds>  a store record of item <id> last bought at that server second
//                         (with --player-data; may be repeated)
//   --chest <json>        {"type", "gameVar", "value"}: the reward of a LoginBonusChestMC, built as its class
//   --show-reward         plays the chest, printing "<frame> chest frame <f> reward visible <0|1> scale <s>"
//   --protrude, --trace-list, script lines "update-list" and "filters": the centre-select pet
//                         lists (HudProbeLists.h)
//   --encounters, --print-journal, script line "journal": the bestiary (HudProbeJournal.h)
//   --party, --side, --trace-party, script lines "party in|out": the battle party slots
//                         (HudProbeParty.h)
//   --ratings, --print-campaign, script lines "mission <battle id>": the campaign screen
//                         (HudProbeCampaign.h)
//   --crystals, --sockets, --print-crystals: the stored player's crystal storage and talisman
//                         sockets (HudProbeTalismans.h)
//   --loading, --progress, --tips, --level-up, --debug-players, --print-loading: the loading
//                         screens, the level-up splash and the developer player tools
//                         (HudProbeLoading.h)
//   --print-player, --print-sounds, --print-card, --print-skills: the run's wallet, pets, statistics,
//                         sounds, pet card and skill choice (HudProbePets.h)
//   --print-urls          prints "<frame> url <address>" for each address opened (HudProbeNews.h)
//   --tournaments <replies.json>  the multiplayer tournaments' replies and stakes, named {"$pool": id}
//                         (HudProbeTournaments.h)
//   --chat, --trace-chat, script line "chat": the chat window under a host (HudProbeChat.h)
//   --trace-art           the root's and the queued dialogs' texts and named clips as they change:
//                         "<frame> text <path> "<text>"", "<frame> clip <path> <frame> "<label|->"
//                         playing|stopped" (HudProbeArt.h)
// Returns the process exit code (0, or 1 with a message on `err`).
int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// "--stage WxH" with both sides in [minSide, maxSide]; a runtime_error naming
// the value otherwise. Shared by every mode of the probe.
void parseStageSize(const std::string& size, int minSide, int maxSide, int& width, int& height);

// The value after the option at `index`, `index` moved onto it; a runtime_error
// "<option> needs a value" at the end of the arguments.
const std::string& probeOptionValue(const std::vector<std::string>& arguments, size_t& index);

// A mode's exit code: what `run` returns, or 1 with "hud_probe: <what>" on `err`
// when it throws.
int runProbeMode(std::ostream& err, const std::function<int()>& run);

// Points "contentDir" at this build's compiled content (art library, stash,
// loose clips) when the configured folder holds no art library.
void useBuiltProbeContent();
// The modes on the native display list: the built content (useBuiltProbeContent),
// then a native stage of width x height as the game's stage and its scale.
std::shared_ptr<rt::NativeStage> startProbeNativeStage(int width, int height);
// The second timer (when none runs), the bundled art library (a runtime_error
// when it does not load) and the HUD's variables.
void startProbeHudManagers();

// One line of a probe script, "<frame> <op> ...": `rest` reads what follows the op, `where`
// ("<path>:<line number>") starts the messages about it.
struct ProbeScriptLine {
    int frame = 0;
    std::string op;
    std::istream& rest;
    const std::string& text;
    std::string where;
};
// Calls `read` on each line of the script at `path` that starts with a frame number (blank
// lines and "#" comments are skipped); a runtime_error when the file cannot be read.
void forEachProbeScriptLine(const std::string& path, const std::function<void(ProbeScriptLine&)>& read);
// The numbers after the op: exactly `wanted` of them, on a frame of 1 or more, or a runtime_error.
std::vector<double> probeStepNumbers(ProbeScriptLine& line, size_t wanted);
// "<where>: unknown step <op>".
std::runtime_error unknownProbeStep(const ProbeScriptLine& line);

// A script step's words after its op: for "open", the creator and the rest of
// the line (its JSON) as one word; otherwise each word.
std::vector<std::string> probeStepWords(std::istream& words, const std::string& op);

// The options of a probe run over a home world (--economy, --main-hud) or a
// map (--map): --frames N (0 to 100000), --screenshot <png>, --script <file>,
// --stage WxH (sides from minStageSide to 4096). takeRunOption reads
// `argument` (and its value through `value`) into `options` and answers false
// for any other argument.
struct ProbeRunOptions {
    int frames = 0;
    std::string screenshot;
    std::string script;
    int stageWidth = 1024;
    int stageHeight = 768;
};
bool takeRunOption(const std::string& argument, const std::function<const std::string&()>& value,
                   ProbeRunOptions& options, int minStageSide = 64);

// --map campaign: the campaign map of the bundled content on a headless GPU
// stage (SDL's offscreen driver), frame n at 10 000 + 33 (n - 1) ms.
//   --stage WxH, --frames N, --screenshot <png> (the GPU frame)
//   --player-data <reply.amf>  the main player of a stored "io2LoadMain" reply (default: a new one)
//   --return <planet id>       the map opens returning to that planet; --boss: after a first boss win
//   --print-map                prints once per panel, in map order, "panel <id> x <x> y <y> rect <x> <y>
//                              <w> <h> progress "<text>" lock <0|1> new <0|1> art <0|1>" (stage
//                              coordinates at scroll 0), then "bounds final <f> initial <i> click
//                              <x> <y> <w> <h> infoHeight <h> scroll <position after the layout>"
//   --script <file>            lines "<frame> down|move|up <x> <y>", "<frame> nobattle" (dispatches
//                              "NoBattleSelected"), "<frame> reload <planet id>", "<frame> close-active"
//                              (the active dialog over the map: the game's campaign screen is pushed
//                              as in the client, and a new player's party dialog opens on it)
// Prints "<frame> scroll <pos> delta <d> bg <y> flick <0|1>" per frame that moved,
// "<frame> tap <planet id|none>", "<frame> selected <planet id>", "<frame> enabled <0|1>".
int runMap(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// What the map modes share: the built content (useBuiltProbeContent), downloads
// cached in `storageDir` and answered by a fake CDN under kProbeCdnUrl from the
// built delivery folder (paths that leave the folder, and missing files, 404),
// the engine's services, the bundled art library, then the bundled content
// compiled in-process with the catalogues started on it.
inline constexpr const char* kProbeCdnUrl = "http://cdn.probe/";
void startProbeMapContent(const std::string& storageDir);
// Only the downloads of startProbeMapContent: cached in `storageDir`, answered from the
// built delivery folder (the caller ends them with rt::setHttpTransport(nullptr)).
void serveProbeCdnDownloads(const std::string& storageDir);
// The bundled content compiled in-process and read as the game's start-up reads it: the data
// table, the texts and every definition step.
void loadProbeContent();
// The map modes' main player (on the loaded content): a new one of id Globals::playerID
// for an empty `replyFile`, else the one a stored "io2LoadMain" reply holds.
std::shared_ptr<game::Player> loadProbeMapPlayer(const std::string& replyFile,
                                                 const std::shared_ptr<playerload::PlayerLoadServices>& services);
// The native layers "hud" and "dialogs" on `stage`, the dialog manager and the HUD's variables.
void startProbeMapHud(rt::NativeStage& stage);
// A script step "down", "move" or "up" at (x, y), as the mouse.
void injectProbeMouse(rt::NativeStage& stage, const std::string& op, double x, double y);
// The GPU frame as a PNG at `path` (drawn first when the run had no frames); a
// runtime_error when it cannot be written.
void writeProbeMapScreenshot(gpu2d::core::Gpu2D& gpu, const std::string& path, int frames);

// --map challenge --state <state.json>: the alliance challenge's map view over a stored state (the
// planets' defenders and times, the alliance records), the map generated from the bundled tags.
//   --player <id>, --alliance <id> (the viewer), --return <planet id>, --mode 0|1|2, --clock <server s>
//                              (the server time of frame 1, flowing with the frames, whose
//                              TimeManager::update fires the timers)
//   --stage WxH, --frames N, --screenshot <png>, --script lines "<frame> down|move|up <x> <y>",
//   "<frame> update", "<frame> timer"
//   --print-grid               also prints every "cell <i> col <c> row <k> x <x> y <y> r <draw|->
//                              eligible <0|1> planet <id|none>" (map coordinates)
// Prints "grid columns <n> planets <N> marker <M> pitch <W> <H> bottom <B> build-frames <n>", per
// planet tile "tile <id> rect <x> <y> <w> <h> owner <alliance> color <0xRRGGBB|none> banner <0|1>
// stars <n> rarity "<name>" shield "<text>"|none" (stage coordinates at the layout), "counts mine
// <n> enemy <n>", then "<frame> tap <id|none>", "<frame> view <id>", "<frame> sound <name|id>".
//   --hud                      the challenge screen over the map as the alliance service opens it: the
//                              state fed in as its replies (the viewer --player a member of --alliance,
//                              the state's "startTimeSec" and "endTimeSec" the event's), the screen,
//                              then the map of that challenge, the screen's counts; "update" also
//                              recounts the screen
//   --trace-challenge          (with --hud) "<frame> second remaining <t> text "<text>"" at each second
//                              tick, "<frame> fuel <f> period <p> text "<text>"|hidden" at each
//                              five-second tick, "<frame> counts mine <n> enemy <n>" after each recount
//   --tree, --geometry         (with --hud) the screen's element tree after the last frame; with
//                              --hud --screenshot writes the window's picture (the screen over the map)
int runChallengeMap(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// --economy <scenario.json> --bar <luid | building name>: the selected tile's
// action bar (a TargetTileHud under a plain root at the stage size) over the
// home world that econ_sim's scenario code sets up on the bundled content
// (econ_sim run's format, apps/econ_sim/EconSim.h).
//   --print-bar    after each build: "bar <luid> label "<text>" width <w> height <h>",
//                  then per button in order "button <symbol> x <x> width <w> vars <names|->"
//                  (the bar's own coordinates: x is the button's place in the row)
//   --trace-bar    per frame "frame <n> label <alpha>", then per button "<symbol> <x> <y> <alpha>"
//   --frames N, --screenshot <png>, --stage WxH
//   --script <file> lines "<frame> deselect" (the soft removal), "<frame> deselect-hard",
//                  "<frame> tick" (one second of server time and the second timer)
// "<frame> FinishedTileSlideOut" is printed when the bar dispatches it.
int runBar(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// --onboarding <direction> --text <key>: the tutorials' arrow and speech box
// (TutorialArrow, TutorialArrowText) at the stage centre, the box showing the
// key's English text, both turned or placed for the direction.
//   --art <library.zip> (more art after the bundled library), --texts <en.json>
//   (default: the bundled content's), --stage WxH, --screenshot <png>
// Prints "arrow <direction> rotation <r> exclamation <e>" and "box <direction> x <x> y <y>
// w <w> h <h> tail <name|none>" (the window art's place within the box object, at its own scale).
int runOnboarding(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Shared with the other modes: a content texts file as the English texts, a
// further art library (false, with a message on `err`, when unreadable).
void loadProbeTextsFile(const std::string& path);
bool loadProbeArt(const std::string& path, std::ostream& err);
// --main-hud: the session's main HUD (HudCreationManager::mainHud) in the native layer "hud" at
// the stage size, with the dialog layer, over the home world of --economy <scenario.json> or the
// main player of --player-data <reply.amf>. Frame n runs at 10 000 + 33 n ms on the probe's clock.
//   --stage WxH, --frames N, --screenshot <png>
//   --script <file> lines "<frame> select <luid>", "toggle <luid>", "clear", "clear-hard", "move",
//                  "open <creator> [<json>]", "close-active", "click <symbol>" (a tap at the action
//                  bar's button of that art symbol, else the HUD's; one a player could not press
//                  prints "<frame> click: <symbol> is hidden|disabled|covered"), "answer <n>" (the active stand-in
//                  confirmation; a built one's decline for 0, its accept for any other n), run at the start of their frame; a scenario's building may be
//                  named instead of its luid
//   --print-hud    once "child <name> <x> <y>" per child of the art as the anchors placed it,
//                  then, for frame 0 and each frame that changed it, "<frame> hud tile
//                  <luid|none> bar <luid|none|sliding> backdrop <on|off> chat <open|closed>"
int runMainHud(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

// Opens a dialog by its creator's name as the script's "open" does; JSON empty for none.
void openProbeDialogNamed(const std::string& creator, const std::string& json, const int& frame,
                          std::ostream& out);

} // namespace hudprobe
