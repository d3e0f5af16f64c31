/*
 * Turns a command line into one call of a compiler class and its outcome into an exit status. The
 * parse step checks the shape of the line (operand count, which options go with which command) and
 * execute relies on that, reading the operands and the output path without testing them again.
 * Faults travel as exceptions from the compilers up to run, which prints them. A new command has
 * to be added to the usage text, to parse and to execute alike.
 */
#include "contentc/ContentTool.h"

#include "contentc/ArtCompiler.h"
#include "contentc/CdnBuilder.h"
#include "contentc/ContentError.h"
#include "contentc/DataCompiler.h"
#include "contentc/FileIo.h"
#include "contentc/Io2Blobs.h"
#include "contentc/LevelCompiler.h"
#include "contentc/ReelCompiler.h"
#include "contentc/SoundCompiler.h"
#include "contentc/SourceNotation.h"
#include "contentc/Stash.h"

#include "managers/assets/loader/SnoVO.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>

namespace contentc {

namespace {

constexpr const char* kUsage = "usage: contentc data <content> -o <out>\n"
                               "       contentc stash <folder> -o <out>\n"
                               "       contentc cdn <content> -o <out>\n"
                               "       contentc reel <library folder> <out.zip>\n"
                               "       contentc reel <folder of libraries> -o <out>\n"
                               "       contentc art <art folder> -o <out>\n"
                               "       contentc art <art folder> <library.zip>\n"
                               "       contentc clips <folder of generated clips> -o <out>\n"
                               "       contentc pictures <folder with pictures/> -o <out>\n"
                               "       contentc sounds <folder of recipes> -o <out>\n"
                               "       contentc dump <file> [--key K]\n"
                               "       contentc io2blobs <player.json> -o <reply.amf>\n"
                               "       contentc level <level.json | folder of levels> -o <out>\n"
                               "       settings (--name=value) as for the client: --scrambleSeed, "
                               "--scrambleRun and\n"
                               "       --scrambleGap scramble the data and level files; --logLevel, "
                               "--config=<file>\n";

// The options are optional values so that "not given" differs from "given but empty"; parse
// refuses some commands with an option and some without it.
struct Command {
    std::string name;
    std::vector<std::string> operands;
    // For io2blobs this is the path of the reply file itself, not a folder.
    std::optional<std::string> outFolder;
    std::optional<std::string> key;
};

// A setting needs both the leading "--" and a "=": "--logLevel=2" is one, while "--logLevel" alone
// is not and would be taken as the command name or an operand. "--key=" is left out because it
// belongs to the tool.
bool isSetting(const std::string& argument) {
    return argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos &&
           argument.rfind("--key=", 0) != 0;
}

// nullopt for a malformed command line.
std::optional<Command> parse(const std::vector<std::string>& arguments) {
    Command command;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // The option takes the next argument whatever it looks like, and the extra step of index
        // keeps that argument from being read again as an operand. The conditional picks which of
        // the two fields is assigned, so a repeated option keeps its last value.
        if (argument == "-o" || argument == "--key") {
            if (index + 1 >= arguments.size())
                return std::nullopt;
            (argument == "-o" ? command.outFolder : command.key) = arguments[++index];
        } else if (argument.rfind("--key=", 0) == 0) {
            // The prefix "--key=" is 6 characters long, so "--key=Shop.items" leaves "Shop.items".
            command.key = argument.substr(6);
        } else if (isSetting(argument)) {
            // Settings may stand anywhere on the line, even before the command name, without
            // changing the operand count.
            continue;
        } else if (command.name.empty()) {
            command.name = argument;
        } else {
            command.operands.push_back(argument);
        }
    }
    // These two commands return here because their operand count depends on "-o"; the
    // single-operand rule below would refuse "reel lib out.zip".
    if (command.name == "reel" || command.name == "art") {
        // One library to a file, or every library of a folder into a folder.
        const size_t expected = command.outFolder ? 1 : 2;
        return command.operands.size() == expected && !command.key ? std::optional(command) : std::nullopt;
    }
    if (command.operands.size() != 1)
        return std::nullopt;
    const bool isBuild = command.name == "data" || command.name == "stash" || command.name == "cdn" ||
                         command.name == "sounds" || command.name == "io2blobs" || command.name == "level" ||
                         command.name == "clips" || command.name == "pictures";
    if (isBuild && (!command.outFolder || command.key))
        return std::nullopt;
    if (command.name == "dump" && command.outFolder)
        return std::nullopt;
    // Also catches an unknown or missing command name. This keeps the last branch of execute,
    // which has no name test of its own, for "dump" alone.
    if (!isBuild && command.name != "dump")
        return std::nullopt;
    return command;
}

// Reads a compiled file back into the source notation, using the decoder that its extension calls
// for. The extension is compared exactly, so ".SNO" is refused, and the file is read first, so an
// unreadable file is reported before a wrong extension. A data file decodes only under the
// scrambling settings it was written with.
nlohmann::ordered_json dump(const std::string& fileName, const std::optional<std::string>& key) {
    const std::filesystem::path path(fileName);
    const std::vector<uint8_t> bytes = FileIo::readBytes(path);
    rt::Value value;
    if (path.extension() == ".sno")
        value = DataCompiler::decode(bytes, DataCompiler::scrambling());
    else if (path.extension() == ".amf")
        value = Stash::decodeToc(bytes);
    else
        throw ContentError(fileName + ": neither a data file (.sno) nor a table of contents (.amf)");
    if (key) {
        const rt::Object* object = value.asObject().get();
        // The presence test makes an absent key a fault of its own instead of printing whatever
        // value a lookup of it would give. The key is sought on the top-level object only.
        if (!object || !object->hasOwnProperty(*key))
            throw ContentError(fileName + ": no key \"" + *key + "\"");
        value = object->get(*key);
    }
    return SourceNotation::fromValue(value);
}

// Expects a command that parse accepted: there is at least one operand, and the output path is set
// wherever it is dereferenced without a test.
void execute(const Command& command, std::ostream& output) {
    const std::filesystem::path operand(command.operands.front());
    if (command.name == "data") {
        const std::filesystem::path target =
            std::filesystem::path(*command.outFolder) / DataCompiler::kDataFilePath;
        FileIo::writeBytes(
            target, DataCompiler::encode(DataCompiler::buildTable(operand), DataCompiler::scrambling()));
    } else if (command.name == "stash") {
        Stash::write(operand, *command.outFolder);
    } else if (command.name == "reel") {
        // Without an output folder parse has required two operands, so operands[1] exists; the art
        // branch rests on the same rule.
        if (command.outFolder)
            ReelCompiler::compileAll(operand, *command.outFolder);
        else
            FileIo::writeBytes(command.operands[1], ReelCompiler::compile(operand));
    } else if (command.name == "art") {
        if (command.outFolder)
            ArtCompiler::compileAll(operand, *command.outFolder);
        else
            FileIo::writeBytes(command.operands[1], ArtCompiler::compile(operand));
    } else if (command.name == "clips") {
        ArtCompiler::compileClips(operand, *command.outFolder);
    } else if (command.name == "pictures") {
        ArtCompiler::paintPictures(operand, *command.outFolder);
    } else if (command.name == "sounds") {
        SoundCompiler::compileAll(operand, *command.outFolder);
    } else if (command.name == "io2blobs") {
        FileIo::writeBytes(*command.outFolder, Io2Blobs::compile(operand));
    } else if (command.name == "level") {
        LevelCompiler::compileAll(operand, *command.outFolder);
    } else if (command.name == "cdn") {
        CdnBuilder::build(operand, *command.outFolder);
    } else {
        // The outer call is the JSON library's own dump, with an indent of 2; the inner one is the
        // function above.
        output << dump(command.operands.front(), command.key).dump(2) << "\n";
    }
}

} // namespace

const char* ContentTool::usage() {
    return kUsage;
}

int ContentTool::run(const std::vector<std::string>& arguments, std::ostream& output, std::ostream& errors) {
    // A malformed line ends here with status 2 before any file is touched, so a caller can tell it
    // from a content fault, which gives 1.
    const std::optional<Command> command = parse(arguments);
    if (!command) {
        errors << kUsage;
        return 2;
    }
    try {
        execute(*command, output);
    } catch (const ContentError& failure) {
        errors << "contentc: " << failure.what() << "\n";
        // Runtime errors that the compilers did not turn into a ContentError are reported in the
        // same form and with the same status.
        return 1;
    } catch (const rt::Error& failure) {
        errors << "contentc: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace contentc
