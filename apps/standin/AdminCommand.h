#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

class Database;

// An admin command's options by name.
using AdminOptions = std::map<std::string, std::string, std::less<>>;

// The operator's commands on the server's file, the only way besides the
// developer service "createCrmAction" that admin actions, roles and offers
// come about (never from an ordinary session):
//
//   standin admin --db=<file> queue-action --player <id> --function <id>
//                 [--sub <id>] [--amount <n>] [--reason <text>]
//   standin admin --db=<file> set-role --player <id> --role <0|2|3>
//   standin admin --db=<file> grant-offer --player <id> --offer <id>
//   standin admin --db=<file> add-filtered-word <word>
//   standin admin --db=<file> set-last-view-time --player <id> --time <t>
//   standin admin --db=<file> add-tournament --rarity <name> --register <s>
//                 --start <s> --finish <s> [--restrict <id>]
//   standin admin --db=<file> challenge-event|challenge-match|challenge-capture ...
//                 (ChallengeServices.h)
//
// `arguments` are those after "admin"; options take "--name value" or
// "--name=value". "--function" is the id of the client's action definition.
// The file must exist and hold the player (add-filtered-word: the word must
// be one new word of letters and digits; it filters pet names). Prints one line of what was done
// to `out`; returns 0, 1 when the file or player is missing, 2 on a usage
// error (the reason and the usage go to `errors`). `now` stamps the change.
int runAdminCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors,
                    int64_t now);

// For the commands other services add: an option's whole number or finite
// number, none when it is absent or not one; and the server file opened as
// the server opens it, null (reported to `errors`) when it cannot be or is
// not there, so a mistyped path leaves no empty server file behind.
std::optional<int64_t> adminOptionWhole(const AdminOptions& options, std::string_view name);
std::optional<double> adminOptionNumber(const AdminOptions& options, std::string_view name);
std::unique_ptr<Database> openAdminStorage(const std::string& dbPath, std::ostream& errors);

} // namespace standin
