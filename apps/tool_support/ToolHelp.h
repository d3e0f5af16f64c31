#pragma once

// The command line's first check in every tool of apps/: `--help` prints the
// tool's usage and exits 0; an option its usage does not name exits 2 with
// one line naming it. The usage text is the one list of options, so a parser
// cannot take an option its help leaves out (tests/tools checks the sources).

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace toolhelp {

// Every "--name" of a usage text, without the dashes, in order, once each.
inline std::vector<std::string> namedOptions(std::string_view usage) {
    const auto isNameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    };
    std::vector<std::string> names;
    for (size_t at = usage.find("--"); at != std::string_view::npos; at = usage.find("--", at)) {
        // "--" inside a word ("a--b") or a run of dashes is no option.
        const bool startsWord = at == 0 || !isNameChar(usage[at - 1]);
        size_t end = at + 2;
        while (end < usage.size() && isNameChar(usage[end]))
            ++end;
        if (startsWord && end > at + 2 && usage[at + 2] != '-') {
            std::string name(usage.substr(at + 2, end - at - 2));
            bool isKnown = false;
            for (const std::string& known : names)
                isKnown = isKnown || known == name;
            if (!isKnown)
                names.push_back(std::move(name));
        }
        at = end;
    }
    return names;
}

// The option an argument names ("--seed=4" -> "seed"); nullopt for an argument
// that is no option ("-", "--", a file name).
inline std::optional<std::string> optionOf(std::string_view argument) {
    if (argument.size() <= 2 || argument.substr(0, 2) != "--" || argument[2] == '=')
        return std::nullopt;
    const std::string_view body = argument.substr(2);
    return std::string(body.substr(0, body.find('=')));
}

// An exit code when the command line is a help request (usage on `out`, 0) or
// names an option neither the usage nor `isAlsoKnown` knows (one line on
// `errors`, 2); nullopt when the tool's own parser goes on. Options after a
// lone "--" are left to the parser.
inline std::optional<int>
answerHelpOrUnknown(std::string_view tool, std::string_view usage, const std::vector<std::string>& arguments,
                    std::ostream& out, std::ostream& errors,
                    const std::function<bool(const std::string&)>& isAlsoKnown = {}) {
    const std::vector<std::string> known = namedOptions(usage);
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            out << usage;
            if (!usage.empty() && usage.back() != '\n')
                out << "\n";
            return 0;
        }
    }
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        const std::optional<std::string> name = optionOf(argument);
        if (!name)
            continue;
        bool isKnown = isAlsoKnown && isAlsoKnown(*name);
        for (const std::string& option : known)
            isKnown = isKnown || option == *name;
        if (!isKnown) {
            errors << tool << ": unknown option --" << *name << " (" << tool << " --help lists them)\n";
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace toolhelp
