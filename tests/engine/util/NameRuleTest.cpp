#include "engine/util/NameRule.h"

#include "support/NameRuleCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::NameRule;

TEST(NameRule, OneRuleForEveryName) {
    struct Case {
        std::string name;
        bool isAcceptable;
    };
    const std::string eAcute = "\xC3\xA9";
    std::string sixteenAccents;
    for (int i = 0; i < 16; ++i)
        sixteenAccents += eAcute;
    const std::vector<Case> cases = {
        {"Al", true},
        {"Ann Lee", true},
        {sixteenAccents, true},
        {"A", false},
        {std::string(17, 'x'), false},
        {sixteenAccents + eAcute, false},
        {"Al\tBo", false},
        {std::string("Al\0Bo", 5), false},
        {"Al\xC2\x85"
         "Bo",
         false}, // C1 control
        {"Al\xFF"
         "Bo",
         false}, // not UTF-8
        {"Al\xEF\xBF\xBD"
         "Bo",
         true}, // the replacement character itself
        {"Al\xE2\x80\xAE"
         "Bo",
         false}, // U+202E right-to-left override
        {"Al\xE2\x80\x8B"
         "Bo",
         false}, // U+200B zero-width space
        {"Al\xE2\x80\x8D"
         "Bo",
         false}, // U+200D zero-width joiner
        {"Al\xEF\xBB\xBF"
         "Bo",
         false}, // U+FEFF
        {"Al\xC2\xAD"
         "Bo",
         false}, // U+00AD soft hyphen
        {"Al\xE2\x80\xA8"
         "Bo",
         false}, // U+2028 line separator
        {"Al\xE2\x80\xA9"
         "Bo",
         false},                                     // U+2029 paragraph separator
        {"  ", false},                               // nothing visible
        {"\xE3\x80\x80\xE3\x80\x80", false},         // U+3000 twice
        {"\xC2\xA0\xE2\x80\x83", false},             // no-break space, em space
        {"\xF3\xA0\x80\x81\xF3\xA0\x80\xA0", false}, // tag characters (Cf)
    };
    for (const Case& entry : cases)
        EXPECT_EQ(NameRule::isAcceptable(entry.name), entry.isAcceptable) << entry.name;
}

// The client's side of the cases the stand-in's service is run on too.
TEST(NameRule, TheEdgesGiveTheNameAsStored) {
    for (const vex::test::NameRuleCase& entry : vex::test::nameRuleEdgeCases())
        EXPECT_EQ(NameRule::accepted(entry.name), entry.stored) << entry.what;
}

} // namespace
