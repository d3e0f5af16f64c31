#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace standin {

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
//
// `arguments` are those after "admin"; options take "--name value" or
// "--name=value". "--function" is the id of the client's action definition.
// The file must exist and hold the player (add-filtered-word: the word must
// be one new word of letters and digits; it filters pet names). Prints one line of what was done
// to `out`; returns 0, 1 when the file or player is missing, 2 on a usage
// error (the reason and the usage go to `errors`). `now` stamps the change.
int runAdminCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors,
                    int64_t now);

} // namespace standin
