/*
 * Prints parts of a decoded data file as text: the records under one key, or the enemy line-up of
 * one battle; challenge-map commands are passed on to their own functions. run() picks the command
 * from the number and position of the operands, registers the content classes, decodes the file
 * and dispatches. Printing a key walks the decoded value recursively and needs nothing else. The
 * line-up instead loads the table into process-wide catalogues, which it empties before and after
 * use. Results go to the output stream, complaints to the error stream, and the exit status tells
 * success from failure.
 */
#include "defs_dump/DefsDump.h"
#include "defs_dump/DefsDumpChallenge.h"

#include "contentc/ContentError.h"
#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"

#include "engine/app/LocalizationManager.h"
#include "engine/creatures/ElementManager.h"
#include "engine/creatures/Monster.h"
#include "engine/creatures/MonsterManager.h"
#include "engine/creatures/MonsterRarityManager.h"
#include "engine/creatures/MonsterTag.h"
#include "engine/creatures/vo/SpawnInfoVO.h"
#include "engine/defs/BattleTag.h"
#include "engine/defs/Defs.h"
#include "engine/util/Rand.h"
#include "managers/assets/loader/SnoVO.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Array.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Vector.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>

namespace defsdump {

namespace {

constexpr const char* kDefsDumpUsage =
    "usage: defs_dump <datafile> <Catalogue.key>\n"
    "       defs_dump <datafile> --lineup <battleId> --seed <n>\n"
    "       defs_dump <datafile> --challenge-map <seed> <players> <tier>\n"
    "       defs_dump --challenge-map-inputs <inputs.json> [--defenders]\n"
    "       settings (--name=value) as for the client: --scrambleSeed, --scrambleRun and --scrambleGap\n"
    "       read the data file; --config=<file>\n";
// Campaign battles first; then any other list of battle records of the table.
constexpr std::string_view kDefsDumpCampaignBattles = "CampaignManager.m_BattleTags";
// Deeper values are cut off (a cycle of references would never end).
constexpr int kDefsDumpMaxDepth = 64;

// Writes values recursively to a stream it holds by reference, so the stream must outlive it. The
// indent passed down is the only record of depth: each nesting level adds two columns.
class Printer {
public:
    explicit Printer(std::ostream& output) : m_Output(output) {}

    // Items of a top-level list start at column 0 without a count line, so the fields of each
    // record stand at column 2. An empty list prints nothing at all.
    void printTop(const rt::Value& value) {
        const std::vector<rt::Value>* items = listItems(value);
        if (!items) {
            printValue(value, 0);
            m_Output << "\n";
            return;
        }
        for (size_t index = 0; index < items->size(); ++index) {
            m_Output << "[" << index << "] ";
            printValue((*items)[index], 0);
            m_Output << "\n";
        }
    }

private:
    // The items of an Array or an object vector; null for anything else.
    static const std::vector<rt::Value>* listItems(const rt::Value& value) {
        // Both list kinds keep their items as a vector of values, so one pointer type serves them.
        // It points into the object and is valid only while the value keeps that object alive.
        // Vectors of plain numbers hold no such values and are handled separately.
        const rt::Object* object = value.isObject() ? value.asObject().get() : nullptr;
        if (const auto* array = dynamic_cast<const rt::Array*>(object))
            return &array->items();
        if (const auto* vector = dynamic_cast<const rt::VectorObject*>(object))
            return &vector->items();
        return nullptr;
    }

    // Covers every type but objects, for which it returns an empty text; callers must sort those
    // out first.
    static std::string scalarText(const rt::Value& value) {
        switch (value.type()) {
        case rt::Value::Type::Undefined:
            return "undefined";
        case rt::Value::Type::Null:
            return "null";
        case rt::Value::Type::Boolean:
            return value.asBoolean() ? "true" : "false";
        case rt::Value::Type::Int:
            return std::to_string(value.toInt32());
        case rt::Value::Type::Uint:
            return std::to_string(value.toUint32());
        case rt::Value::Type::Number:
            // The runtime's own conversion is used because std::to_string traditionally writes a
            // fixed six decimals, turning 0.5 into 0.500000.
            return rt::num::toString(value.toNumber());
        case rt::Value::Type::String:
            // Dumping as JSON adds the quotes and escapes line breaks, so a text of several lines
            // still takes one line of output.
            return nlohmann::json(value.asString()).dump();
        case rt::Value::Type::Object:
            break;
        }
        return "";
    }

    // Prints the value from the current column; lines it adds below are
    // indented by `indent` + 2.
    void printValue(const rt::Value& value, int indent) {
        if (!value.isObject()) {
            m_Output << scalarText(value);
            return;
        }
        // Half the indent is the depth: an object at indent 128 is depth 64 and still printed, one
        // at 130 is depth 65 and becomes "...". Scalars have returned above and are never cut off.
        if (indent / 2 > kDefsDumpMaxDepth) {
            m_Output << "...";
            return;
        }
        const rt::Object& object = *value.asObject();
        // The container types must be tested before printRecord, which accepts any object and
        // would show a dictionary as a record without its entries.
        if (const std::vector<rt::Value>* items = listItems(value))
            return printList(*items, indent);
        if (const auto* vector = dynamic_cast<const rt::VectorInt*>(&object))
            return printNumbers(vector->items());
        if (const auto* vector = dynamic_cast<const rt::VectorUint*>(&object))
            return printNumbers(vector->items());
        if (const auto* vector = dynamic_cast<const rt::VectorNumber*>(&object))
            return printNumbers(vector->items());
        if (const auto* dictionary = dynamic_cast<const rt::Dictionary*>(&object))
            return printDictionary(*dictionary, indent);
        printRecord(object, indent);
    }

    void printRecord(const rt::Object& object, int indent) {
        const rt::ClassInfo* info = object.classInfo();
        if (!info) {
            // A dynamic object: of a class not built yet when it has an alias.
            m_Output << (object.unknownAlias().empty() ? std::string("Object") : object.unknownAlias());
            printMembers(object, indent);
            return;
        }
        // A class registered without an alias is shown under its dotted class name instead.
        const std::string_view alias = rt::ClassRegistry::instance().aliasOf(*info);
        m_Output << (alias.empty() ? info->dottedName() : std::string(alias));
        for (const rt::FieldInfo* field : info->fields()) {
            // Computed accessors, and those that repeat a declared field, hold no data of their own.
            if (field->isAccessor && (!field->set || !field->backingField.empty()))
                continue;
            // Reached by declared fields, and by accessors that have a setter and no backing
            // field, since nothing else in the output would show their value.
            newLine(indent + 2);
            m_Output << field->name << ": ";
            printValue(field->get(object), indent + 2);
        }
        // Objects of a dynamic class can carry members beyond the declared ones; these follow at
        // the same indent.
        if (info->isDynamic())
            printMembers(object, indent);
    }

    void printMembers(const rt::Object& object, int indent) {
        for (const auto& [name, member] : object.dynamicMembers()) {
            newLine(indent + 2);
            m_Output << name << ": ";
            printValue(member, indent + 2);
        }
    }

    void printList(const std::vector<rt::Value>& items, int indent) {
        // A single object among the items is enough to give each item its own line. An empty list
        // counts as flat and prints "[]".
        const bool isFlat =
            std::none_of(items.begin(), items.end(), [](const rt::Value& item) { return item.isObject(); });
        if (isFlat) {
            m_Output << "[";
            for (size_t index = 0; index < items.size(); ++index)
                m_Output << (index ? ", " : "") << scalarText(items[index]);
            m_Output << "]";
            return;
        }
        m_Output << "[" << items.size() << " items]";
        for (size_t index = 0; index < items.size(); ++index) {
            // Called with indent 2, the index lines start at column 4 and the fields of a record
            // in the list at column 6.
            newLine(indent + 2);
            m_Output << "[" << index << "] ";
            printValue(items[index], indent + 2);
        }
    }

    // Each number is wrapped in a value so that it is formatted exactly like a number in an
    // ordinary field.
    template <typename T> void printNumbers(const std::vector<T>& items) {
        m_Output << "[";
        for (size_t index = 0; index < items.size(); ++index)
            m_Output << (index ? ", " : "") << scalarText(rt::Value(items[index]));
        m_Output << "]";
    }

    void printDictionary(const rt::Dictionary& dictionary, int indent) {
        if (dictionary.entries().empty()) {
            m_Output << "{}";
            return;
        }
        m_Output << "{" << dictionary.entries().size() << " entries}";
        for (const auto& [key, member] : dictionary.entries()) {
            newLine(indent + 2);
            // An object used as a key is shown by the word alone, since its contents would need
            // lines of their own; several such keys look alike.
            m_Output << "[" << (key.isObject() ? std::string("object") : scalarText(key)) << "] ";
            printValue(member, indent + 2);
        }
    }

    // The break comes before a line, not after it. That leaves the cursor behind "name: " for the
    // value to follow, and the last line open for printTop to end.
    void newLine(int indent) { m_Output << "\n" << std::string(static_cast<size_t>(indent), ' '); }

    std::ostream& m_Output;
};

// The whole text must be one number in the range of T. "", "12a", " 12" and "+5" give nothing, and
// for uint32_t so do "-1" and "4294967296".
template <typename T> std::optional<T> defsDumpNumber(const std::string& text) {
    T value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The spawn entries of the battle with that id: campaign battles first.
std::optional<std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>>>
defsDumpBattleSpawns(const rt::Object& table, int32_t battleId) {
    // The search stops at the first match, so an id used both by a campaign battle and in another
    // list means the campaign battle.
    std::vector<std::string> keys = {std::string(kDefsDumpCampaignBattles)};
    for (const auto& [key, member] : table.dynamicMembers()) {
        if (key != kDefsDumpCampaignBattles)
            keys.push_back(key);
    }
    for (const std::string& key : keys) {
        // Values that are not object vectors are passed over, and so are items of other classes
        // below. This lets the search run over the whole table without knowing which keys hold
        // battles.
        const auto list = table.get(key).as<rt::VectorObject>();
        if (!list)
            continue;
        for (const rt::Value& item : list->items()) {
            const auto battle = item.as<engine::BattleTag>();
            if (!battle || battle->id != battleId)
                continue;
            std::vector<std::shared_ptr<managers::vo::SpawnInfoVO>> spawns;
            // The spawn entries may come as an object vector or as an Array. With neither, the
            // result is an empty list, which still means the battle was found, unlike the nullopt
            // at the end.
            if (const auto entries = battle->m_SpawnInfo.as<rt::VectorObject>()) {
                for (const rt::Value& entry : entries->items())
                    spawns.push_back(entry.as<managers::vo::SpawnInfoVO>());
            } else if (const auto entries = battle->m_SpawnInfo.as<rt::Array>()) {
                for (const rt::Value& entry : entries->items())
                    spawns.push_back(entry.as<managers::vo::SpawnInfoVO>());
            }
            return spawns;
        }
    }
    return std::nullopt;
}

// Every catalogue back to empty, and the table gone.
void defsDumpResetCatalogues() {
    engine::Defs::current().reset();
    managers::LocalizationManager::reset();
    managers::GlobalDataManager::reset();
}

// The enemy line-up of a battle for a seed, made as a battle makes it (without
// a player, so dynamic entries stay empty), one line per position.
int defsDumpLineup(const rt::Value& table, int32_t battleId, uint32_t seed, std::ostream& output,
                   std::ostream& errors) {
    // The battle is looked up in the decoded table itself, before any catalogue is touched, so an
    // unknown id returns with no cleanup due. The caller must have checked that the table is an
    // object.
    const auto spawns = defsDumpBattleSpawns(*table.asObject(), battleId);
    if (!spawns) {
        errors << "no such battle: " << battleId << "\n";
        return 1;
    }
    defsDumpResetCatalogues();
    // The catalogues' log lines go with the errors, so the output holds the line-up alone.
    const rt::Log::Sink previousSink =
        rt::Log::setSink([&errors](rt::LogLevel, std::string_view channel, std::string_view message) {
            errors << channel << ": " << message << "\n";
        });
    int status = 0;
    try {
        // The loader takes AMF bytes, not a value, so the table is written out and read back.
        // Writing leaves the position at the end; without the rewind there would be nothing to
        // read.
        rt::ByteArray bytes;
        bytes.writeObject(table);
        bytes.setPosition(0);
        managers::bindEngineServices();
        managers::GlobalDataManager::readByteArray(bytes);
        // The catalogues are filled from the global data, so their init calls must follow
        // readByteArray.
        managers::LocalizationManager::init();
        managers::MonsterRarityManager::init();
        managers::ElementManager::init();
        managers::MonsterManager::init();
        // A new generator for each call: the draws depend on the seed alone, not on anything made
        // earlier.
        engine::Rand rand(seed);
        const auto lineup =
            managers::MonsterManager::createMonstersFromSpawnInfos(*spawns, nullptr, &rand, false);
        // Runs over the fixed number of positions, not the length of the line-up, so a line-up
        // that is too short and an empty place in it both print "-".
        for (size_t position = 0;
             position < static_cast<size_t>(managers::MonsterManager::kMaxLineupPositions); ++position) {
            output << position << ":";
            const auto monster = position < lineup.size() ? lineup[position] : nullptr;
            if (!monster) {
                output << " -\n";
                continue;
            }
            output << " " << monster->tag()->id << " " << monster->tag()->name << " level "
                   << monster->level() << " stage " << monster->getEvolutionStage() << " options ";
            const auto& options = monster->evolutionSkillOptions();
            for (size_t stage = 0; stage < options.size(); ++stage)
                output << (stage ? "," : "") << options[stage];
            output << "\n";
        }
    } catch (const rt::Error& failure) {
        errors << "defs_dump: battle " << battleId << ": " << failure.what() << "\n";
        status = 1;
    }
    // The sink captures `errors` by reference, so the former one must be back before this function
    // returns. A runtime error is caught above and therefore passes through here as well.
    rt::Log::setSink(previousSink);
    defsDumpResetCatalogues();
    return status;
}

} // namespace

void DefsDump::print(const rt::Value& value, std::ostream& output) {
    Printer(output).printTop(value);
}

const char* DefsDump::usage() {
    return kDefsDumpUsage;
}

int DefsDump::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    std::vector<std::string> operands;
    // Only arguments with both "--" and "=" are dropped. Flags such as --seed stay as operands,
    // and so does a negative battle id, which starts with a single dash.
    for (const std::string& argument : arguments) {
        // Settings (--scrambleSeed=...) are read by rt::Config before the tool runs.
        if (argument.rfind("--", 0) != 0 || argument.find('=') == std::string::npos)
            operands.push_back(argument);
    }
    // This form names no data file, so it is tested first; its two operands would otherwise be
    // taken for a data file and a key.
    if (!operands.empty() && operands[0] == "--challenge-map-inputs") {
        const bool defenders = operands.size() == 3 && operands[2] == "--defenders";
        if (operands.size() != 2 && !defenders) {
            errors << kDefsDumpUsage;
            return 2;
        }
        // This path returns before the registration further down, so it has to register the
        // classes itself.
        contentc::registerContentClasses();
        return printChallengeMapFromInputs(operands[1], defenders, output, errors);
    }
    std::optional<ChallengeMapRequest> challengeMap;
    std::optional<int32_t> battleId;
    std::optional<uint32_t> seed;
    if (operands.size() == 5 && operands[1] == "--challenge-map") {
        const auto mapSeed = defsDumpNumber<uint32_t>(operands[2]);
        const auto players = defsDumpNumber<int32_t>(operands[3]);
        const auto tier = defsDumpNumber<int32_t>(operands[4]);
        // The numbers are parsed by now, and only the data file is needed from here on. Which
        // optional is set decides the command after decoding.
        operands.resize(1);
        if (!mapSeed || !players || !tier) {
            errors << kDefsDumpUsage;
            return 2;
        }
        challengeMap = ChallengeMapRequest{};
        challengeMap->seed = *mapSeed;
        challengeMap->players = *players;
        challengeMap->tier = *tier;
    } else if (operands.size() == 5 && operands[1] == "--lineup" && operands[3] == "--seed") {
        battleId = defsDumpNumber<int32_t>(operands[2]);
        seed = defsDumpNumber<uint32_t>(operands[4]);
        operands.resize(1);
        if (!battleId || !seed) {
            errors << kDefsDumpUsage;
            return 2;
        }
    } else if (operands.size() != 2) {
        // Exactly two operands fall through as data file and key.
        errors << kDefsDumpUsage;
        return 2;
    }
    rt::Value table;
    try {
        // Must come before decoding, which needs the classes to restore records as their own types
        // instead of as dynamic objects.
        contentc::registerContentClasses();
        table = contentc::DataCompiler::decode(contentc::FileIo::readBytes(operands[0]),
                                               contentc::DataCompiler::scrambling());
    } catch (const contentc::ContentError& failure) {
        errors << "defs_dump: " << operands[0] << ": " << failure.what() << "\n";
        return 1;
    } catch (const rt::Error& failure) {
        errors << "defs_dump: " << operands[0] << ": " << failure.what() << "\n";
        return 1;
    }
    // Null when the file's root is not an object; each command below makes its own check. The
    // pointer borrows from `table`, which lives until the end of the function.
    const rt::Object* object = table.isObject() ? table.asObject().get() : nullptr;
    if (challengeMap) {
        if (!object) {
            errors << "defs_dump: " << operands[0] << ": no table\n";
            return 1;
        }
        return printChallengeMap(table, *challengeMap, output, errors);
    }
    if (battleId) {
        if (!object) {
            errors << "defs_dump: " << operands[0] << ": no table\n";
            return 1;
        }
        // `seed` is set whenever `battleId` is, because the --lineup branch accepts both or
        // neither.
        return defsDumpLineup(table, *battleId, *seed, output, errors);
    }
    const std::string& key = operands[1];
    // Asking for the property itself tells a missing key from one whose value is null or
    // undefined, which is printed as such.
    if (!object || !object->hasOwnProperty(key)) {
        errors << "no such key: " << key << "\n";
        return 1;
    }
    print(object->get(key), output);
    return 0;
}

} // namespace defsdump
