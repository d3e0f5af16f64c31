/*
 * Pins the AMF3 encoding down byte for byte and checks that decoding restores values, types and
 * sharing. encode and decode pass one value through a ByteArray, and hex and fromHex translate
 * between bytes and the text used in the expectations. Small classes stand for the ways a type can
 * be described: declared fields, dynamic members, its own byte format and a second name for a
 * field. The class registry outlives a single test, so the fixture registers the aliases again
 * before each one.
 */
#include <cmath>
#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/lang/Array.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Date.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// ---- classes restored from data -----------------------------------------------------

class AmfItem : public rt::Object {
    RT_DECLARE_CLASS(AmfItem)
public:
    int32_t m_Count = 0;
    std::string m_Name;
    double m_Weight = 0;
    bool m_IsRare = false;
    uint32_t m_Flags = 0;
    // Holds another item of the same class, which lets a test build chains and even an item that
    // owns itself. Such a loop has to be cut by hand, since shared pointers never free it.
    std::shared_ptr<AmfItem> m_Next;
    // Computed from m_Count and without a setter, so there is nothing to restore and the encoding
    // leaves it out.
    int32_t doubled() const { return m_Count * 2; }
};
// The order of the field calls is the order of the members in the encoded bytes, so moving a line
// here changes the encoding.
RT_DEFINE_CLASS(AmfItem, "com.vexmoor.test.amf", rt::Object, [](rt::ClassBuilder<AmfItem>& builder) {
    builder.field("m_Count", &AmfItem::m_Count)
        .field("m_Name", &AmfItem::m_Name)
        .field("m_Weight", &AmfItem::m_Weight)
        .field("m_IsRare", &AmfItem::m_IsRare)
        .field("m_Flags", &AmfItem::m_Flags)
        .field("m_Next", &AmfItem::m_Next)
        .accessor("doubled", &AmfItem::doubled);
})

class AmfBag : public rt::Object {
    RT_DECLARE_CLASS(AmfBag)
public:
    int32_t m_Id = 0;
};
// dynamic() lets an instance keep members besides m_Id. AmfItem lacks it and loses such members
// when read.
RT_DEFINE_CLASS(AmfBag, "com.vexmoor.test.amf", rt::Object,
                [](rt::ClassBuilder<AmfBag>& builder) { builder.field("m_Id", &AmfBag::m_Id).dynamic(); })

// Writes a code and one nested value of its own.
class AmfBlob : public rt::Object {
    RT_DECLARE_CLASS(AmfBlob)
public:
    int32_t m_Code = 0;
    rt::Value m_Payload;
    void writeExternal(rt::ByteArray& output) const override {
        output.writeInt(m_Code);
        // Goes through the same output as the enclosing value, so the payload shares its reference
        // tables and can refer back to strings and objects already written.
        output.writeObject(m_Payload);
    }
    void readExternal(rt::ByteArray& input) override {
        // Must read in the order and with the widths writeExternal used. The bytes carry no field
        // names, so a mismatch would shift everything that follows.
        m_Code = input.readInt();
        m_Payload = input.readObject();
    }
};
RT_DEFINE_CLASS(AmfBlob, "com.vexmoor.test.amf", rt::Object,
                [](rt::ClassBuilder<AmfBlob>& builder) { builder.externalizable(); })

// A price whose amount older data names "value" instead of "svValue".
class AmfPrice : public rt::Object {
    RT_DECLARE_CLASS(AmfPrice)
public:
    double svValue = 0;
    double value() const { return svValue; }
    void setValue(double amount) { svValue = amount; }
};
RT_DEFINE_CLASS(AmfPrice, "com.vexmoor.test.amf", rt::Object, [](rt::ClassBuilder<AmfPrice>& builder) {
    // Only svValue is a stored field. The accessor is tied to it by name, which lets the encoder
    // skip "value" and the decoder prefer svValue when the data holds both.
    builder.field("svValue", &AmfPrice::svValue)
        .accessorOf("svValue", "value", &AmfPrice::value, &AmfPrice::setValue);
})

constexpr const char* kItemAlias = "com.vexmoor.test.amf.AmfItem";
constexpr const char* kBagAlias = "com.vexmoor.test.amf.AmfBag";
constexpr const char* kBlobAlias = "com.vexmoor.test.amf.AmfBlob";

// ---- helpers ------------------------------------------------------------------------

std::string hex(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        // A space goes between bytes but not at the ends, so byte n starts at character 3 * n. The
        // tests rely on this when they cut text with substr: substr(3) drops the marker byte.
        if (!text.empty())
            text += ' ';
        // The high four bits come first, so 0xA1 gives "A1".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::vector<uint8_t> fromHex(std::string_view text) {
    std::vector<uint8_t> bytes;
    // Takes two digits and skips the separator, so the text needs exactly one space between bytes.
    // Empty text gives no bytes, which the empty input case uses.
    for (size_t i = 0; i < text.size(); i += 3)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

std::vector<uint8_t> encode(const rt::Value& value) {
    // A new ByteArray for each call means the result starts at position 0 and depends on no
    // earlier value.
    rt::ByteArray bytes;
    bytes.writeObject(value);
    return bytes.bytes();
}

rt::Value decode(const std::vector<uint8_t>& data) {
    rt::ByteArray bytes(data);
    rt::Value value = bytes.readObject();
    // Leftover bytes mean that reader and writer disagree about where the value ends, which
    // comparing the value alone might miss. Errors thrown by readObject pass through to the
    // caller.
    EXPECT_EQ(bytes.bytesAvailable(), 0u) << "the value ends before the data";
    return value;
}

rt::ObjectPtr object(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto result = rt::Object::create();
    // Members are set in the order of the list. Tests that compare exact bytes depend on that
    // order.
    for (const auto& [name, value] : members)
        result->set(name, value);
    return result;
}

class Amf3 : public ::testing::Test {
protected:
    // Runs before each test, which matters because one test clears all aliases. The alias for
    // AmfPrice is registered only in the test that uses it.
    void SetUp() override {
        rt::registerClassAlias(kItemAlias, AmfItem::staticClassInfo());
        rt::registerClassAlias(kBagAlias, AmfBag::staticClassInfo());
        rt::registerClassAlias(kBlobAlias, AmfBlob::staticClassInfo());
    }
};

} // namespace

// ---- encoding -------------------------------------------------------------------------

TEST_F(Amf3, EncodesAListOfIntTextAndObjectExactly) {
    rt::Value value = rt::Array::of({1, "a", object({{"k", true}})});
    // Lengths are written as length * 2 + 1, so three items give 07 and the one-letter string
    // gives 03. The 01 after 07 ends the empty list of named members. 0B announces an anonymous
    // dynamic object, whose member list is closed by the last 01.
    EXPECT_EQ(hex(encode(value)), "09 07 01 04 01 06 03 61 0A 0B 01 03 6B 03 01");
}

TEST_F(Amf3, EveryMarkerRoundTripsToTheSameBytes) {
    struct Case {
        const char* name;
        uint8_t marker;
        std::function<rt::Value()> make;
    };
    // One case for each marker from 0x00 to 0x11. The values are built by functions, so each is
    // created only when its own case runs.
    const Case cases[] = {
        {"undefined", 0x00, [] { return rt::Value(); }},
        {"null", 0x01, [] { return rt::Value::null(); }},
        {"false", 0x02, [] { return rt::Value(false); }},
        {"true", 0x03, [] { return rt::Value(true); }},
        {"integer", 0x04, [] { return rt::Value(-42); }},
        {"double", 0x05, [] { return rt::Value(0.25); }},
        {"string", 0x06, [] { return rt::Value("gr\xC3\xBCn"); }},
        {"xml document", 0x07, [] { return rt::Value(rt::XML::parse("<a b=\"1\"><c/></a>", true)); }},
        {"date", 0x08, [] { return rt::Value(rt::Date::create(1.5e12)); }},
        {"array", 0x09,
         [] {
             auto array = rt::Array::of({1, "x"});
             array->set("name", "assoc");
             return rt::Value(array);
         }},
        {"object", 0x0A,
         [] {
             return rt::Value(object({{"z", 1}, {"a", "last"}}));
         }},
        {"xml", 0x0B, [] { return rt::Value(rt::XML::parse("<root>text</root>")); }},
        {"byte array", 0x0C,
         [] {
             return rt::Value(rt::ByteArray::create({0, 1, 0xFF}));
         }},
        {"vector int", 0x0D,
         [] {
             return rt::Value(rt::VectorInt::create({-1, 7}, true));
         }},
        {"vector uint", 0x0E, [] { return rt::Value(rt::VectorUint::create({0xFFFFFFFF})); }},
        {"vector double", 0x0F,
         [] {
             return rt::Value(rt::VectorNumber::create({1.5, -0.0}));
         }},
        {"vector object", 0x10,
         [] {
             auto vector = rt::VectorObject::create(kItemAlias);
             vector->push(rt::Value(std::make_shared<AmfItem>()));
             vector->push(rt::Value::null());
             return rt::Value(vector);
         }},
        {"dictionary", 0x11,
         [] {
             auto dictionary = rt::Dictionary::create(true);
             dictionary->insert("k", 1);
             dictionary->insert(2, "two");
             return rt::Value(dictionary);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<uint8_t> bytes = encode(test.make());
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], test.marker);
        // Comparing the bytes of a second encoding checks contents, order, flags and type names at
        // once, without separate comparisons for each type.
        EXPECT_EQ(hex(encode(decode(bytes))), hex(bytes));
    }
}

TEST_F(Amf3, WholeNumbersInTwentyNineBitsAreWrittenAsIntegers) {
    struct Case {
        rt::Value value;
        const char* bytes;
    };
    // Integers hold 29 bits, which as signed numbers run from -(2^28) to 2^28 - 1; anything
    // outside becomes a double. Each byte carries seven bits and a continuation bit, so 128 is 81
    // 00. A fourth byte carries eight bits, which is why 2097152 is 80 C0 80 00.
    const Case cases[] = {
        {rt::Value(0), "04 00"},
        {rt::Value(127), "04 7F"},
        {rt::Value(128), "04 81 00"},
        {rt::Value(16383), "04 FF 7F"},
        {rt::Value(16384), "04 81 80 00"},
        {rt::Value(2097152), "04 80 C0 80 00"},
        {rt::Value(-1), "04 FF FF FF FF"},
        {rt::Value((1 << 28) - 1), "04 BF FF FF FF"},
        {rt::Value(-(1 << 28)), "04 C0 80 80 00"},
        {rt::Value(1 << 28), "05 41 B0 00 00 00 00 00 00"},
        {rt::Value(-(1 << 28) - 1), "05 C1 B0 00 00 01 00 00 00"},
        {rt::Value(uint32_t((1 << 28) - 1)), "04 BF FF FF FF"},
        {rt::Value(uint32_t(1) << 28), "05 41 B0 00 00 00 00 00 00"},
        // Whole Numbers in range travel as integers, as the runtime writes them.
        {rt::Value(1.0), "04 01"},
        {rt::Value(-0.0), "05 80 00 00 00 00 00 00 00"},
        {rt::Value(0.5), "05 3F E0 00 00 00 00 00 00"},
        {rt::Value(268435456.0), "05 41 B0 00 00 00 00 00 00"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.bytes);
        std::vector<uint8_t> bytes = encode(test.value);
        EXPECT_EQ(hex(bytes), test.bytes);
        rt::Value decoded = decode(bytes);
        EXPECT_EQ(decoded, test.value);
        // The number type follows the marker and not the original value: 1.0 is written as an
        // integer and comes back as one, yet still compares equal.
        EXPECT_EQ(decoded.isDouble(), bytes[0] == 0x05);
        // Equality cannot tell -0.0 from 0.0, so the sign is compared separately. An integer has
        // no negative zero, which is why -0.0 needs the double form.
        EXPECT_EQ(std::signbit(decoded.toNumber()), std::signbit(test.value.toNumber()));
    }
}

TEST_F(Amf3, RepeatedStringsObjectsAndTraitsAreWrittenOnceThenReferenced) {
    auto shared = object({});
    // Six items give the length byte 0D. An object or string reference is its index times 2, so
    // object 1 is 02; a traits reference is the index times 4 plus 1, so traits 0 is 01.
    rt::Value value = rt::Array::of({"abc", "abc", "", shared, shared, object({})});
    // Strings: "abc" then reference 0; "" is never referenced. Objects: the
    // array is 0, the shared object 1, so its second use is reference 1. The
    // third object reuses the anonymous traits (reference 0).
    EXPECT_EQ(hex(encode(value)), "09 0D 01 06 07 61 62 63 06 00 06 01 0A 0B 01 01 0A 02 0A 01 01");
}

TEST_F(Amf3, EachWriteObjectStartsFreshTablesUnlessCalledFromWriteExternal) {
    rt::ByteArray bytes;
    bytes.writeObject("abc");
    bytes.writeObject("abc");
    // The second "abc" is spelled out in full, not written as 06 00, so each value can be read
    // without the one before it.
    EXPECT_EQ(hex(bytes.bytes()), "06 07 61 62 63 06 07 61 62 63");
    // Writing left the position at the end, so it has to go back before the two reads, which then
    // continue one after the other.
    bytes.setPosition(0);
    EXPECT_EQ(bytes.readObject(), rt::Value("abc"));
    EXPECT_EQ(bytes.readObject(), rt::Value("abc"));
}

TEST_F(Amf3, SharedObjectsDecodeWithTheSameSharing) {
    auto node = object({{"label", "n"}});
    // The same node is used twice directly and once inside another object, so the sharing has to
    // hold across nesting levels.
    auto root = rt::Array::of({node, node, object({{"inner", node}})});

    rt::Value decoded = decode(encode(root));
    auto array = decoded.as<rt::Array>();
    ASSERT_TRUE(array);
    ASSERT_EQ(array->length(), 3u);
    const rt::ObjectPtr& first = array->at(0).asObject();
    // Compares pointers: an equal copy would not pass.
    EXPECT_EQ(array->at(1).asObject(), first);
    EXPECT_EQ(array->at(2).get("inner").asObject(), first);
    EXPECT_EQ(first->get("label"), rt::Value("n"));
}

TEST_F(Amf3, SparseArraysKeepTheirHolesAndRoundTripToTheSameBytes) {
    struct Case {
        const char* bytes;
        uint32_t length;
        const char* present;
        const char* hole;
    };
    // The bytes give the number of dense items, then named members up to an empty name, then the
    // dense items. An index beyond the dense part travels as a name, and the length is the highest
    // index plus 1: index 100 gives 101.
    const Case cases[] = {
        // [] with a["100"] = 1
        {"09 01 07 31 30 30 04 01 01", 101, "100", "0"},
        // [1] with a["2"] = "x"
        {"09 03 03 32 06 03 78 01 04 01", 3, "2", "1"},
        // [2] with a["4000000000"] = 1 and a.k = "v": the holes take no memory
        {"09 03 15 34 30 30 30 30 30 30 30 30 30 04 01 03 6B 06 03 76 01 04 02", 4000000001u, "4000000000",
         "3999999999"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.bytes);
        auto array = decode(fromHex(test.bytes)).as<rt::Array>();
        ASSERT_TRUE(array);
        EXPECT_EQ(array->length(), test.length);
        EXPECT_TRUE(array->hasOwnProperty(test.present));
        EXPECT_FALSE(array->hasOwnProperty(test.hole));
        EXPECT_TRUE(array->get(test.hole).isUndefined());
        // Space for the holes must not be reserved. The last case has a length of 4000000001 but
        // only one dense item.
        EXPECT_LE(array->items().capacity(), 4u);
        EXPECT_EQ(hex(encode(rt::Value(array))), test.bytes);
    }
}

TEST_F(Amf3, ContainersThatReachThemselvesAndRepeatedNamesAreRefused) {
    // Cycles that only a writer of the same graph can spell.
    auto item = std::make_shared<AmfItem>();
    // The item owns itself only while it is encoded, which gives bytes whose m_Next refers to
    // object 0. The link is cut afterwards so that the item can be freed.
    item->m_Next = item;
    std::string selfItem = hex(encode(rt::Value(item)));
    item->m_Next.reset();
    auto blob = std::make_shared<AmfBlob>();
    blob->m_Payload = blob;
    std::string selfBlob = hex(encode(rt::Value(blob)));
    // Cuts the loop the blob has with itself, for the same reason.
    blob->m_Payload = rt::Value();

    struct Case {
        const char* name;
        std::string bytes;
    };
    // A reference to a container that is still being read would form a loop. In 09 03 01 09 00 the
    // only item refers to object 0, the array around it. The cases with repeated names mostly
    // spell the name once and then use string reference 00 for the second use.
    const Case cases[] = {
        {"array holding itself", "09 03 01 09 00"},
        {"object holding itself", "0A 0B 01 03 61 0A 00 01"},
        // {list: [<the list>], list: undefined}
        {"list holding itself, then its name again", "0A 0B 01 09 6C 69 73 74 09 03 01 09 02 00 00 01"},
        {"typed object holding itself", selfItem},
        {"externalizable object holding itself", selfBlob},
        {"vector holding itself", "10 03 00 01 10 00"},
        {"dictionary holding itself", "11 03 00 06 03 6B 11 00"},
        {"array inside an object holding the object", "0A 0B 01 03 61 09 03 01 0A 00 01"},
        // {a: 1, a: 2}
        {"member named twice", "0A 0B 01 03 61 04 01 00 04 02 01"},
        {"sealed member named twice", "0A 23 01 03 61 00 04 01 04 02"},
        {"dynamic member named like a sealed one", "0A 1B 01 03 61 04 01 00 04 02 01"},
        {"array key given twice", "09 01 03 6B 04 01 00 04 02 01"},
        {"array index given twice", "09 01 03 35 04 01 00 04 02 01"},
        {"array index of the dense part", "09 03 03 30 04 01 01 04 02"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        rt::ByteArray bytes(fromHex(test.bytes));
        EXPECT_THROW(bytes.readObject(), rt::DecodeError);
        // A failed read puts the position back where the value began, so the caller does not end
        // up in the middle of it.
        EXPECT_EQ(bytes.position(), 0u);
    }
}

TEST_F(Amf3, DatesOutsideTheLanguageRangeDecodeAsInvalid) {
    // 6.7e299 ms: far past any year the calendar can count.
    rt::Value value = decode(fromHex("08 01 7E 30 01 E0 E0 3D BF 70"));
    auto date = value.as<rt::Date>();
    ASSERT_TRUE(date);
    // An impossible time is not a decoding error: the date object is still created and holds NaN
    // as its time.
    ASSERT_TRUE(std::isnan(date->getTime()));
    EXPECT_EQ(value.toString(), "Invalid Date");
}

// ---- classes ---------------------------------------------------------------------------

TEST_F(Amf3, RegisteredClassesWriteDeclaredFieldsInOrderAndRestore) {
    auto next = std::make_shared<AmfItem>();
    next->m_Name = "next";
    auto item = std::make_shared<AmfItem>();
    item->m_Count = -3;
    item->m_Name = "sword";
    item->m_Weight = 2.5;
    item->m_IsRare = true;
    item->m_Flags = 0xFFFFFFFF;
    item->m_Next = next;

    // The expected start is the object marker, then 63 for six sealed members (6 * 16 + 3), then
    // 39 for an alias of 28 characters (28 * 2 + 1).
    std::vector<uint8_t> bytes = encode(item);
    // Six sealed fields (the read-only accessor is left out), not dynamic.
    EXPECT_EQ(hex(bytes).substr(0, 8), "0A 63 39");
    // The searched bytes spell "doubled", as member names appear as plain text in the encoding.
    EXPECT_EQ(hex(bytes).find("64 6F 75 62 6C 65 64"), std::string::npos)
        << "\"doubled\" must not be written";
    EXPECT_LT(hex(bytes).find("6D 5F 43 6F 75 6E 74"), hex(bytes).find("6D 5F 4E 65 78 74"))
        << "declared order";

    auto restored = decode(bytes).as<AmfItem>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->m_Count, -3);
    EXPECT_EQ(restored->m_Name, "sword");
    EXPECT_EQ(restored->m_Weight, 2.5);
    EXPECT_TRUE(restored->m_IsRare);
    // This value does not fit the 29-bit integer form and travels as a double, so the field must
    // convert it back without losing bits.
    EXPECT_EQ(restored->m_Flags, 0xFFFFFFFFu);
    ASSERT_TRUE(restored->m_Next);
    EXPECT_EQ(restored->m_Next->m_Name, "next");
    EXPECT_FALSE(restored->m_Next->m_Next);
    EXPECT_EQ(hex(encode(restored)), hex(bytes));
}

TEST_F(Amf3, MembersBeyondTheDeclaredFieldsStayOnlyOnDynamicClasses) {
    // Written without a registered class, read back with one.
    auto sealed = object({{"m_Count", 4}, {"extra", "dropped"}});
    // Gives a plain object the alias of AmfItem, so the data names the class but lists members the
    // class never declared.
    sealed->setUnknownAlias(kItemAlias);
    auto item = decode(encode(sealed)).as<AmfItem>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->m_Count, 4);
    // "extra" has no matching field and AmfItem is not dynamic, so the decoder drops it without an
    // error.
    EXPECT_TRUE(item->dynamicMembers().empty());

    auto bag = std::make_shared<AmfBag>();
    bag->m_Id = 9;
    bag->set("color", "red");
    auto restored = decode(encode(bag)).as<AmfBag>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->m_Id, 9);
    EXPECT_EQ(restored->get("color"), rt::Value("red"));
}

TEST_F(Amf3, UnknownAliasKeepsItsNameAndAllMembers) {
    auto gone = object({{"a", 1}, {"b", "two"}});
    gone->setUnknownAlias("com.vexmoor.retired.Gone");
    std::vector<uint8_t> bytes = encode(gone);
    rt::Value decoded = decode(bytes);
    ASSERT_TRUE(decoded.isObject());
    // No class is attached; the name is kept as text only, which is what lets the second encoding
    // repeat the same bytes.
    EXPECT_EQ(decoded.asObject()->classInfo(), nullptr);
    EXPECT_EQ(decoded.asObject()->unknownAlias(), "com.vexmoor.retired.Gone");
    EXPECT_EQ(hex(encode(decoded)), hex(bytes));

    // Sealed members of a class that is no longer registered become dynamic ones.
    auto item = std::make_shared<AmfItem>();
    item->m_Name = "kept";
    std::vector<uint8_t> typed = encode(item);
    // The item is encoded first, while its alias is still registered, so the bytes name a class
    // the reader can no longer find.
    rt::ClassRegistry::instance().clearAliases();
    rt::Value plain = decode(typed);
    ASSERT_FALSE(plain.is<AmfItem>());
    EXPECT_EQ(plain.asObject()->unknownAlias(), kItemAlias);
    EXPECT_EQ(plain.get("m_Name"), rt::Value("kept"));
    // All six declared fields are there, including those left at their defaults.
    EXPECT_EQ(plain.asObject()->dynamicMembers().size(), 6u);
}

TEST_F(Amf3, ExternalizableClassesWriteTheirOwnBytesSharingTheTables) {
    auto shared = object({{"v", 1}});
    auto blob = std::make_shared<AmfBlob>();
    // Each byte has its own value, so the expected 01 02 03 04 shows that writeInt puts out four
    // plain bytes with the highest first.
    blob->m_Code = 0x01020304;
    blob->m_Payload = rt::Array::of({"abc", shared});
    rt::Value value = rt::Array::of({"abc", shared, blob, blob});

    std::vector<uint8_t> bytes = encode(value);
    // Inside the blob, "abc" and the shared object are references into the
    // enclosing tables; the second blob is an object reference.
    std::string blobAlias = hex(encode(rt::Value(kBlobAlias))).substr(3);
    // The outer array is object 0, the shared object 1 and the blob 2. Inside the payload, 06 00
    // is therefore "abc" and 0A 02 the shared object, and the closing 0A 04 is the second use of
    // the blob.
    EXPECT_NE(hex(bytes).find("0A 07 " + blobAlias + " 01 02 03 04 09 05 01 06 00 0A 02 0A 04"),
              std::string::npos)
        << hex(bytes);

    auto array = decode(bytes).as<rt::Array>();
    ASSERT_TRUE(array);
    auto restored = array->at(2).as<AmfBlob>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(array->at(3).asObject(), restored);
    EXPECT_EQ(restored->m_Code, 0x01020304);
    auto payload = restored->m_Payload.as<rt::Array>();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->at(0), rt::Value("abc"));
    // The payload and the outer array must hold the same instance, so the reader has to share its
    // tables with readExternal as well.
    EXPECT_EQ(payload->at(1).asObject(), array->at(1).asObject());
}

// ---- vectors and dictionaries -------------------------------------------------------------

TEST_F(Amf3, TypedVectorsKeepTheirTypeNameAndFixedFlag) {
    auto records = rt::VectorObject::create(kItemAlias);
    // The fixed flag is data to be carried along; the push that follows still adds its item.
    records->setFixed(true);
    records->push(rt::Value(std::make_shared<AmfItem>()));
    auto ints = rt::VectorInt::create({1, -1});

    auto restored = decode(encode(records)).as<rt::VectorObject>();
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->typeName(), kItemAlias);
    EXPECT_TRUE(restored->fixed());
    EXPECT_EQ(restored->itemsAs<AmfItem>().size(), 1u);
    EXPECT_TRUE(restored->itemsAs<AmfItem>()[0]);

    std::vector<uint8_t> intBytes = encode(ints);
    // 05 is the count of two and 00 says the vector is not fixed. The items take four bytes each
    // instead of the short integer form, so -1 is FF FF FF FF.
    EXPECT_EQ(hex(intBytes), "0D 05 00 00 00 00 01 FF FF FF FF");
    auto restoredInts = decode(intBytes).as<rt::VectorInt>();
    ASSERT_TRUE(restoredInts);
    EXPECT_FALSE(restoredInts->fixed());
    EXPECT_EQ(restoredInts->items(), std::vector<int32_t>({1, -1}));
}

TEST_F(Amf3, DictionariesKeepObjectKeysAndInsertionOrder) {
    auto key = object({{"id", 1}});
    auto dictionary = rt::Dictionary::create(true);
    dictionary->insert(key, "by object");
    // The object is a key in the first entry and a value in this one, so decoding has to give both
    // places the same instance.
    dictionary->insert("name", key);
    dictionary->insert(3, false);

    auto restored = decode(encode(dictionary)).as<rt::Dictionary>();
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->weakKeys());
    ASSERT_EQ(restored->size(), 3u);
    const auto& entries = restored->entries();
    const rt::ObjectPtr& restoredKey = entries[0].first.asObject();
    ASSERT_TRUE(restoredKey);
    // The lookup uses the restored key, because object keys match by identity and the original key
    // is a different object.
    EXPECT_EQ(restored->lookup(rt::Value(restoredKey)), rt::Value("by object"));
    EXPECT_EQ(restored->lookup("name").asObject(), restoredKey);
    EXPECT_EQ(restored->lookup(3), rt::Value(false));
    // Together with the first entry, this shows that the entries come back in the order they were
    // inserted.
    EXPECT_EQ(entries[2].first, rt::Value(3));
}

// ---- malformed input -------------------------------------------------------------------------

TEST_F(Amf3, MalformedInputThrowsDecodeErrorAndTruncationEOFError) {
    std::string deepArrays;
    // Each round opens an array with one item. The loop includes kMaxDepth itself, so the nesting
    // is one level deeper than the reader accepts, and the final null completes the data so that
    // only the depth is wrong.
    for (int i = 0; i <= rt::Amf3Reader::kMaxDepth; ++i)
        deepArrays += "09 03 01 ";
    deepArrays += "01";
    struct Case {
        const char* name;
        std::string bytes;
        // Chooses the expected error: EOFError when the bytes run out, DecodeError when they are
        // present but wrong.
        bool isTruncation;
    };
    // The references point just past what has been read: 06 02 asks for string 1 while the table
    // is empty, and 0A 05 asks for traits 1. In the truncated cases a length promises more than
    // follows: 09 09 announces four items with a single byte left for them.
    const Case cases[] = {
        {"unknown marker", "12", false},
        {"string reference beyond the table", "06 02", false},
        {"object reference beyond the table", "0A 02", false},
        {"traits reference beyond the table", "0A 05", false},
        {"externalizable class not registered", "0A 07 03 78", false},
        {"registered class that is not externalizable",
         "0A 07 " + hex(encode(rt::Value(kItemAlias))).substr(3), false},
        {"malformed XML", "0B 07 3C 61 3E", false},
        {"nesting too deep", deepArrays, false},
        {"empty input", "", true},
        {"string longer than the data", "06 07 61", true},
        {"double cut short", "05 3F F0", true},
        {"array with more items than bytes", "09 09 01 01", true},
        {"vector of doubles cut short", "0F 05 00 00 00 00 00 00 00 00 00", true},
        {"object without its end", "0A 0B 01 03 6B", true},
        {"unfinished U29", "04 FF FF", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        rt::ByteArray bytes(fromHex(test.bytes));
        // Catching each type separately shows which one was thrown. Any other exception leaves the
        // loop and fails the test.
        try {
            bytes.readObject();
            ADD_FAILURE() << "no error";
        } catch (const rt::EOFError&) {
            EXPECT_TRUE(test.isTruncation);
        } catch (const rt::DecodeError& error) {
            EXPECT_FALSE(test.isTruncation) << error.what();
        }
        // Both kinds of failure leave the position at the start of the value.
        EXPECT_EQ(bytes.position(), 0u);
    }
}

TEST_F(Amf3, WritingTooDeepANestingThrows) {
    auto root = rt::Array::create();
    auto current = root;
    // Each new array is pushed into the last before becoming the current one, so root owns the
    // whole chain. Its depth goes beyond the writer's limit, which must end in an error and not in
    // ever deeper recursion.
    for (int i = 0; i <= rt::Amf3Writer::kMaxDepth; ++i) {
        auto inner = rt::Array::create();
        current->push(inner);
        current = inner;
    }
    EXPECT_THROW(encode(root), rt::Error);
}

TEST_F(Amf3, AnAccessorOverAFieldIsNotWrittenAndIsReadOnlyWithoutTheField) {
    constexpr const char* kPriceAlias = "com.vexmoor.test.amf.AmfPrice";
    rt::registerClassAlias(kPriceAlias, AmfPrice::staticClassInfo());
    auto price = std::make_shared<AmfPrice>();
    price->svValue = 250;
    // One sealed member, "svValue".
    EXPECT_EQ(hex(encode(rt::Value(price))).substr(0, 6), "0A 13 ");
    EXPECT_EQ(decode(encode(rt::Value(price))).as<AmfPrice>()->svValue, 250);

    // Stored objects that name the amount one way, the other, or both (in either order).
    struct Case {
        std::vector<std::pair<const char*, double>> members;
        double expected;
    };
    // When the data has both names, svValue wins in either order, giving 3. The accessor applies
    // only when svValue is absent, as in the first case, where 7 arrives through setValue.
    const Case cases[] = {
        {{{"value", 7}}, 7},
        {{{"svValue", 3}}, 3},
        {{{"value", 7}, {"svValue", 3}}, 3},
        {{{"svValue", 3}, {"value", 7}}, 3},
    };
    for (const Case& test : cases) {
        auto stored = rt::Object::create();
        // Builds the older form of the data: an object under the price alias that carries exactly
        // the members of the case, in their order.
        stored->setUnknownAlias(kPriceAlias);
        for (const auto& [name, amount] : test.members)
            stored->set(name, rt::Value(amount));
        const auto restored = decode(encode(rt::Value(stored))).as<AmfPrice>();
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->svValue, test.expected) << test.members.size() << " " << test.members[0].first;
    }
}
