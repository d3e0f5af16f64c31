// hud_probe: HUD elements, dialogs, maps and screens built from the art
// library on a headless stage (see HudProbe.h).

#include "hud_probe/HudProbe.h"
#include "tool_support/ToolHelp.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// One string built from adjacent literals, which the language joins with nothing in between. Each
// printed row therefore has to carry its own \n, and a literal that stops in the middle of a row
// needs its trailing space: "[--tips " followed by "N]\n" prints as "[--tips N]". A comma between
// two pieces would break the declaration, and a lost \n would run two rows together. Quotes and
// JSON braces belong to the text, so quotes are escaped.
constexpr const char* kHudProbeUsage =
    "usage: hud_probe [--art <library.zip>]... --symbol <Name> [--player <json>] [--bind <key>=<json>]...\n"
    "                 [--tree [--geometry]] [--print-events <type,...>] [--input] [--clicks]\n"
    "                 [--protrude <type> <amount>] [--trace-list] [run options]\n"
    "                 list script lines: <frame> update-list | filters <element> <rarity> | refresh |\n"
    "                 party-slot <party> <slot> <pet index|-1> | tap-entry <n>; --trace-list prints built,\n"
    "                 centre, entries and finishScroll lines, for a dragable list\n"
    "                 shown, target, drag, drop and floating\n"
    "       hud_probe --symbol AttackingPartyMC|DefendingPartyMC [--party <json list>] [--side 1|-1]\n"
    "                 [--trace-party] [run options]   (script lines \"<frame> party in|out\")\n"
    "       hud_probe --player-data <reply.amf> --symbol <Name> [--crystals <element>:<attack>:<defence>,...]\n"
    "                 [--sockets <talisman>=<lock>,...] [--print-crystals] [run options]   (storage, socket\n"
    "                 and lunar lines; \"<frame> answer <n>\" answers a stand-in's callback)\n"
    "       hud_probe --economy <scenario.json>|--player-data <reply.amf> [--print-player] [--print-sounds] [--print-card]\n"
    "                 [--print-skills] [--print-bestiary] [--print-breeding] [--print-jobs] [--print-crystallizer]\n"
    "                 [--print-cryo] [--print-fusion] [--symbol <Name>] [run options]   (\"<frame> player checkBattleEggQueue|checkBattleCrystalQueue\"\n"
    "                 runs that check of the player)\n"
    "       hud_probe [--symbol <Name>] --trace-art [run options]   (per frame: <frame> text <path> <text>,\n"
    "                 <frame> clip <path> <frame> <label|-> playing|stopped, where they changed,\n"
    "                 <frame> at <path> <x> <y> where a named child of a queued dialog moved)\n"
    "       hud_probe --art-table\n"
    "       hud_probe --widget ScrollCollection|ScrollCollectionDragable --items N [--trace-scroll] [run "
    "options]\n"
    "       hud_probe --script <file> [--mode N] [--print-dialogs] [--trace-curtain] [--texts <en.json>]\n"
    "                 [--player-data <reply.amf>] [--print-urls] [--news <news file>] [--social none|out|in]\n"
    "                 [run options]   (\"<frame> type <instance name>\n"
    "                 <text>\" types the rest of the line into that text field of the active dialog)\n"
    "       hud_probe --player-data <reply.amf> [--set <game var>=<value>]... [--clock <server seconds>]\n"
    "                 [--purchased <store item id>@<server seconds>]... --symbol <Name> [--chest <reward json> --show-reward] [run options]\n"
    "       hud_probe --player-data <reply.amf> [--ratings <planet>:<battle>=<bits>,...] [--print-campaign] [--print-planets]\n"
    "                 --script <file> (lines \"<frame> mission <battle id>\") [run options]\n"
    "       hud_probe --player-data <reply.amf> [--ratings ...] --print-battles --script <file>   (\"<frame> battle\n"
    "                 <member> <arguments as JSON>\" for each battle call of the opened dialogs: the loot roll, the\n"
    "                 enemies, the start, the style)\n"
    "       hud_probe --player-data <reply.amf> --symbol TournamentListScrollMC [--print-trials] [run options]\n"
    "       hud_probe --leaderboard-reply <reply.json> --symbol TournamentsInfoMC [--tree [--geometry]] [run options]\n"
    "       hud_probe --friends <json> --symbol FriendsScrollCollectionMC [--tree] [run options]   (script lines\n"
    "                 \"<frame> page 1|2|3\")\n"
    "       hud_probe --loading plain|first [--progress <done>/<steps>[,<level>/<cap>][,initial]] [--tips "
    "N]\n"
    "                 [--level-up <frame>] [--debug-players <json list>] [--print-loading] [run options]\n"
    "       hud_probe --economy <scenario.json> --bar <luid|building name> [--print-bar] [--trace-bar]\n"
    "                 [run options]\n"
    "       hud_probe --economy <scenario.json> [--item-level <loot id>=<level>]... [--clock <server seconds>]\n"
    "                 [--symbol <Name> [--bind <key>=<json>]... [--tree [--geometry]]] [--print-dialogs]\n"
    "                 [run options]\n"
    "       hud_probe --player-data <reply.amf>|--economy <scenario.json> [--encounters <id>:<form>=seen|owned,...]\n"
    "                 --symbol <Name> [--print-journal] [run options]\n"
    "       hud_probe --main-hud --economy <scenario.json>|--player-data <reply.amf> [--print-hud] [run "
    "options]\n"
    "       hud_probe --map campaign [--player-data <reply.amf>] [--return <planet id>] [--boss] "
    "[--print-map]\n"
    "                 [run options]\n"
    "       hud_probe --map challenge --state <state.json> [--player <id>] [--alliance <id>] [--return "
    "<planet>]\n"
    "                 [--mode 0|1|2] [--clock <server seconds>] [--print-grid] [run options]\n"
    "                 [--hud [--trace-challenge] [--tree [--geometry]]]   (the challenge screen over the map)\n"
    "                 [--trace-art]   (script line \"<frame> open <creator> [<JSON>]\" over the screen; name object\n"
    "                 {\"$challengePlanet\": id})\n"
    "       hud_probe --onboarding <direction> --text <key> [--art <library.zip>] [--texts <en.json>]\n"
    "                 [--stage WxH] [--screenshot <png>]\n"
    "       hud_probe --player-data <reply.amf> [--player-alliance <reply.json>] [--players <list.json>]\n"
    "                 [--trace-options] [--print-sends] --symbol <Name> [run options]   (script lines\n"
    "                 \"<frame> friend <member id|none>\"; name objects {\"$player\"}, {\"$playerInfo\"}, {\"$member\"})\n"
    "                 [--alliance-messages <list.json>] [--trace-list]   (script line \"<frame> panel on|off\";\n"
    "                 --trace-list prints \"<frame> rows <id>:<y>:<h>,...\"; name object {\"$battleLog\": {...}})\n"
    "                 [--chat-messages <list.json>] [--set playerType=<0-3>]   (global chat: script lines\n"
    "                 \"<frame> options <message id>\", \"<frame> press <ArtClass>\" on the options popup)\n"
    "                 [--chat <x>[,<hostX>]] [--trace-chat]   (the chat window under a host: script lines\n"
    "                 \"<frame> chat open|close|retract|keep <0|1>|tab <global|alliance>|room <a-d>|page <left|right>\")\n"
    "                 (with --print-sends: script line \"<frame> reply <service> <json list>\" answers the oldest\n"
    "                 unanswered transaction of the service; \"<frame> options <member id>\" on a member list)\n"
    "       hud_probe --economy <scenario.json> --script <file> [--print-party <id>] [run options]   (script\n"
    "                 lines \"<frame> drag|drop <monster id> <x> <y>\", \"<frame> drop-slot <slot> <x> <y>\" on the\n"
    "                 queued party editor (a drop without one: on the queued challenge team picker); slot, list, party and size lines; \"<frame> end-time <server seconds>\" on the\n"
    "                 queued under-attack notice)\n"
    "       hud_probe --player-data <reply.amf> --tournaments <replies.json> [run options]   (the tournament\n"
    "                 replies and \"stakes\": [win, lose]; name objects {\"$pool\": id}, {\"$challenge\": id},\n"
    "                 {\"$tournament\": id}; with --symbol MPTournamentsPoolMC script line \"<frame> pool <pool id>\")\n"
    "       hud_probe --player-data <reply.amf> [--tournaments <replies.json>] [--name <text>] [--print-hub]\n"
    "                 --script <file> [run options]   (--name sets the player's name; --print-hub prints the open\n"
    "                 tournaments hub, its panel and its registration view after a frame that changed them)\n"
    "       hud_probe --battle-log <file.json> [--trace-inbox] --symbol InboxScrollCollectionMC [run options]\n"
    "                 ({\"log\": [log entries], \"players\": [player objects]} set as their replies would;\n"
    "                 --trace-inbox prints \"<frame> inbox rows <n> visible <0|1>\" and \"<frame> loading done <key>\";\n"
    "                 name object {\"$gift\": <server gift object>})\n"
    "       hud_probe --player-data <reply.amf> --print-sends [--trace-art] --script <file> [run options]   (script\n"
    "                 line \"<frame> revenge <battle id> <attacker id>\": the queued inboxDialog's revenge for a row)\n"
    "       run options: [--stage WxH] [--frames N] [--script <file>] [--screenshot <png>] [--seed <n>]\n";

} // namespace

// Makes two calls in a fixed order: the help check gets the first look at the command line, and
// hudprobe::run is reached only when that check gives no answer. Both receive the same argument
// vector and the standard streams, so results and error text can be redirected separately. The
// process exit status is whatever number the deciding call returns; nothing is translated here, so
// a new status code in either call reaches the shell or calling script unchanged.
int main(int argc, char** argv) {
    // Starting at argv + 1 leaves out the program name, so index 0 is the first real argument. For
    // "hud_probe --art-table" argc is 2 and the vector holds the one string "--art-table"; with no
    // arguments it is empty, and it is still passed on. The strings are copies, so later code does
    // not depend on the argv array.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The condition tests whether the optional holds a value, not what the value is. An answer of
    // 0 therefore ends the program just as an answer of 2 does, and only an empty result lets the
    // run begin. Testing *answered instead would carry on into the run after an answer of 0. The
    // check stands before hudprobe::run so that a question about usage is settled without starting
    // any of the run's work. The variable lives only inside this if statement.
    if (const auto answered =
            toolhelp::answerHelpOrUnknown("hud_probe", kHudProbeUsage, arguments, std::cout, std::cerr))
        return *answered;
    // Reached only with an empty answer from the help check. The streams are passed in rather than
    // used directly by the callee, which lets run be called with other streams, such as string
    // streams, and its text be compared. Its return value becomes the exit status, so it has to
    // stay within what the platform can report to a parent process.
    return hudprobe::run(arguments, std::cout, std::cerr);
}
