/*
 * Checks a command line, loads the bundled content into the engine's managers and prints what one
 * command asks for. run does all argument checking before it touches shared state, so a usage
 * error returns 2 with nothing to undo. After that it redirects the log, resets the managers,
 * loads the content, runs the command, then resets and restores the log. The managers are
 * process-wide, which is why beastProbeReset stands on both sides of the work.
 */
#include "beast_probe/BeastProbe.h"
#include "beast_probe/BeastProbeHabitat.h"

#include "contentc/ContentError.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/SourceNotation.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/defs/Defs.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"
#include "rt/lang/Vector.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>

namespace beastprobe {

namespace {

constexpr const char* kBeastProbeUsage = "usage: beast_probe species\n"
                                         "       beast_probe object <json> [--seed=N]...\n"
                                         "       beast_probe crystal-value <stat> <level> <rarityOrder>\n"
                                         "       beast_probe habitat --pets=N [--screenshot=<file.png>]\n";
constexpr std::string_view kBeastProbeSeed = "--seed=";
constexpr std::string_view kBeastProbePets = "--pets=";
constexpr std::string_view kBeastProbeScreenshot = "--screenshot=";

// Accepts the text only when from_chars uses it up to the end and the value fits T. So "12" and
// "-5" pass, while "", "12x", "+5", " 5" and an overflowing number give nullopt.
template <typename T> std::optional<T> beastProbeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The plain object as JSON: objects in insertion order, every list as an array.
void beastProbeWrite(const rt::Value& value, std::ostream& output) {
    // The order of the tests matters: the simple values are settled first, then the lists, and
    // whatever remains is taken to be an object. The function calls itself for nested values, so
    // the data must not contain itself.
    if (value.isNullish()) {
        output << "null";
        return;
    }
    if (value.isString()) {
        // The JSON library adds the quotes and escapes; numbers and booleans below are written
        // bare.
        output << nlohmann::json(value.toString()).dump();
        return;
    }
    if (value.isNumber() || value.isBoolean()) {
        output << value.toString();
        return;
    }
    // One writer for the three list types, whose items differ in C++ type; each item is wrapped in
    // a Value before the recursive call. An empty list gives "[]".
    auto writeList = [&output](const auto& items) {
        output << "[";
        bool first = true;
        for (const auto& item : items) {
            output << (first ? "" : ",");
            beastProbeWrite(rt::Value(item), output);
            first = false;
        }
        output << "]";
    };
    if (const auto ints = value.as<rt::Vector<int32_t>>())
        return writeList(ints->items());
    if (const auto vector = value.as<rt::VectorObject>())
        return writeList(vector->items());
    if (const auto array = value.as<rt::Array>())
        return writeList(array->items());
    output << "{";
    bool first = true;
    // Goes over the dynamic members only, and escapes the names like string values.
    for (const auto& [name, member] : value.asObject()->dynamicMembers()) {
        output << (first ? "" : ",") << nlohmann::json(name).dump() << ":";
        beastProbeWrite(member, output);
        first = false;
    }
    output << "}";
}

void beastProbeReset() {
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
}

// Sends the compiled table through a byte array, so GlobalDataManager reads it as serialised data.
// The text manager and the startup steps come after that read, with the steps run in the order
// they are listed.
void beastProbeLoadContent() {
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(VEX_BEAST_PROBE_CONTENT)));
    // Writing leaves the position at the end; without the rewind the read would find nothing.
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    managers::LocalizationManager::init();
    for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
        step.init();
}

void beastProbeSpecies(std::ostream& output) {
    for (const auto& tag : managers::MonsterManager::tags()) {
        // The catalogue may hold null entries, which print no line; a species without a stage or
        // skin list counts 0 for it.
        if (!tag)
            continue;
        output << "species " << tag->id << " stages " << (tag->m_Evos ? tag->m_Evos->length() : 0) << " skins "
               << (tag->m_Skins ? tag->m_Skins->length() : 0) << "\n";
    }
}

// Prints what the rebuilt beast writes back, not the JSON that was given, so the output shows what
// survives the trip through Monster.
void beastProbeObject(const std::string& json, const std::vector<int32_t>& seeds, std::ostream& output) {
    const rt::Value data = contentc::SourceNotation::toValue(contentc::SourceNotation::parse(json, "object"), "object");
    auto options = rt::Object::create();
    options->set("noAnims", rt::Value(true));
    const auto beast = engine::Monster::objectConstructor(data, rt::Value(options));
    // When no beast comes of the data, the seeds are ignored and run still returns 0.
    if (!beast) {
        output << "null\n";
        return;
    }
    beastProbeWrite(rt::Value(beast->createObject()), output);
    output << "\n";
    for (int32_t seed : seeds)
        output << "checksum " << seed << " " << beast->getChecksum(seed) << "\n";
}

} // namespace

const char* BeastProbe::usage() {
    return kBeastProbeUsage;
}

int BeastProbe::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    if (arguments.empty()) {
        errors << kBeastProbeUsage;
        return 2;
    }
    const std::string& command = arguments[0];
    if (command == "crystal-value") {
        // Reads at most the arguments present, and the size test below then insists on exactly
        // three figures. This command returns before the content is loaded.
        std::optional<int32_t> values[3];
        for (size_t index = 0; index < 3 && index + 1 < arguments.size(); ++index)
            values[index] = beastProbeNumber<int32_t>(arguments[index + 1]);
        if (arguments.size() != 4 || !values[0] || !values[1] || !values[2]) {
            errors << kBeastProbeUsage;
            return 2;
        }
        output << engine::Monster::crystalValue(*values[0], *values[1], *values[2]) << "\n";
        return 0;
    }
    std::vector<int32_t> seeds;
    std::optional<int32_t> pets;
    std::string screenshot;
    if (command == "habitat") {
        bool refused = false;
        for (size_t index = 1; index < arguments.size(); ++index) {
            const std::string_view argument = arguments[index];
            // Taken once: a second --pets= falls through to the refusal.
            if (argument.rfind(kBeastProbePets, 0) == 0 && !pets) {
                pets = beastProbeNumber<int32_t>(argument.substr(kBeastProbePets.size()));
                // The refusal sticks, so "--pets=x --pets=3" fails although the second value is
                // good.
                refused = refused || !pets;
            } else if (argument.rfind(kBeastProbeScreenshot, 0) == 0 && screenshot.empty() &&
                       argument.size() > kBeastProbeScreenshot.size()) {
                // Reached with the first non-empty path; a bare "--screenshot=" or a second path
                // is refused.
                screenshot = argument.substr(kBeastProbeScreenshot.size());
            } else {
                refused = true;
            }
        }
        // Zero pets is allowed and gives an empty habitat.
        if (refused || !pets || *pets < 0) {
            errors << kBeastProbeUsage;
            return 2;
        }
    } else if (command == "object") {
        // Only the presence of the JSON is checked here; text that does not parse surfaces later
        // as status 1.
        if (arguments.size() < 2) {
            errors << kBeastProbeUsage;
            return 2;
        }
        for (size_t index = 2; index < arguments.size(); ++index) {
            const std::string_view argument = arguments[index];
            // A missing prefix and a bad number both end as nullopt, so one test refuses both.
            // Seeds may repeat and keep their order.
            const auto seed = argument.rfind(kBeastProbeSeed, 0) == 0
                                  ? beastProbeNumber<int32_t>(argument.substr(kBeastProbeSeed.size()))
                                  : std::nullopt;
            if (!seed) {
                errors << kBeastProbeUsage;
                return 2;
            }
            seeds.push_back(*seed);
        }
    } else if (command != "species" || arguments.size() != 1) {
        errors << kBeastProbeUsage;
        return 2;
    }

    // The sink holds a reference to the caller's error stream, so the previous sink has to be back
    // before run returns.
    const rt::Log::Sink previousSink =
        rt::Log::setSink([&errors](rt::LogLevel, std::string_view channel, std::string_view message) {
            errors << channel << ": " << message << "\n";
        });
    int status = 0;
    // The beasts and figures reach the managers as in the game.
    managers::bindEngineServices();
    beastProbeReset();
    try {
        managers::bindEngineServices();
        contentc::registerContentClasses();
        beastProbeLoadContent();
        if (command == "species")
            beastProbeSpecies(output);
        else if (command == "habitat")
            status = runHabitat(*pets, screenshot, VEX_BEAST_PROBE_CONTENT, output, errors);
        else
            beastProbeObject(arguments[1], seeds, output);
    } catch (const contentc::ContentError& failure) {
        errors << "beast_probe: " << failure.what() << "\n";
        status = 1;
    } catch (const rt::Error& failure) {
        errors << "beast_probe: " << failure.what() << "\n";
        status = 1;
    }
    // Reached after success and after either caught error, so the loaded content does not outlive
    // the run.
    beastProbeReset();
    rt::Log::setSink(previousSink);
    return status;
}

} // namespace beastprobe
