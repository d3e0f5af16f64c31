/*
 * Checks how form text is split into fields and unescaped, including escapes that are cut short or
 * malformed, which stay as written.
 */
#include "standin/FormFields.h"

#include <gtest/gtest.h>

namespace standin::test {
namespace {

TEST(FormFields, DecodesPlusAsSpaceAndEscapesAsTheClientWroteThem) {
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"a+b%2Bc", "a b+c"},
        {"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
        {"100%", "100%"},
        {"%zz", "%zz"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(FormFields::decode(item.text), item.decoded) << item.text;
}

TEST(FormFields, LastValueWinsAndAMissingValueIsEmpty) {
    // The empty piece between the two ampersands adds no field, so only uuid and flag are counted
    // below.
    const FormFields form = FormFields::parse("uuid=a&&flag&uuid=b%20c");
    EXPECT_EQ(form.get("uuid"), "b c");
    EXPECT_TRUE(form.has("flag"));
    EXPECT_EQ(form.get("flag"), "");
    EXPECT_FALSE(form.has("missing"));
    EXPECT_EQ(form.all().size(), 2u);
}

} // namespace
} // namespace standin::test
