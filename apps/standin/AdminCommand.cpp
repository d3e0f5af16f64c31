/*
 * Turns the words of an operator's command line into one change to the server's file.
 * runAdminCommand splits the words into a command, operands and options, refuses options the
 * command does not know, then dispatches. Some commands go to handlers here or in other services;
 * the five that act on one player's admin state are checked and carried out inside runAdminCommand
 * itself. Those five, run-sql and import-save look at their options before openAdminStorage opens
 * the file, so a mistyped option touches no data. In the code here, 2 means the command line was
 * wrong and 1 that the work itself failed.
 */
#include "standin/AdminCommand.h"

#include "standin/ChatServices.h"
#include "standin/AllianceMessageServices.h"

#include "standin/AdminServices.h"
#include "standin/ChallengeServices.h"
#include "standin/Database.h"
#include "standin/DatabaseError.h"
#include "standin/GiftServices.h"
#include "standin/PlayerCompetition.h"
#include "standin/PlayerTable.h"
#include "standin/ProfileServices.h"
#include "standin/PvpServices.h"
#include "standin/ServiceRegistry.h"
#include "standin/Services.h"
#include "standin/SpecialEventServices.h"
#include "standin/StoreServices.h"
#include "standin/TournamentServices.h"

#include "engine/records/DDLBlobLoader.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"
#include "rt/lang/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

namespace standin {

namespace {

// Goes to the normal output for --help and follows the reason after every usage error. The text is
// not derived from the table of allowed options in runAdminCommand, so a new command or option has
// to be entered in both.
constexpr const char* kAdminCommandUsage =
    "usage: standin admin --db=<file> queue-action --player <id> --function <id> [--sub <id>] [--amount <n>] "
    "[--reason <text>]\n"
    "       standin admin --db=<file> set-role --player <id> --role <0|2|3>\n"
    "       standin admin --db=<file> grant-offer --player <id> --offer <id>\n"
    "       standin admin --db=<file> add-filtered-word <word>\n"
    "       standin admin --db=<file> set-last-view-time --player <id> --time <seconds>\n"
    "       standin admin --db=<file> set-medals --player <id> --medals <count>\n"
    "       standin admin --db=<file> send-gift --from <operator> --to <player> --type <t> --value <v>\n"
    "       standin admin --db=<file> add-special-event --event <id> --start <s> --finish <s> --value <v>\n"
    "       standin admin --db=<file> chat-message --key <key> --type <2|3> --content <text> [--author <text>]\n"
    "       standin admin --db=<file> alliance-message --alliance <id> --type <2|5|6> --content <text> "
    "[--sub <n>] [--loc <params>]\n"
    "       standin admin --db=<file> add-tournament --rarity <name> --register <s> --start <s> --finish <s> "
    "[--restrict <id>]\n"
    "       standin admin --db=<file> set-product --item <id> --cents <n>\n"
    "       standin admin --db=<file> issue-receipt --player <id> --item <id>\n"
    "       standin admin --db=<file> challenge-event --register <s> --start <s> --end <s>\n"
    "       standin admin --db=<file> challenge-match --event <id> --alliances <a> <b> [--tier <t>] "
    "[--rarity <text>] [--ships <text>] [--seed <n>] [--lunar-pool <n>] [--gems-pool <n>]\n"
    "       standin admin --db=<file> challenge-capture --challenge <id> --planet <i> --player <id> "
    "--party \"<six indexes>\" [--ago <s>]\n"
    "       standin admin --db=<file> run-sql --file <script.sql>\n"
    "       standin admin --db=<file> import-save --player <id> --reply <io2LoadMain reply.amf>\n";

// The parsed form of the words, before any check that the command exists or that an option belongs
// to it. The first word that is not an option becomes the command, wherever it stands, so options
// may come before it.
struct AdminCommandLine {
    std::string command;
    // Words after the command (add-filtered-word takes one).
    std::vector<std::string> operands;
    // Keyed by name without the leading dashes; "db" is kept here like any other option.
    AdminOptions options;
};

// The command word and the options; an error text when they do not parse.
std::optional<std::string> parseAdminCommandLine(const std::vector<std::string>& arguments,
                                                 AdminCommandLine& line) {
    // The index is also moved on inside the loop: an option written without "=" takes the
    // following word as its value, and that word must not be looked at again.
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument.rfind("--", 0) != 0) {
            if (line.command.empty())
                line.command = argument;
            else
                line.operands.push_back(argument);
            continue;
        }
        // Only the first "=" splits name from value: "--reason=a=b" gives the name "reason" and
        // the value "a=b". The value is copied out before resize cuts the name, since both come
        // from the same string. "--db=" yields an empty value, not a missing one.
        std::string name = argument.substr(2);
        std::string value;
        if (const size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        } else if (index + 1 < arguments.size()) {
            // Takes the next word whatever it looks like, which lets "--amount -5" carry a
            // negative number.
            value = arguments[++index];
        } else {
            return "--" + name + " needs a value";
        }
        // emplace leaves an existing entry alone and reports false, so a repeated option is an
        // error instead of one value silently winning over the other.
        if (!line.options.emplace(name, value).second)
            return "--" + name + " given twice";
    }
    return std::nullopt;
}

// Reads the whole text as one decimal number of the given type. from_chars stops at the first
// character it cannot use, so the end must be compared: "12x" stops after "12" and is refused. A
// value too big for the type sets the error, a leading space or "+" is not accepted, and an
// unsigned type takes no minus sign.
template <typename Number> std::optional<Number> parseAdminWhole(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Same whole-text rule for a floating-point number. from_chars also understands "inf" and "nan",
// which isfinite turns away, and exponents, so "1e3" is 1000.
std::optional<double> parseAdminAmount(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Returns the exit code, so a caller can report and leave in one statement.
int adminUsageError(std::ostream& errors, const std::string& reason) {
    errors << "standin admin: " << reason << "\n" << kAdminCommandUsage;
    return 2;
}

// The rule for an acceptable word lives in addFilteredWord; a false result means the word was not
// added and ends in 1, not in a usage error, because the command line itself was well formed.
int addAdminFilteredWord(const std::string& dbPath, const std::string& word, std::ostream& out,
                         std::ostream& errors) {
    const auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        if (!addFilteredWord(*database, word)) {
            errors << "standin admin: not added (one word of letters and digits, not yet in the list): " << word
                   << "\n";
            return 1;
        }
        out << "filtered word " << word << " added\n";
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

// A whole file's text; nullopt when it cannot be read.
std::optional<std::string> readAdminFile(const std::string& path) {
    // Binary mode keeps the bytes as they are, which the AMF replies read through this function
    // need; a text mode may translate line ends on some platforms.
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only bad() tells of a read that broke off,
    // where the text would be incomplete.
    if (stream.bad())
        return std::nullopt;
    return text;
}

// Rows written as SQL (the journeys' fixtures: players, alliances, battles),
// all or none.
int runAdminSqlScript(const std::string& dbPath, const AdminOptions& options, std::ostream& out,
                      std::ostream& errors) {
    const auto file = options.find("file");
    if (file == options.end() || file->second.empty())
        return adminUsageError(errors, "run-sql needs --file");
    // The script is read in full before the database is opened, so an unreadable file never starts
    // a transaction.
    const std::optional<std::string> script = readAdminFile(file->second);
    if (!script) {
        errors << "standin admin: cannot read " << file->second << "\n";
        return 1;
    }
    const auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        // Two nested handlers: the inner one undoes the script's work and throws the same error
        // on, the outer one reports it with the script's name. The outer one also covers failures
        // of BEGIN and COMMIT.
        database->execute("BEGIN");
        try {
            database->execute(*script);
        } catch (const DatabaseError&) {
            database->execute("ROLLBACK");
            throw;
        }
        database->execute("COMMIT");
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << file->second << ": " << failure.what() << "\n";
        return 1;
    }
    out << "ran " << file->second << "\n";
    return 0;
}

// A player's saved records from a stored "io2LoadMain" reply ([info, blobs,
// playerId], as contentc io2blobs writes it), stored as that player's rows as
// if the client had saved them. The reply must be the player's own: its
// blobs' paths lie under the player's id.
int importAdminSave(const std::string& dbPath, const AdminOptions& options, std::ostream& out,
                    std::ostream& errors, int64_t now) {
    // An absent --player and one that is not a whole number both come back as nullopt, so one
    // message serves both; ids start at 1.
    const auto playerId = adminOptionWhole(options, "player");
    if (!playerId || *playerId < 1)
        return adminUsageError(errors, "--player needs a player id");
    const auto reply = options.find("reply");
    if (reply == options.end() || reply->second.empty())
        return adminUsageError(errors, "import-save needs --reply");
    const std::optional<std::string> bytes = readAdminFile(reply->second);
    if (!bytes) {
        errors << "standin admin: cannot read " << reply->second << "\n";
        return 1;
    }
    rt::ArrayPtr list;
    try {
        // Decoding happens before the database is opened. The position is set to the start so that
        // readObject begins at the first byte, and bytes that do not decode raise rt::Error, which
        // is reported as a bad reply file.
        rt::ByteArray data(std::vector<uint8_t>(bytes->begin(), bytes->end()));
        data.setPosition(0);
        list = data.readObject().as<rt::Array>();
    } catch (const rt::Error& error) {
        errors << "standin admin: " << reply->second << " is not AMF 3: " << error.what() << "\n";
        return 1;
    }
    // Only the second element, the list of blobs, is used from the reply. The length is checked
    // before at(1), and a reply that is not a list, is too short or has something else in that
    // place ends in the same message.
    const rt::ArrayPtr blobs = list && list->length() >= 2 ? list->at(1).as<rt::Array>() : nullptr;
    if (!blobs) {
        errors << "standin admin: " << reply->second << " is not a load reply [info, blobs, playerId]\n";
        return 1;
    }
    // The player id as text, because it is compared with the first part of each blob's path.
    const std::string root = std::to_string(*playerId);
    const auto database = openAdminStorage(dbPath, errors);
    if (!database)
        return 1;
    try {
        // The player must already exist: the import adds saved records but creates no player row
        // for them.
        if (!PlayerTable::findById(*database, *playerId)) {
            errors << "standin admin: no player " << *playerId << " in " << dbPath << "\n";
            return 1;
        }
        // One transaction around all the records, so a reply that turns out to be wrong halfway
        // leaves none of its earlier records behind.
        database->execute("BEGIN");
        size_t stored = 0;
        for (const rt::Value& blob : blobs->items()) {
            const std::string path = blob.get(engine::DDLBlobLoader::kBlobFieldSpecName).toString();
            const std::string hash = blob.get(engine::DDLBlobLoader::kBlobFieldSpecNameHash).toString();
            const rt::Value data = blob.get(engine::DDLBlobLoader::kBlobData);
            // Compares the whole first path segment and not just a prefix: for player 42 the path
            // "42/a" gives "42" and passes, while "421/a" gives "421" and is refused. A path
            // without a slash is compared as a whole. A record also needs a hash, which is stored
            // as path_hash, and its data as a string.
            if (path.substr(0, path.find('/')) != root || hash.empty() || !data.isString()) {
                database->execute("ROLLBACK");
                errors << "standin admin: record \"" << path << "\" is not one of player " << root << "'s\n";
                return 1;
            }
            // A record that is already stored under the same key is replaced. Nothing is deleted
            // beforehand, so stored records that the reply does not mention stay as they are.
            database
                ->query("INSERT OR REPLACE INTO save_records (player_id, path_hash, path, class_hash, version, "
                        "app_version, data, updated) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                        *playerId, hash, path,
                        static_cast<int64_t>(blob.get(engine::DDLBlobLoader::kBlobClassNameHash).toNumber()),
                        static_cast<int64_t>(blob.get(engine::DDLBlobLoader::kBlobVersion).toNumber()),
                        static_cast<int64_t>(blob.get(engine::DDLBlobLoader::kBlobAppVersion).toNumber()),
                        data.asString(), now)
                .run();
            ++stored;
        }
        database->execute("COMMIT");
        out << "player " << root << ": " << stored << " records imported\n";
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Checks run from general to specific: help, syntax, known command, permitted options, operands,
// database path, then the command's own values. Each step returns at once with its reason, so
// later steps may rely on the earlier ones.
int runAdminCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors,
                    int64_t now) {
    // Looked for before parsing, because the parser would treat --help as an option and demand a
    // value for it.
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        out << kAdminCommandUsage;
        return 0;
    }
    AdminCommandLine line;
    if (const auto error = parseAdminCommandLine(arguments, line))
        return adminUsageError(errors, *error);
    // The options each command accepts, not those it requires; missing ones are found later by the
    // command's own code. A command entered here without a branch of its own further down would
    // fall through to the last else, which is grant-offer.
    const std::map<std::string, std::set<std::string>, std::less<>> allowed{
        {"queue-action", {"db", "player", "function", "sub", "amount", "reason"}},
        {"set-role", {"db", "player", "role"}},
        {"grant-offer", {"db", "player", "offer"}},
        {"add-filtered-word", {"db"}},
        {"set-last-view-time", {"db", "player", "time"}},
        {"set-medals", {"db", "player", "medals"}},
        {"send-gift", {"db", "from", "to", "type", "value"}},
        {"add-special-event", {"db", "event", "start", "finish", "value"}},
        {"chat-message", {"db", "key", "type", "content", "author"}},
        {"alliance-message", {"db", "alliance", "type", "content", "sub", "loc"}},
        {"add-tournament", {"db", "rarity", "register", "start", "finish", "restrict"}},
        {"set-product", {"db", "item", "cents"}},
        {"issue-receipt", {"db", "player", "item"}},
        {"challenge-event", {"db", "register", "start", "end"}},
        {"challenge-match",
         {"db", "event", "alliances", "tier", "rarity", "ships", "seed", "lunar-pool", "gems-pool"}},
        {"challenge-capture", {"db", "challenge", "planet", "player", "party", "ago"}},
        {"run-sql", {"db", "file"}},
        {"import-save", {"db", "player", "reply"}},
    };
    const auto command = allowed.find(line.command);
    if (command == allowed.end())
        return adminUsageError(errors,
                               line.command.empty() ? "no command" : "unknown command " + line.command);
    // Without this check a misspelt or misplaced option would be ignored: "set-role --medals 5" is
    // refused here by name.
    for (const auto& [name, value] : line.options) {
        if (!command->second.count(name))
            return adminUsageError(errors, "--" + name + " does not belong to " + line.command);
    }
    // The pointer refers to the value inside line.options and stays good while line lives; null
    // means the option was not given, which differs from an empty value.
    const auto option = [&line](std::string_view name) -> const std::string* {
        const auto found = line.options.find(name);
        return found == line.options.end() ? nullptr : &found->second;
    };
    // Has to come before the operand check. An option takes one word only, so "--alliances 3 4"
    // parses as alliances = 3 with 4 left as an operand, which the check below would reject as a
    // second command.
    if (isChallengeAdminCommand(line.command))
        return runChallengeAdminCommand(line.command, line.options, line.operands, out, errors, now);
    const bool addsWord = line.command == "add-filtered-word";
    // Only add-filtered-word may have an operand, and just one. For the other commands an extra
    // word is most likely a second command or an unquoted text, such as "--reason two words",
    // where "words" is left over.
    if (!line.operands.empty() && !(addsWord && line.operands.size() == 1))
        return adminUsageError(errors, "more than one command: " + line.command + ", " + line.operands.front());
    if (addsWord && line.operands.empty())
        return adminUsageError(errors, "add-filtered-word needs the word");
    const std::string* dbPath = option("db");
    if (!dbPath || dbPath->empty())
        return adminUsageError(errors, "--db is required");
    if (addsWord)
        return addAdminFilteredWord(*dbPath, line.operands.front(), out, errors);
    if (line.command == "send-gift")
        return sendAdminGift(*dbPath, line.options, out, errors, now);
    if (line.command == "add-special-event")
        return addAdminSpecialEvent(*dbPath, line.options, out, errors);
    if (line.command == "chat-message")
        return addAdminChatMessage(*dbPath, line.options, out, errors, now);
    if (line.command == "alliance-message")
        return addAdminAllianceMessage(*dbPath, line.options, out, errors, now);
    if (line.command == "add-tournament")
        return addAdminTournament(*dbPath, line.options, out, errors);
    if (line.command == "set-product")
        return setAdminStoreProduct(*dbPath, line.options, out, errors);
    if (line.command == "issue-receipt")
        return issueAdminStoreReceipt(*dbPath, line.options, out, errors, now);
    if (line.command == "run-sql")
        return runAdminSqlScript(*dbPath, line.options, out, errors);
    if (line.command == "import-save")
        return importAdminSave(*dbPath, line.options, out, errors, now);
    // From here on only queue-action, set-role, set-last-view-time, set-medals and grant-offer
    // remain, and all five need a player.
    const auto playerId = option("player") ? parseAdminWhole<int64_t>(*option("player")) : std::nullopt;
    if (!playerId || *playerId < 1)
        return adminUsageError(errors, "--player needs a player id");

    // Holds the checked values between the two command chains: the first fills the variables its
    // command uses, the second writes them once the file is open and the player found. A new
    // player command needs a branch in both.
    AdminTable::Action action;
    int32_t role = AdminTable::kRoleNone;
    uint32_t offerId = 0;
    int64_t viewTime = 0;
    int64_t medals = 0;
    if (line.command == "queue-action") {
        const auto function =
            option("function") ? parseAdminWhole<int32_t>(*option("function")) : std::nullopt;
        if (!function)
            return adminUsageError(errors, "--function needs the id of an action definition");
        action.function = *function;
        if (const std::string* sub = option("sub")) {
            // An omitted --sub keeps the default of the action, but one that is given and
            // malformed is an error and not treated as omitted.
            const auto value = parseAdminWhole<int32_t>(*sub);
            if (!value)
                return adminUsageError(errors, "--sub needs a whole number (a loot or monster id)");
            action.functionSub = *value;
        }
        if (const std::string* amount = option("amount")) {
            const auto value = parseAdminAmount(*amount);
            if (!value)
                return adminUsageError(errors, "--amount needs a number");
            // The client takes the amount as a 32-bit integer: a larger one
            // would wrap into another amount (or a negative one), and a
            // fraction would be cut off.
            if (*value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
                return adminUsageError(errors, "--amount must lie between -2147483648 and 2147483647");
            // Tested on the value and not the spelling: "1e3" equals its truncation and passes as
            // 1000, while "2.5" truncates to 2 and is refused.
            if (*value != std::trunc(*value))
                return adminUsageError(errors, "--amount needs a whole number");
            action.amount = *value;
        }
        if (const std::string* reason = option("reason"))
            action.reason = *reason;
    } else if (line.command == "set-role") {
        // Two tests in one: the text must be a whole number, and isRole must know it, so "1" is a
        // valid number but no valid role.
        const auto value = option("role") ? parseAdminWhole<int32_t>(*option("role")) : std::nullopt;
        if (!value || !AdminTable::isRole(*value))
            return adminUsageError(errors, "--role needs 0 (none), 2 (admin) or 3 (moderator)");
        role = *value;
    } else if (line.command == "set-last-view-time") {
        // The client reads the time as a 32-bit int of server seconds.
        const auto value = option("time") ? parseAdminWhole<int32_t>(*option("time")) : std::nullopt;
        if (!value || *value < 0)
            return adminUsageError(errors, "--time needs server seconds from 0 to 2147483647");
        viewTime = *value;
    } else if (line.command == "set-medals") {
        // Parsing as a 32-bit integer sets the upper limit: 2147483648 does not fit and fails in
        // the parser, and the sign test removes the negatives.
        const auto value = option("medals") ? parseAdminWhole<int32_t>(*option("medals")) : std::nullopt;
        if (!value || *value < 0)
            return adminUsageError(errors, "--medals needs a count from 0 to 2147483647");
        medals = *value;
    } else {
        // The grant-offer branch. Offer ids are unsigned 32-bit, so "-1" is refused and 4294967295
        // is the largest one accepted.
        const auto value = option("offer") ? parseAdminWhole<uint32_t>(*option("offer")) : std::nullopt;
        if (!value)
            return adminUsageError(errors, "--offer needs an offer id");
        offerId = *value;
    }

    const auto database = openAdminStorage(*dbPath, errors);
    if (!database)
        return 1;
    try {
        // Checked before any write, so a mistyped id gives an error instead of rows that belong to
        // no player.
        if (!PlayerTable::findById(*database, *playerId)) {
            errors << "standin admin: no player " << *playerId << " in " << *dbPath << "\n";
            return 1;
        }
        if (line.command == "queue-action") {
            const int64_t id = AdminTable::queueAction(*database, *playerId, action, now);
            out << "queued action " << id << " for player " << *playerId << "\n";
        } else if (line.command == "set-role") {
            AdminTable::setRole(*database, *playerId, role, now);
            out << "player " << *playerId << " has role " << role << "\n";
        } else if (line.command == "set-last-view-time") {
            PvpViewTimes::setLastViewTime(*database, *playerId, viewTime);
            out << "player " << *playerId << " was last viewed at " << viewTime << "\n";
        } else if (line.command == "set-medals") {
            PlayerCompetition::setMedals(*database, *playerId, medals);
            out << "player " << *playerId << " has " << medals << " medals\n";
        } else {
            AdminTable::grantOffer(*database, *playerId, offerId, now);
            out << "player " << *playerId << " holds offer " << offerId << "\n";
        }
    } catch (const DatabaseError& failure) {
        errors << "standin admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

// Absent and malformed look the same to the caller. A command for which the option is optional has
// to test its presence in the map first if it wants to reject a malformed value.
std::optional<int64_t> adminOptionWhole(const AdminOptions& options, std::string_view name) {
    const auto found = options.find(name);
    return found == options.end() ? std::nullopt : parseAdminWhole<int64_t>(found->second);
}

// Accepts fractions and exponents but no infinity or NaN; as with the whole-number version,
// nullopt does not tell absent from malformed.
std::optional<double> adminOptionNumber(const AdminOptions& options, std::string_view name) {
    const auto found = options.find(name);
    return found == options.end() ? std::nullopt : parseAdminAmount(found->second);
}

// Tests for the file first and only then opens it. The error_code form of exists does not throw
// for a failed lookup; it returns false, so a path that cannot be examined is reported as a
// missing file too.
std::unique_ptr<Database> openAdminStorage(const std::string& dbPath, std::ostream& errors) {
    std::error_code existsError;
    if (!std::filesystem::exists(dbPath, existsError)) {
        errors << "standin admin: no server file " << dbPath << "\n";
        return nullptr;
    }
    // The services bring their tables' definitions with them through addSchema, so all of them are
    // registered before the registry is handed to openStorage, even though the command will answer
    // no client request.
    ServiceRegistry services;
    registerAllServices(services);
    std::string error;
    auto database = openStorage(dbPath, services, &error);
    if (!database)
        errors << "standin admin: " << error << "\n";
    return database;
}

} // namespace standin
