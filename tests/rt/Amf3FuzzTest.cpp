#include "rt/lang/Array.h"
#include "rt/amf/ByteArray.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Date.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Error.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Decoding hostile bytes must end in a value or an rt::Error: never a crash,
// undefined behaviour or a huge allocation (the sanitizer build checks the
// first two, the bounded input sizes here the third).

namespace {

class FuzzRecord : public rt::Object {
    RT_DECLARE_CLASS(FuzzRecord)
public:
    int32_t m_Id = 0;
    std::string m_Name;
    double m_Rate = 0;
    bool m_IsOn = false;
    std::shared_ptr<FuzzRecord> m_Link;
    rt::Value m_Any;
};
RT_DEFINE_CLASS(FuzzRecord, "com.vexmoor.test.fuzz", rt::Object, [](rt::ClassBuilder<FuzzRecord>& builder) {
    builder.field("m_Id", &FuzzRecord::m_Id)
        .field("m_Name", &FuzzRecord::m_Name)
        .field("m_Rate", &FuzzRecord::m_Rate)
        .field("m_IsOn", &FuzzRecord::m_IsOn)
        .field("m_Link", &FuzzRecord::m_Link)
        .field("m_Any", &FuzzRecord::m_Any)
        .dynamic();
})

class FuzzPacked : public rt::Object {
    RT_DECLARE_CLASS(FuzzPacked)
public:
    int32_t m_Size = 0;
    rt::Value m_Body;
    void writeExternal(rt::ByteArray& output) const override {
        output.writeShort(m_Size);
        output.writeObject(m_Body);
    }
    void readExternal(rt::ByteArray& input) override {
        m_Size = input.readShort();
        m_Body = input.readObject();
    }
};
RT_DEFINE_CLASS(FuzzPacked, "com.vexmoor.test.fuzz", rt::Object,
                [](rt::ClassBuilder<FuzzPacked>& builder) { builder.externalizable(); })

void registerAliases() {
    rt::registerClassAlias("fuzz.Record", FuzzRecord::staticClassInfo());
    rt::registerClassAlias("fuzz.Packed", FuzzPacked::staticClassInfo());
}

// A value that uses every marker, every reference table, shared objects, typed
// and unknown classes and an externalizable one.
rt::Value richValue() {
    auto shared = rt::Object::create();
    shared->set("text", "shared text");
    auto first = std::make_shared<FuzzRecord>();
    first->m_Id = 300000000;
    first->m_Name = "first";
    first->m_Rate = 0.5;
    first->m_IsOn = true;
    first->m_Any = shared;
    auto second = std::make_shared<FuzzRecord>();
    second->m_Id = -5;
    second->m_Name = "shared text";
    second->m_Link = first; // read before second: a shared object
    second->set("extra", rt::Array::of({1, "shared text", shared}));

    auto records = rt::VectorObject::create("fuzz.Record");
    records->push(first);
    records->push(second);
    auto packed = std::make_shared<FuzzPacked>();
    packed->m_Size = 7;
    packed->m_Body = rt::Array::of({"shared text", shared, records});
    auto unknown = rt::Object::create();
    unknown->setUnknownAlias("fuzz.Gone");
    unknown->set("x", 1.25);
    auto dictionary = rt::Dictionary::create(true);
    dictionary->insert(shared, "object key");
    dictionary->insert("k", rt::Date::create(1e12));

    auto array = rt::Array::of({rt::Value(), rt::Value::null(), false, true, 12, -70000, 3.5, "text", ""});
    array->set("name", "associative");
    auto root = rt::Object::create();
    root->set("Manager.records", records);
    root->set("list", array);
    root->set("packed", packed);
    root->set("unknown", unknown);
    root->set("dictionary", dictionary);
    root->set("ints", rt::VectorInt::create({1, -1, 1 << 30}, true));
    root->set("uints", rt::VectorUint::create({0, 0xFFFFFFFF}));
    root->set("doubles", rt::VectorNumber::create({0.1, -0.0}));
    root->set("bytes", rt::ByteArray::create({1, 2, 3}));
    root->set("xml", rt::XML::parse("<a k=\"v\"><b>t</b></a>"));
    root->set("document", rt::XML::parse("<d/>", true));
    root->set("again", records);
    return root;
}

// Decodes and reports whether it worked; anything but rt::Error escapes and
// fails the test. The decoder never builds a cycle, so dropping the value
// frees it: the leak checker reports any graph it would keep.
bool decodes(const std::vector<uint8_t>& data) {
    rt::ByteArray bytes(data);
    try {
        rt::Value value = bytes.readObject();
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

std::vector<uint8_t> richEncoding() {
    rt::Value value = richValue();
    rt::ByteArray bytes;
    bytes.writeObject(value);
    return bytes.bytes();
}

} // namespace

TEST(Amf3Fuzz, TheRichValueDecodesAndReencodesToTheSameBytes) {
    registerAliases();
    std::vector<uint8_t> data = richEncoding();
    rt::ByteArray input(data);
    rt::Value value = input.readObject();
    rt::ByteArray output;
    output.writeObject(value);
    EXPECT_EQ(output.bytes(), data);
}

TEST(Amf3Fuzz, EveryTruncationThrowsEOFError) {
    registerAliases();
    std::vector<uint8_t> data = richEncoding();
    for (size_t length = 0; length < data.size(); ++length) {
        rt::ByteArray bytes(
            std::vector<uint8_t>(data.begin(), data.begin() + static_cast<ptrdiff_t>(length)));
        EXPECT_THROW(bytes.readObject(), rt::EOFError) << "cut at " << length;
    }
}

TEST(Amf3Fuzz, MutatedBytesDecodeOrThrowRuntimeErrors) {
    registerAliases();
    const std::vector<uint8_t> data = richEncoding();
    std::mt19937 random(20240611);
    size_t decoded = 0;
    // Every byte replaced by the values that matter most to a decoder.
    for (size_t i = 0; i < data.size(); ++i) {
        for (uint8_t replacement : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF),
                                    uint8_t(data[i] ^ 0x01), uint8_t(data[i] ^ 0x40), uint8_t(random())}) {
            std::vector<uint8_t> mutated = data;
            mutated[i] = replacement;
            decoded += decodes(mutated);
        }
    }
    // A few random edits at a time: changed, inserted and removed bytes.
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> mutated = data;
        int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !mutated.empty(); ++e) {
            size_t at = random() % mutated.size();
            switch (random() % 3) {
            case 0:
                mutated[at] = static_cast<uint8_t>(random());
                break;
            case 1:
                mutated.insert(mutated.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(random()));
                break;
            default:
                mutated.erase(mutated.begin() + static_cast<ptrdiff_t>(at));
                break;
            }
        }
        decoded += decodes(mutated);
    }
    EXPECT_GT(decoded, 0u);
}

TEST(Amf3Fuzz, RandomBytesDecodeOrThrowRuntimeErrors) {
    registerAliases();
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> data(1 + random() % 48);
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(random());
        // Mostly a valid marker first, so that the decoder goes past it.
        if (random() % 8 != 0)
            data[0] = static_cast<uint8_t>(random() % 0x12);
        decodes(data);
    }
}
