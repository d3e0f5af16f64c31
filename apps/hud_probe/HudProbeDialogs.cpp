/*
 * Reads a JSON table of dialogs and takes a picture of each one by driving hudprobe::run
 * in-process, once per entry. The table is parsed and checked in full before the first run, so a
 * malformed entry stops the batch before a picture is taken. For each entry a one-line script is
 * written, turned into an option list and run. The captured output is then searched for screen
 * faults and for the dialog left on the last frame. Runs share process-wide state, the art library
 * and the contentDir setting, which is why both are reset or restored here.
 */
#include "hud_probe/HudProbeDialogs.h"

#include "art/ArtLibrary.h"
#include "formats/json/JSON.h"
#include "hud_probe/HudProbe.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace hudprobe {

namespace {

// Frames enough for a dialog to slide in and its lists to settle.
constexpr int kDialogFrames = 40;
// A table is a short hand-written list.
constexpr size_t kMaxTableBytes = 1 << 20;
// The error text below spells this limit out as 1000, so change both together.
constexpr size_t kMaxEntries = 1000;

// Leaves index on the value, so the caller's own ++index steps past the pair: with {"--out",
// "pics", "--only"} and index 0 it returns "pics", sets index to 1, and the loop goes on at 2. The
// value is taken as it stands, even if it looks like another option.
std::string optionValue(const std::vector<std::string>& arguments, size_t& index) {
    if (index + 1 >= arguments.size())
        throw std::runtime_error(arguments[index] + " wants a value");
    return arguments[++index];
}

} // namespace

std::vector<ProbeDialogEntry> readProbeDialogTable(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("no dialogs table " + path);
    std::string text;
    // One byte more than allowed is asked for, so an oversized file shows itself by filling the
    // buffer. A shorter file ends the read early and gcount() gives its real length.
    text.resize(kMaxTableBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMaxTableBytes)
        throw std::runtime_error(path + ": a dialogs table is at most 1 MB");
    const rt::Value table = formats::json::JSON::decode(text);
    const auto list = table.get("dialogs").as<rt::Array>();
    if (!list)
        throw std::runtime_error(path + ": no \"dialogs\" list");
    if (static_cast<size_t>(list->length()) > kMaxEntries)
        throw std::runtime_error(path + ": more than 1000 dialogs");
    std::vector<ProbeDialogEntry> entries;
    for (int32_t index = 0; index < list->length(); ++index) {
        const rt::Value entry = list->at(index);
        ProbeDialogEntry dialog;
        dialog.creator = entry.get("creator").toString();
        // The type is tested as well as the text, because toString() would turn a number 5 into
        // the usable name "5".
        if (!entry.get("creator").isString() || dialog.creator.empty())
            throw std::runtime_error(path + ": dialog " + std::to_string(index) + " names no creator");
        const rt::Value arguments = entry.get("args");
        // The arguments go back to text because they travel to the run inside a script line.
        // Missing or null ones become an empty list, so that line has something after the creator.
        dialog.arguments = arguments.isNullish() ? std::string("[]") : formats::json::JSON::encode(arguments);
        // A missing or non-string player falls back to "fixture"; another string is kept and
        // rejected further down.
        dialog.player = entry.get("player").isString() ? entry.get("player").toString() : "fixture";
        // A dialog that closes itself without what a live game gives it (a running job) is pictured earlier.
        dialog.frames = entry.get("frames").isNullish() ? 0 : std::clamp(entry.get("frames").toInt32(), 1, 1000);
        if (const auto options = entry.get("options").as<rt::Array>()) {
            // Options past the sixteenth are dropped without an error.
            for (int32_t option = 0; option < options->length() && option < 16; ++option)
                dialog.options.push_back(options->at(option).toString());
        }
        if (dialog.player != "fixture" && dialog.player != "home")
            throw std::runtime_error(path + ": " + dialog.creator + ": player is \"fixture\" or \"home\"");
        entries.push_back(std::move(dialog));
    }
    return entries;
}

// Returns 0, kScreenFaultStatus or 1. A dialog that fails to open is reported and the loop goes
// on, while an exception ends the batch with 1 and leaves the pictures already written.
int runProbeDialogs(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::string tablePath, folder, only, playerData, allowed;
    std::vector<std::string> art;
    bool downloads = false;
    int frames = kDialogFrames;
    try {
        for (size_t index = 0; index < arguments.size(); ++index) {
            const std::string& argument = arguments[index];
            if (argument == "--dialogs")
                tablePath = optionValue(arguments, index);
            else if (argument == "--out")
                folder = optionValue(arguments, index);
            else if (argument == "--only")
                only = optionValue(arguments, index);
            else if (argument == "--player-data")
                playerData = optionValue(arguments, index);
            else if (argument == "--screen-allowed")
                allowed = optionValue(arguments, index);
            else if (argument == "--art")
                art.push_back(optionValue(arguments, index));
            else if (argument == "--downloads")
                downloads = true;
            else if (argument == "--frames") {
                // Text that is no number makes stoi throw, which ends in the catch at the bottom
                // like the other option errors.
                frames = std::stoi(optionValue(arguments, index));
                if (frames < 1 || frames > 1000)
                    throw std::runtime_error("--frames wants 1 to 1000");
            } else
                throw std::runtime_error("--dialogs does not take " + argument);
        }
        if (folder.empty() || playerData.empty())
            throw std::runtime_error("--dialogs wants --out <folder> and --player-data <reply.amf>");
        const std::vector<ProbeDialogEntry> entries = readProbeDialogTable(tablePath);
        // The home scenario is looked up beside the table: tables/all.json gives
        // tables/dialogs.json.
        const std::filesystem::path home = std::filesystem::path(tablePath).parent_path() / "dialogs.json";
        std::filesystem::create_directories(folder);
        // The pictures draw with the game's fonts; the setting is put back for whatever runs next.
        struct ContentDirScope {
            // The member initializer runs before the constructor body, so this holds the setting
            // as it was before useBuiltProbeContent(). The destructor puts it back on a return and
            // on an exception alike.
            std::string previous = rt::Config::instance().getString("contentDir");
            ContentDirScope() { useBuiltProbeContent(); }
            ~ContentDirScope() { rt::Config::instance().set("contentDir", previous); }
        } contentDir;
        int status = 0;
        bool found = false;
        for (const ProbeDialogEntry& entry : entries) {
            if (!only.empty() && entry.creator != only)
                continue;
            found = true;
            // Files are named by creator alone, so two entries with the same creator share one
            // picture path.
            const std::filesystem::path picture = std::filesystem::path(folder) / (entry.creator + ".png");
            const std::filesystem::path script = std::filesystem::path(folder) / (entry.creator + ".script");
            // The temporary stream closes at the end of this statement, so the script is complete
            // on disk before the run is started with it.
            std::ofstream(script) << "1 open " << entry.creator << ' ' << entry.arguments << '\n';
            // An entry's own frame count wins over the batch's: 10 in the table with --frames 60
            // runs 10 frames, 0 runs 60.
            std::vector<std::string> run = {"--script",       script.string(), "--frames",     std::to_string(entry.frames ? entry.frames : frames),
                                            "--screen-check", "--print-dialogs", "--screenshot", picture.string()};
            run.insert(run.end(), entry.options.begin(), entry.options.end());
            for (const std::string& library : art)
                run.insert(run.end(), {"--art", library});
            if (entry.player == "home")
                run.insert(run.end(), {"--economy", home.string()});
            else
                run.insert(run.end(), {"--player-data", playerData});
            if (!allowed.empty())
                run.insert(run.end(), {"--screen-allowed", allowed});
            if (downloads)
                run.push_back("--downloads");
            std::ostringstream runOut, runErr;
            const int runStatus = hudprobe::run(run, runOut, runErr);
            // Done before the status is looked at, so a failed run does not hand its art libraries
            // to the next one either.
            art::ArtLibrary::reset();
            // The error_code overload keeps a script that cannot be deleted from throwing and
            // ending the batch.
            std::error_code ignored;
            std::filesystem::remove(script, ignored);
            // A screen fault still counts as an opened dialog, so it goes on to be listed with its
            // fault lines.
            if (runStatus != 0 && runStatus != kScreenFaultStatus) {
                err << entry.creator << ": does not open: " << runErr.str();
                status = 1;
                continue;
            }
            // What the last frame shows: "frame <n> layer <Class>[*] ..." of the latest change.
            std::string shown;
            std::vector<std::string> faults;
            std::istringstream lines(runOut.str());
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("screen: ", 0) == 0)
                    faults.push_back(line);
                const size_t layer = line.find(" layer ");
                // Later lines overwrite earlier ones, so the last change wins. In "frame 12 layer
                // Foo* x" the match is at 8, the name starts at 15 and the next space is at 19,
                // which gives "Foo*". Without a following space substr takes the rest of the line.
                if (line.rfind("frame ", 0) == 0 && layer != std::string::npos)
                    shown = line.substr(layer + 7, line.find(' ', layer + 7) - layer - 7);
            }
            // Catches a run that succeeded but whose dialog was gone again by the last frame.
            if (shown.empty() || shown == "-") {
                err << entry.creator << ": does not open: its last frame shows no dialog\n";
                status = 1;
                continue;
            }
            out << entry.creator << ' ' << picture.string() << '\n';
            for (const std::string& line : faults)
                out << entry.creator << ' ' << line << '\n';
            // A fault never replaces a 1 already recorded, and a later failure overwrites the
            // fault status, so 1 wins in either order.
            if (runStatus == kScreenFaultStatus && status == 0)
                status = kScreenFaultStatus;
        }
        // Without this a mistyped --only would end with status 0 and no picture.
        if (!found)
            throw std::runtime_error(only.empty() ? "the table lists no dialog" : "the table lists no " + only);
        return status;
    } catch (const std::exception& error) {
        err << "hud_probe: " << error.what() << '\n';
        return 1;
    }
}

} // namespace hudprobe
