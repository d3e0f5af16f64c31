/*
 * Covers the "tmp=" tag that Utils puts on file names: adding it, recognising it and stripping it
 * again. The random tag is checked by form and range, the world builder tag by comparing two
 * calls.
 */
#include "engine/util/Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Utils;

TEST(UtilsHash, AddsATagWithTheRightSeparator) {
    // The tag's number, or -1 when `tagged` is not `name` + `separator` + "tmp=" + N.
    const auto tagNumber = [](const std::string& tagged, const std::string& name, char separator) {
        const std::string prefix = name + separator + "tmp=";
        const std::string digits =
            tagged.substr(0, prefix.size()) == prefix ? tagged.substr(prefix.size()) : "";
        // Rejecting empty text, a leading zero and non-digits up front means stol sees only a
        // plain positive number.
        if (digits.empty() || digits.front() == '0' ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return -1L;
        return std::stol(digits);
    };
    // The number varies between calls, so several draws are checked against the range 1 to 100000.
    for (int i = 0; i < 20; ++i) {
        const long n = tagNumber(Utils::addFilenameHash("ui/a.png"), "ui/a.png", '?');
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 100000);
    }
    // The name already has a query, so the tag must join it with '&' rather than open a second one
    // with '?'.
    EXPECT_GE(tagNumber(Utils::addFilenameHash("list.txt?x=1"), "list.txt?x=1", '&'), 1);
}

TEST(UtilsHash, WorldBuilderTagIsFixedForTheRun) {
    const std::string one = Utils::addWorldBuilderHash("a");
    const std::string two = Utils::addWorldBuilderHash("a");
    EXPECT_EQ(one, two);
    const std::string other = Utils::addWorldBuilderHash("b?x");
    EXPECT_EQ(other.substr(0, 4), "b?x&");
    // Drops "b?x&" and "a?" respectively, leaving just the tags, which must agree across different
    // names.
    EXPECT_EQ(other.substr(4), one.substr(2));
}

TEST(UtilsHash, DetectsTags) {
    // A tag counts only straight after '?' or '&', so "xtmp=1" and a bare "tmp=5" are not tags.
    const std::pair<const char*, bool> cases[] = {{"a.png?tmp=12", true},
                                                  {"a?x=1&tmp=3", true},
                                                  {"a.png", false},
                                                  {"a.png?xtmp=1", false},
                                                  {"tmp=5", false}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Utils::hasFilenameHash(name), expected) << name;
}

TEST(UtilsHash, RemovesEveryTagWithItsSeparator) {
    // The separator before a tag goes with it, and a following '&' is not turned into '?'. A
    // "tmp=" without digits is no tag and stays.
    const std::pair<const char*, const char*> cases[] = {
        {"a.png?tmp=12", "a.png"}, {"a?x=1&tmp=3", "a?x=1"},     {"a.png?tmp=12&x=1", "a.png&x=1"},
        {"a?tmp=1&tmp=2", "a"},    {"a.png?tmp=", "a.png?tmp="},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Utils::removeFilenameHash(name), expected) << name;
    EXPECT_EQ(Utils::removeFilenameHash(Utils::addFilenameHash("x/y.zip")), "x/y.zip");
}

} // namespace
