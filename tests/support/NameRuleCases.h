#pragma once

// The edges of the player-name rule, run against the client's rule and
// against the stand-in's service alike: both must give the same answer.

#include <optional>
#include <string>
#include <vector>

namespace vex::test {

struct NameRuleCase {
    const char* what;
    std::string name;
    // The name as sent and stored; nothing when refused.
    std::optional<std::string> stored;
};

inline std::vector<NameRuleCase> nameRuleEdgeCases() {
    return {
        {"two letters", "ab", "ab"},
        {"spaces before one letter", "  x", std::nullopt},
        {"a no-break space after one letter", "a\xC2\xA0", std::nullopt},
        {"tabs before two letters", "\t\tab", "ab"},
        {"a byte-order mark before two letters",
         "\xEF\xBB\xBF"
         "ab",
         "ab"},
        {"white space at both ends",
         " \xE3\x80\x80"
         "Al Bo\xC2\xA0 ",
         "Al Bo"},
        {"a tab inside", "Al\tBo", std::nullopt},
        {"Hangul fillers", "\xE3\x85\xA4\xE3\x85\xA4", std::nullopt},                        // U+3164 twice
        {"Hangul choseong and jungseong fillers", "\xE1\x85\x9F\xE1\x85\xA0", std::nullopt}, // U+115F U+1160
        {"combining grapheme joiners", "\xCD\x8F\xCD\x8F", std::nullopt},                    // U+034F twice
        {"Braille blanks", "\xE2\xA0\x80\xE2\xA0\x80", std::nullopt},                        // U+2800 twice
        {"variation selectors", "\xEF\xB8\x80\xEF\xB8\x8F", std::nullopt},                   // U+FE00 U+FE0F
        {"half-width Hangul fillers", "\xEF\xBE\xA0\xEF\xBE\xA0", std::nullopt},             // U+FFA0 twice
        {"a filler beside a letter", "a\xE3\x85\xA4", "a\xE3\x85\xA4"},
        {"a zero-width space inside",
         "Al\xE2\x80\x8B"
         "Bo",
         std::nullopt},
        {"seventeen letters", std::string(17, 'x'), std::nullopt},
        {"sixteen letters inside spaces", "  " + std::string(16, 'x') + "  ", std::string(16, 'x')},
    };
}

} // namespace vex::test
