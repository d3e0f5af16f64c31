/*
 * Turns play-script text into a flat list of PlayStep values, giving up on the whole script at the
 * first line it cannot read. The three parsing entry points differ in where the text comes from
 * and how it is cut into numbered lines; all of them end in parseLines, which hands includes to
 * includeSteps and other lines to parseStep. parseStep checks the words of a line against the
 * kForms table, which kindName reads too. includeSteps calls parseLines again one level deeper.
 * Failures travel up as text through the error pointer, each level putting its own place in front.
 */
#include "client/PlayScript.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace client {

namespace {

using Kind = PlayStep::Kind;

// The shape of one step's line: its name, then a word if it needs one, then its numbers. parseStep
// checks the count of numbers against it before it reads them.
struct StepForm {
    std::string_view name;
    Kind kind;
    // Numbers the step needs, and how many more it may take.
    int required;
    // When given, the extra number is a frame limit that parseStep moves to PlayStep::frameLimit;
    // for a drag it is the milliseconds and stays among the numbers.
    int optional;
    // Whether a word comes first (before the numbers).
    bool hasWord;
};

// A new kind of step needs a row here, or it can be neither parsed nor named. Names must be
// unique, and must stay string literals because kindName returns their data as a C string.
// "include" has no row: parseLines takes it before any step is looked up.
constexpr std::array kForms{
    StepForm{"tap", Kind::Tap, 2, 0, false},
    StepForm{"drag", Kind::Drag, 4, 1, false},
    StepForm{"long-press", Kind::LongPress, 2, 0, false},
    StepForm{"wheel", Kind::Wheel, 1, 0, false},
    StepForm{"key", Kind::Key, 0, 0, true},
    StepForm{"resize", Kind::Resize, 2, 0, false},
    StepForm{"wait", Kind::Wait, 1, 0, false},
    StepForm{"wait-mode", Kind::WaitMode, 0, 1, true},
    StepForm{"wait-dialog", Kind::WaitDialog, 0, 1, true},
    StepForm{"press", Kind::Press, 0, 1, true},
    StepForm{"press-if-shown", Kind::PressIfShown, 0, 1, true},
    StepForm{"expect-mode", Kind::ExpectMode, 0, 1, true},
    StepForm{"expect-dialog", Kind::ExpectDialog, 0, 1, true},
    StepForm{"expect-no-dialog", Kind::ExpectNoDialog, 0, 1, false},
    StepForm{"expect-text", Kind::ExpectText, 0, 1, true},
    StepForm{"expect-no-text", Kind::ExpectNoText, 0, 1, true},
    StepForm{"expect-currency", Kind::ExpectCurrency, 1, 1, true},
    StepForm{"expect-pets", Kind::ExpectPets, 1, 1, false},
    StepForm{"expect-exit", Kind::ExpectExit, 1, 1, false},
    StepForm{"fight", Kind::Fight, 0, 1, false},
};

// Returns a view into the same text, so nothing is copied. Files are read in binary, so "\r"
// counts as blank here to drop what a Windows line end leaves behind.
std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Words split at blanks; a double-quoted part (with \" and \\ inside) is one
// word that may hold blanks, also when it follows other characters
// (StoreDialog/"Buy now").
bool splitWords(std::string_view text, std::vector<std::string>& words, std::string* error) {
    // Example: StoreDialog/"Buy now" 60 gives two words, StoreDialog/"Buy now" with its quotes,
    // and 60. Words are appended to what the vector holds, and after a failure those read so far
    // remain in it.
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        if (at >= text.size())
            break;
        std::string word;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') {
            if (text[at] != '"') {
                word += text[at++];
                continue;
            }
            // Quotes stay in the word: they tell a text from a name.
            word += text[at++];
            bool closed = false;
            while (at < text.size()) {
                const char c = text[at++];
                // The backslash is dropped and the character after it taken as it is, so \"
                // neither closes the quote nor ends the word.
                if (c == '\\' && at < text.size()) {
                    word += text[at++];
                    continue;
                }
                word += c;
                if (c == '"') {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                *error = "an unclosed quote";
                return false;
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Takes digits with an optional leading minus; a lone "-", a "+" or a decimal point gives nothing.
// Nine digits at most keep the sum far from overflow, and the check against kLargestNumber then
// narrows the range: 100000000 passes, 100000001 does not.
std::optional<int64_t> wholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > PlayScript::kLargestNumber)
        return std::nullopt;
    return negative ? -value : value;
}

// The limit used when the line gives none. Kinds without a case of their own, also those that wait
// for nothing, get kExpectFrames.
int64_t defaultFrames(Kind kind) {
    switch (kind) {
    case Kind::WaitMode:
    case Kind::WaitDialog:
        return PlayScript::kWaitFrames;
    case Kind::Press:
        return PlayScript::kPressFrames;
    case Kind::PressIfShown:
        return PlayScript::kMaybeFrames;
    case Kind::ExpectExit:
        return PlayScript::kExitFrames;
    case Kind::Fight:
        return PlayScript::kFightFrames;
    default:
        return PlayScript::kExpectFrames;
    }
}

// The text must hold at least one word, since words.front() is read unchecked; parseLines sees to
// that by trimming and skipping empty lines. On failure the reason goes into error without a line
// number, which the caller adds.
std::optional<PlayStep> parseStep(std::string_view text, int32_t line, std::string* error) {
    std::vector<std::string> words;
    if (!splitWords(text, words, error))
        return std::nullopt;
    const StepForm* form = nullptr;
    for (const StepForm& candidate : kForms) {
        if (candidate.name == words.front())
            form = &candidate;
    }
    if (!form) {
        *error = "\"" + words.front() + "\" is no step (tap, drag, long-press, wheel, key, resize, wait, "
                 "wait-mode, wait-dialog, press, fight, expect-..., include)";
        return std::nullopt;
    }
    // A long press or a drag may start on a target instead of a point:
    // "long-press tile:habitat", "drag tile:habitat <dx> <dy> [ms]".
    StepForm targeted = *form;
    // A first word that is no number marks the target form. It works on a copy of the table row,
    // and form then points at that copy, so the checks below need no special case. "drag
    // tile:habitat 40 -20 500" becomes one word, two required numbers and one optional.
    if ((form->kind == Kind::LongPress || form->kind == Kind::Drag) && words.size() >= 2 &&
        !wholeNumber(words[1])) {
        targeted.hasWord = true;
        targeted.required = form->kind == Kind::Drag ? 2 : 0;
        // "drag finger [ms]": the drag the first battle's finger shows;
        // "drag <target> <target> [ms]": from one to the other.
        if (form->kind == Kind::Drag && (words[1] == "finger" || (words.size() >= 3 && !wholeNumber(words[2])))) {
            targeted.required = 0;
            targeted.optional = 1;
        }
        form = &targeted;
    }
    PlayStep step;
    step.kind = form->kind;
    step.line = line;
    step.source = std::string(text);
    step.frameLimit = defaultFrames(form->kind);
    // The finger shows up once the battle's countdown is over.
    if (form->kind == Kind::Drag && words.size() >= 2 && words[1] == "finger")
        step.frameLimit = PlayScript::kPressFrames;
    size_t next = 1;
    if (form->hasWord) {
        if (words.size() < 2) {
            *error = std::string(form->name) + " needs what it is about";
            return std::nullopt;
        }
        step.word = words[1];
        next = 2;
        if (step.kind == Kind::Drag && words.size() >= 3 && !wholeNumber(words[2])) {
            step.toWord = words[2];
            next = 3;
        }
    }
    // Cannot wrap below zero: next is moved past a word only after that word is known to exist.
    const size_t given = words.size() - next;
    if (given < static_cast<size_t>(form->required) ||
        given > static_cast<size_t>(form->required + form->optional)) {
        *error = std::string(form->name) + " takes " + std::to_string(form->required) +
                 (form->optional ? " to " + std::to_string(form->required + form->optional) : std::string()) +
                 " numbers, not " + std::to_string(given);
        return std::nullopt;
    }
    for (size_t i = next; i < words.size(); ++i) {
        const auto number = wholeNumber(words[i]);
        if (!number) {
            *error = "\"" + words[i] + "\" is not a whole number of at most " +
                     std::to_string(PlayScript::kLargestNumber);
            return std::nullopt;
        }
        step.numbers.push_back(*number);
    }
    // The optional last number of a waiting step is its frame limit.
    const bool limitGiven = form->optional > 0 && given == static_cast<size_t>(form->required + form->optional);
    // Example: "expect-currency dust 5 120" has one required and one optional number, so 120
    // becomes the frame limit and numbers keeps just 5. Without the 120 the 5 stays and the
    // default limit holds. A drag is left out because its last number is a duration, not a limit.
    if (limitGiven && form->kind != Kind::Drag) {
        step.frameLimit = step.numbers.back();
        step.numbers.pop_back();
        if (step.frameLimit < 1) {
            *error = "a frame limit is at least 1";
            return std::nullopt;
        }
    }
    // Texts are compared without their quotes.
    if ((step.kind == Kind::ExpectText || step.kind == Kind::ExpectNoText) && step.word.size() >= 2 &&
        step.word.front() == '"' && step.word.back() == '"')
        step.word = step.word.substr(1, step.word.size() - 2);
    return step;
}

using Lines = std::vector<std::pair<int32_t, std::string_view>>;

// Numbers lines from 1. The views point into text, which must outlive the result. The loop runs
// once more at the very end, so "a\nb\n" gives a third, empty line and an empty text gives one;
// parseLines skips both.
Lines fileLines(std::string_view text) {
    Lines lines;
    int32_t line = 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(line++, text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Nothing means the file could not be opened. An empty file gives an empty string, which is a
// valid script without steps.
std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Declared ahead because includeSteps and parseLines call each other.
std::optional<PlayScript> parseLines(const Lines& lines, std::string* error, const std::filesystem::path& folder,
                                     int depth);

// "include <file>": the file's steps go in at this line, each written after
// the file's name and its own line, so a failure inside names both.
bool includeSteps(std::string_view text, int32_t line, const std::filesystem::path& folder, int depth,
                  PlayScript& script, std::string* error) {
    std::vector<std::string> words;
    if (!splitWords(text, words, error))
        return false;
    if (words.size() != 2) {
        *error = "include takes one file, not " + std::to_string(words.size() - 1) + " words";
        return false;
    }
    std::string name = words[1];
    // A file name with blanks needs quotes in the script; they are no part of the path.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    // Checked before the file is read, so a file that includes itself ends here instead of
    // recursing without end. The outermost script has depth 0; a file at depth kDeepestInclude may
    // hold steps but no include.
    if (depth >= PlayScript::kDeepestInclude) {
        *error = "includes nest deeper than " + std::to_string(PlayScript::kDeepestInclude) + " at " + name +
                 " (a file that includes itself?)";
        return false;
    }
    // An absolute name replaces the folder, as path's "/" does. Below, the included file's own
    // folder is passed on, so its includes are found relative to it and not to the outer script.
    const std::filesystem::path path = folder / name;
    const auto content = readText(path);
    if (!content) {
        *error = "cannot read the included " + path.string();
        return false;
    }
    std::string reason;
    auto included = parseLines(fileLines(*content), &reason, path.parent_path(), depth + 1);
    if (!included) {
        *error = name + ": " + reason;
        return false;
    }
    for (PlayStep& step : included->steps) {
        step.source = name + ":" + std::to_string(step.line) + ": " + step.source;
        step.line = line;
        script.steps.push_back(std::move(step));
    }
    return true;
}

std::optional<PlayScript> parseLines(const Lines& lines, std::string* error, const std::filesystem::path& folder,
                                     int depth) {
    PlayScript script;
    for (const auto& [line, raw] : lines) {
        std::string_view text = trimmed(raw);
        // "#" makes a comment only as the first character of a line that is not blank.
        if (text.empty() || text.front() == '#')
            continue;
        std::string reason;
        // Compares the whole first word, so a name that merely starts with "include" is looked up
        // as a step. A bare "include" also goes this way and gets the message about its missing
        // file.
        if (text.substr(0, text.find_first_of(" \t")) == "include") {
            if (!includeSteps(text, line, folder, depth, script, &reason)) {
                *error = "line " + std::to_string(line) + ": " + reason;
                return std::nullopt;
            }
            continue;
        }
        auto step = parseStep(text, line, &reason);
        if (!step) {
            *error = "line " + std::to_string(line) + ": " + reason;
            return std::nullopt;
        }
        script.steps.push_back(std::move(*step));
    }
    return script;
}

} // namespace

std::optional<PlayScript> PlayScript::parse(std::string_view text, std::string* error, const std::string& folder) {
    return parseLines(fileLines(text), error, folder, 0);
}

// A path without a folder has an empty parent, so its includes are looked for from the current
// folder, as with parse's default.
std::optional<PlayScript> PlayScript::load(const std::string& path, std::string* error) {
    const auto content = readText(path);
    if (!content) {
        *error = "cannot read " + path;
        return std::nullopt;
    }
    return parseLines(fileLines(*content), error, std::filesystem::path(path).parent_path(), 0);
}

std::optional<PlayScript> PlayScript::parseInline(std::string_view steps, std::string* error) {
    // ";" inside quotes belongs to the text.
    Lines lines;
    int32_t index = 1;
    size_t start = 0;
    bool quoted = false;
    // Runs one past the end so that the last step is added without a closing ";". Example: press
    // "a;b"; wait 5 is cut once, into press "a;b" and wait 5, whose leading blank parseLines
    // trims.
    for (size_t at = 0; at <= steps.size(); ++at) {
        if (at < steps.size() && steps[at] == '"' && (at == 0 || steps[at - 1] != '\\'))
            quoted = !quoted;
        if (at == steps.size() || (steps[at] == ';' && !quoted)) {
            lines.emplace_back(index++, steps.substr(start, at - start));
            start = at + 1;
        }
    }
    return parseLines(lines, error, {}, 0);
}

// The pointer goes to a literal in the table and stays valid for the whole run. "?" is for a kind
// without a row.
const char* PlayScript::kindName(PlayStep::Kind kind) {
    for (const StepForm& form : kForms) {
        if (form.kind == kind)
            return form.name.data();
    }
    return "?";
}

} // namespace client
