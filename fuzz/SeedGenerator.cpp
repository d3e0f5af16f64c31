// Writes the seed corpus of every fuzz target, made by the project's own
// encoders: AMF 3 from Amf3Writer, JSON from the JSON encoder, archives from
// the ZIP writer, images from the PNG and JPEG encoders, transaction requests
// as the client's TransactionManager sends them, replies as the stand-in
// server frames them, save blobs from the envelopes the save records write.
//
//   fuzz_seeds <folder>    writes <folder>/<target>/<name> for every target

#include "FeatureRequests.h"
#include "FuzzRecords.h"
#include "FuzzSupport.h"
#include "ZipBytes.h"

#include "engine/app/Globals.h"
#include "engine/records/DDLArray.h"
#include "engine/records/DDLObject.h"
#include "engine/records/DDLRegistry.h"
#include "engine/util/Crc.h"
#include "engine/util/FastBase64.h"
#include "engine/util/Utils.h"
#include "formats/encoding/Base64.h"
#include "formats/images/BitmapView.h"
#include "formats/images/JPGEncoder.h"
#include "formats/images/PNGEncoder.h"
#include "formats/json/JSON.h"
#include "formats/zip/Zip.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/MonsterStatsSaveData.h"
#include "generated/io2/PetSaveData.h"
#include "generated/io2/PlayerSaveData.h"
#include "generated/io2/RuntimeOptions.h"
#include "gpu2d/text/MiniBitmapFont.h"
#include "managers/assets/LoadManager.h"
#include "managers/session/TimeManager.h"
#include "managers/session/TransactionManager.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Application.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Date.h"
#include "rt/lang/Dictionary.h"
#include "rt/lang/Num.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"
#include "rt/net/FakeHttpTransport.h"
#include "rt/text/TextField.h"
#include "standin/FormFields.h"
#include "standin/Database.h"
#include "standin/ServiceRegistry.h"
#include "standin/Services.h"
#include "standin/SessionEndpoint.h"
#include "standin/TransactionEndpoint.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Set by main before the first writer runs; the writers reach the disk through writeSeed alone.
fs::path s_Root;
int s_Written = 0;

// Creates the target's folder when it is not there yet and replaces a file of the same name. A
// seed that cannot be written ends the program with exit code 1, so a partly written corpus is not
// reported as success.
void writeSeed(std::string_view target, std::string_view name, std::string_view bytes) {
    const fs::path folder = s_Root / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, which also covers a failed open: writing to a stream that did not
    // open leaves it in the failed state.
    if (!out) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (folder / name).c_str());
        std::exit(1);
    }
    ++s_Written;
}

// Views the vector's memory as characters without copying it; the view is used within the call,
// while the vector is alive.
void writeSeed(std::string_view target, std::string_view name, const std::vector<uint8_t>& bytes) {
    writeSeed(target, name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Sets the members in list order, so a key given twice would end with its later value.
rt::ObjectPtr objectOf(std::initializer_list<std::pair<const char*, rt::Value>> members) {
    auto object = rt::Object::create();
    for (const auto& [key, value] : members)
        object->set(key, value);
    return object;
}

// One writer takes the whole list, so its reference tables carry over from value to value. Callers
// that want fresh tables for a value make a separate call, as the loop over the single values
// does.
std::vector<uint8_t> amf3Of(std::initializer_list<rt::Value> values) {
    rt::ByteArray bytes;
    rt::Amf3Writer writer(bytes);
    for (const rt::Value& value : values)
        writer.writeValue(value);
    return bytes.bytes();
}

// ---- AMF 3 ----------------------------------------------------------------------------------------

// Every marker, all three reference tables, registered, unknown and
// externalizable classes, and a cycle.
rt::Value richValue() {
    // This one object is used in a record field, in an array, in the packed body and as a
    // dictionary key, so that encoding meets it again by identity and not just by equal content.
    auto shared = objectOf({{"text", rt::Value("shared text")}});
    auto first = std::make_shared<vexfuzz::FuzzRecord>();
    // Above 268435455, the largest AMF 3 integer, so this int field has to travel as a double.
    first->m_Id = 300000000;
    first->m_Flags = 0xFFFFFFFF;
    first->m_Name = "first";
    first->m_Rate = 0.5;
    first->m_IsOn = true;
    first->m_Any = shared;
    auto second = std::make_shared<vexfuzz::FuzzRecord>();
    second->m_Id = -5;
    // The same characters as the shared object's text, here to bring the string table into play
    // across different owners.
    second->m_Name = "shared text";
    second->m_Link = first;
    second->set("extra", rt::Array::of({1, "shared text", shared}));
    // Closes the cycle first -> second -> first. The two shared pointers now keep each other alive
    // until releaseGraph clears a link.
    first->m_Link = second;

    auto records = rt::VectorObject::create("fuzz.Record");
    records->push(first);
    records->push(second);
    // The body repeats the string, the shared object and the record vector, so that the references
    // inside writeExternal go through the same tables as the values around it.
    auto packed = std::make_shared<vexfuzz::FuzzPacked>();
    packed->m_Size = 7;
    packed->m_Body = rt::Array::of({"shared text", shared, records});
    auto unknown = objectOf({{"x", rt::Value(1.25)}});
    // registerFuzzAliases knows no class of this name, so a reader has to cope with an alias it
    // cannot resolve.
    unknown->setUnknownAlias("fuzz.Gone");
    auto dictionary = rt::Dictionary::create(true);
    dictionary->insert(shared, "object key");
    dictionary->insert("k", rt::Date::create(1e12));
    dictionary->insert(3, rt::Value::null());

    auto array = rt::Array::of({rt::Value(), rt::Value::null(), false, true, 12, -70000, 3.5, "text", ""});
    // Adds a named member to an array that already has nine dense items, so both parts of the AMF
    // 3 array form are filled.
    array->set("name", "associative");
    // "records" and "again" hold the same vector: the second is met when the first is already in
    // the object table.
    return rt::Value(objectOf({
        {"records", records},
        {"list", array},
        {"packed", packed},
        {"unknown", unknown},
        {"dictionary", dictionary},
        {"ints", rt::VectorInt::create({1, -1, 1 << 30}, true)},
        {"uints", rt::VectorUint::create({0, 0xFFFFFFFF})},
        {"doubles", rt::VectorNumber::create({0.1, -0.0, rt::num::kNaN})},
        {"bytes", rt::ByteArray::create({1, 2, 3})},
        {"xml", rt::XML::parse("<a k=\"v\"><b>t</b></a>")},
        {"document", rt::XML::parse("<d/>", true)},
        {"again", records},
    }));
}

void writeAmf3Seeds() {
    // One value for each kind, small enough to mutate well. The two integers lie on either side of
    // the AMF 3 limit: (1 << 28) - 1 is 268435455 and still fits, while 1 << 29 is 536870912 and
    // needs a double.
    const std::pair<const char*, rt::Value> singles[] = {
        {"undefined", rt::Value()},
        {"null", rt::Value::null()},
        {"true", rt::Value(true)},
        {"integer", rt::Value(-70000)},
        {"integer_max", rt::Value((1 << 28) - 1)},
        {"int_as_double", rt::Value(1 << 29)},
        {"double", rt::Value(3.5)},
        {"string", rt::Value("h\xC3\xA9llo")},
        {"date", rt::Value(rt::Date::create(1700000000000.0))},
        {"array", rt::Value(rt::Array::of({1, "two", 3.0, rt::Array::of({})}))},
        {"object", rt::Value(objectOf({{"a", 1}, {"b", "x"}, {"c", objectOf({{"a", 2}})}}))},
        {"bytes", rt::Value(rt::ByteArray::create({0, 255, 7}))},
        {"vector_object", rt::Value(rt::VectorObject::create("String"))},
    };
    for (const auto& [name, value] : singles)
        writeSeed("amf3", name, amf3Of({value}));

    const rt::Value rich = richValue();
    writeSeed("amf3", "rich", amf3Of({rich}));
    // Two values of one reader: the second refers back into the first's tables.
    auto shared = objectOf({{"name", rt::Value("shared text")}});
    writeSeed("amf3", "run_of_values",
              amf3Of({rt::Array::of({shared, "shared text"}), shared, "shared text"}));
    // Comes after the last use of the value, as it empties the graph. Without it the two linked
    // records would never be freed.
    vexfuzz::releaseGraph(rich);
}

// ---- JSON -----------------------------------------------------------------------------------------

void writeJsonSeeds() {
    // Covers the value kinds, the characters that need escapes, text outside the basic plane,
    // nesting, and a negative zero.
    const std::pair<const char*, rt::Value> values[] = {
        {"object",
         rt::Value(objectOf(
             {{"name", "Vex"}, {"level", 12}, {"rate", 0.25}, {"on", true}, {"none", rt::Value::null()}}))},
        {"array", rt::Value(rt::Array::of({1, -2, 3.5e-8, 1e300, "x", false, rt::Array::of({})}))},
        {"escapes",
         rt::Value("quote \" backslash \\ tab \t newline \n unicode \xE2\x82\xAC \xF0\x9F\x90\x89")},
        {"nested", rt::Value(objectOf({{"a", rt::Array::of({objectOf({{"b", rt::Array::of({1, 2})}})})}}))},
        {"number", rt::Value(-0.0)},
    };
    for (const auto& [name, value] : values) {
        // Encoded once and written for both targets, since the lenient decoder should start from
        // well-formed text as well.
        const std::string text = formats::json::JSON::encode(value);
        writeSeed("json_strict", name, text);
        writeSeed("json_lenient", name, text);
    }
    // What only the lenient decoder takes.
    const std::pair<const char*, const char*> lenient[] = {
        {"trailing_commas", "[1,2,,]"},        {"leading_comma", "{,\"a\":1}"},
        {"hex_and_nan", "[0x1F, NaN, -0xff]"}, {"control_characters", "\"a\tb\x01\""},
        {"text_after", "{\"a\":1} and more"},
    };
    for (const auto& [name, text] : lenient)
        writeSeed("json_lenient", name, text);
}

// ---- ZIP ------------------------------------------------------------------------------------------

void writeZipSeeds() {
    // The same archive is serialized twice, the second time with the flag that names the Adler-32
    // seed, so that the two seeds share their entries and differ in how they are written.
    auto zip = formats::zip::Zip::create();
    zip->addFileFromString("readme.txt", "Hello, archive. Hello, archive. Hello, archive.");
    // The last argument is false for this entry alone, which gives the archive a stored entry
    // beside those added with the defaults.
    zip->addFileFromString("stored.bin", "raw bytes", "utf-8", false);
    zip->addFileFromString("folder/\xC3\xA9t\xC3\xA9.json", "{\"a\":[1,2,3]}");
    rt::ByteArray written;
    zip->serialize(&written);
    writeSeed("zip", "written", written.bytes());
    rt::ByteArray withAdler;
    zip->serialize(&withAdler, true);
    writeSeed("zip", "written_adler32", withAdler.bytes());

    // Entries whose sizes follow their data (flag bit 3), stored and deflated.
    std::vector<uint8_t> described;
    for (const bool isDeflated : {false, true}) {
        formats_test::LocalEntry entry =
            formats_test::entryFor(isDeflated ? "deflated.txt" : "stored.txt", "described later", isDeflated);
        // Bit 3 has the value 8. It is added with |= so that whatever other flag bits entryFor
        // chose stay set.
        entry.flag |= 8;
        const std::vector<uint8_t> bytes = formats_test::localEntry(entry);
        described.insert(described.end(), bytes.begin(), bytes.end());
    }
    const std::vector<uint8_t> end = formats_test::endOfCentralDirectory();
    // The end record follows the two local entries directly; no central directory headers are put
    // between them here.
    described.insert(described.end(), end.begin(), end.end());
    writeSeed("zip", "data_descriptors", described);
}

// ---- images ---------------------------------------------------------------------------------------

void writeImageSeeds() {
    struct Image {
        const char* name;
        int width;
        int height;
        bool isTransparent;
    };
    // Odd sizes, and widths and heights just off 8 and 16, leave partly filled blocks at the JPEG
    // edges. The four images give three files each, one PNG and two JPEGs, thus twelve seeds.
    const Image images[] = {
        {"1x1", 1, 1, true}, {"3x2", 3, 2, true}, {"16x9", 16, 9, false}, {"9x17", 9, 17, true}};
    for (const Image& image : images) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Alpha falls by 13 for each step right or down and wraps within a byte. In the
                // 9x17 image the last pixel has x + y = 24, so 255 - 312 = -57, which the mask
                // turns into 199.
                const uint32_t alpha =
                    image.isTransparent ? static_cast<uint32_t>(255 - 13 * (x + y)) & 0xFF : 0xFF;
                // Packs the pixel as alpha, red, green, blue from the top byte down. The factors
                // keep each channel within a byte: x reaches 15, giving 240, and y reaches 16,
                // giving 192.
                pixels.push_back(alpha << 24 | static_cast<uint32_t>(x * 16) << 16 |
                                 static_cast<uint32_t>(y * 12) << 8 | 0x40);
            }
        }
        formats::images::BitmapView view;
        view.width = image.width;
        view.height = image.height;
        view.transparent = image.isTransparent;
        // The view points into the vector and does not own the pixels, so the vector must stay
        // unchanged and alive until the PNG and both JPEGs are encoded.
        view.pixels = pixels.data();
        writeSeed("image", std::string(image.name) + ".png",
                  formats::images::PNGEncoder::encode(view)->bytes());
        for (const double quality : {20.0, 90.0}) {
            formats::images::JPGEncoder encoder(quality);
            writeSeed("image",
                      std::string(image.name) + "_q" + std::to_string(static_cast<int>(quality)) + ".jpg",
                      encoder.encode(view)->bytes());
        }
    }
}

// ---- Base64 ---------------------------------------------------------------------------------------

void writeBase64Seeds() {
    std::vector<uint8_t> bytes;
    // Each round encodes the bytes so far and then appends one, so the seeds hold 0 to 5 bytes.
    // That meets each remainder of the three-byte Base64 group twice, the empty input included.
    // The values go 0xF0, 0xF3, 0xF6 and so on, which keeps the high bits set.
    for (int length = 0; length <= 5; ++length) {
        const std::string encoded = engine::FastBase64::encode(bytes.data(), bytes.size());
        writeSeed("base64", "length_" + std::to_string(length), encoded);
        bytes.push_back(static_cast<uint8_t>(0xF0 + 3 * length));
    }
    const std::string text =
        formats::encoding::Base64::encode("The server's Base64: any bytes \xFF\xFE\x00 at all");
    writeSeed("base64", "text", text);
    // As old records and lenient servers have it: line breaks, no padding, padding midway.
    std::string wrapped = text;
    // The later position is filled first, so that 20 still counts in the unwrapped text; the space
    // put in at 8 then moves the line break to 21.
    wrapped.insert(20, "\r\n");
    wrapped.insert(8, " ");
    writeSeed("base64", "wrapped", wrapped);
    writeSeed("base64", "unpadded", text.substr(0, text.find('=')));
    // Two complete pieces in a row: "QQ==" stands for "A" and "QUJD" for "ABC", so a decoder meets
    // more data after the padding.
    writeSeed("base64", "padding_midway", "QQ==QUJD");
}

// ---- save blobs -----------------------------------------------------------------------------------

// A blob as the server stores one: the envelope's path, hash and data.
rt::Value blobOf(const rt::ObjectPtr& envelope) {
    using engine::DDLObject;
    const std::string hash = envelope->get(DDLObject::kEnvelopeFieldPathHash).toString();
    // Looks up the live record, so blobOf has to be called while the records still exist and
    // before the registry is reset. When nothing is found, the class name hash goes out as null.
    const auto object = engine::DDLRegistry::getObjectByHash(hash);
    rt::ByteArray data;
    // The record's data is encoded twice: as AMF 3 here, then as Base64 text in the blob. The
    // whole reply is later encoded as AMF 3 around it.
    data.writeObject(envelope->get(DDLObject::kEnvelopeData));
    return rt::Value(objectOf({
        {"fieldSpecName", envelope->get(DDLObject::kEnvelopeFieldPath)},
        {"fieldSpecNameHash", rt::Value(hash)},
        {"data", rt::Value(engine::FastBase64::encode(data))},
        {"version", rt::Value(1003)},
        {"classNameHash", object ? rt::Value(object->getClassNameHash()) : rt::Value::null()},
        {"appVersion", rt::Value(5)},
    }));
}

// Builds one reply entry in the order the save blob target hands on: info, blobs, player id. The
// id alone decides whose load it is, so the same blobs can serve for both players.
std::vector<uint8_t> loadReplyOf(const rt::ArrayPtr& blobs, int32_t playerId) {
    auto info = objectOf({{"serviceName", "io2LoadMain"}});
    return amf3Of({rt::Array::of({info, blobs, playerId})});
}

// Makes real records, changes them, and turns the envelopes of those changes into blobs. The
// registry is cleared before and after, so records of an earlier or later step do not mix with
// these.
void writeSaveBlobSeeds() {
    rt::Config::instance().reset();
    engine::DDLRegistry::reset();
    io2::Io2Global::init();
    rt::ArrayPtr blobs = rt::Array::create();
    {
        auto player = io2::PlayerSaveData::create("123", nullptr);
        player->setLevel(12);
        player->setMedals(8);
        player->m_RuntimeOptions->setMutedSound(true);
        // Two pets with different values, level 3 with attack 6 and level 9 with attack 18, give
        // the loader siblings under one parent.
        for (int32_t level : {3, 9}) {
            auto pet =
                io2::PetSaveData::create(engine::DDLObject::kSaveObjectNameAutoGenerate, player->m_Pets);
            pet->setLevel(level);
            pet->m_StatIncFromFusion->setAttack(level * 2);
        }
        // The changes made above are what there is to collect. The blobs are built inside this
        // scope, as blobOf needs the records; without a batch the list stays empty and the seeds
        // are written all the same.
        if (auto batch = engine::DDLRegistry::collectDirtyEnvelopes()) {
            for (const rt::Value& envelope : batch->envelopes->items())
                blobs->push(blobOf(envelope.asObject()));
        }
    }
    engine::DDLRegistry::reset();
    writeSeed("save_blobs", "own_player", loadReplyOf(blobs, 123));
    writeSeed("save_blobs", "other_player", loadReplyOf(blobs, 456));
    // Children before their parents: each pass places one more level.
    auto reversed = rt::Array::create(std::vector<rt::Value>(blobs->items().rbegin(), blobs->items().rend()));
    writeSeed("save_blobs", "child_first", loadReplyOf(reversed, 123));
    // An old-version blob: old hashes and the class name hash as hexadecimal text in its data.
    auto old =
        objectOf({{"ddlObjectParent", rt::Value(std::to_string(engine::Crc::oldCrc("123/pets")))},
                  {"classNameHash", rt::Value(engine::Utils::aToHex(io2::PetSaveData::classNameHash()))},
                  {"index", rt::Value(4)}});
    rt::ByteArray oldData;
    oldData.writeObject(rt::Value(old));
    // Carries version 1002 where blobOf writes 1003, and has no classNameHash beside the data. Its
    // path hash is the old checksum as decimal text, made from the same path that stands in the
    // first field.
    auto oldBlob =
        objectOf({{"fieldSpecName", "123/pets/P2"},
                  {"fieldSpecNameHash", rt::Value(std::to_string(engine::Crc::oldCrc("123/pets/P2")))},
                  {"data", rt::Value(engine::FastBase64::encode(oldData))},
                  {"version", rt::Value(1002)},
                  {"appVersion", rt::Value(5)}});
    auto withOld = rt::Array::create(blobs->items());
    withOld->push(rt::Value(oldBlob));
    writeSeed("save_blobs", "old_version", loadReplyOf(withOld, 123));
}

// ---- transactions ---------------------------------------------------------------------------------

std::string s_CapturedBody;

// Transaction requests exactly as the client sends them.
std::vector<std::string> clientRequests() {
    // Runs the real client against a fake transport and keeps the bodies it would have sent, in
    // sending order. Both users of this function call it anew, so it sets up all it needs and
    // takes it down before returning. The array must be writable, because mkdtemp puts the
    // folder's final name into it.
    char folder[] = "/tmp/vexfuzz-seeds-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    rt::Config& config = rt::Config::instance();
    config.reset();
    config.set("storageDir", std::string(folder));
    config.set("serverUrl", "http://game.test/");
    config.set("serverBranch", "b");
    game::Globals::reset();
    game::Globals::loadSettings();
    game::Globals::phpSessID = "seed-session";
    game::Globals::setSessionKey("seed-key");
    rt::Application::reset();
    // From here on requests end in this object instead of the network, which is where send finds
    // them.
    auto transport = rt::FakeHttpTransport::install();
    managers::TimeManager::init();

    std::vector<std::string> bodies;
    // Makes one request out of whatever queueAll queues. The manager is started afresh so that no
    // call of an earlier batch joins this one, and the old requests are cleared so that
    // lastRequest cannot return the previous body. If nothing was sent, no body is added.
    const auto send = [&](auto&& queueAll) {
        managers::TransactionManager::reset();
        managers::TransactionManager::init();
        transport->clearRequests();
        queueAll();
        managers::TransactionManager::flush();
        if (const rt::HttpRequest* request = transport->lastRequest())
            bodies.push_back(request->body);
    };
    using managers::TransactionManager;
    // The smallest batch: one call without parameters.
    send([] { TransactionManager::queue("getPlayerInfo", nullptr); });
    // Two calls in one batch. The text has a space, &, =, + and %, characters that mean something
    // in a form body and so have to be escaped on the way out.
    send([] {
        TransactionManager::queue("a", nullptr, 1000000001.4, 1000000000, 2.5,
                                  "text with spaces & symbols=+%");
        TransactionManager::queue("io2LoadMain", nullptr, rt::Array::of({1002, 1003}));
    });
    // Nested objects, text outside ASCII and a line break inside a value.
    send([] {
        auto envelope = objectOf({{"saveObjectFieldSpecification", "123/pets/P1"},
                                  {"type", "update"},
                                  {"data", objectOf({{"level", 9}, {"name", "\xC3\x89lise"}})}});
        TransactionManager::queue("io2Save", nullptr, rt::Array::of({envelope}));
        TransactionManager::queue("logIssue", nullptr, "title", objectOf({{"varData1", "a\nb"}}));
    });

    // The managers go before the transport and the globals they worked with. The configuration
    // stays filled, and writeStandinRequestSeeds reads the project id from it after this returns.
    managers::TransactionManager::reset();
    managers::LoadManager::reset();
    managers::TimeManager::reset();
    rt::setHttpTransport(nullptr);
    rt::Application::reset();
    game::Globals::reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return bodies;
}

void writeTransactionSeeds() {
    const std::vector<std::string> bodies = clientRequests();
    for (size_t index = 0; index < bodies.size(); ++index) {
        writeSeed("standin_form", "request_" + std::to_string(index), bodies[index]);
        // The same request serves two targets: the whole body tests the form parser, and the one
        // field taken out of it tests the batch decoder directly.
        const std::string batch = standin::FormFields::parse(bodies[index]).get("batchDataEncoded2");
        writeSeed("standin_batch", "request_" + std::to_string(index), batch);
    }
    // Mixes valid and broken escapes. In form encoding "a+b%2Bc" reads as "a b+c"; after it come a
    // UTF-8 key, a %u escape, the invalid %zz, a name without a value, an empty pair and a lone %
    // at the very end.
    writeSeed("standin_form", "escapes", "name=a+b%2Bc&%C3%A9t%C3%A9=%u00E9%zz&flag&&last=100%");

    // Replies as the stand-in frames them, for the three queued services.
    using standin::TransactionEndpoint;
    // Builds one service's answer: an object with the service name, then the results. entry("a",
    // {1, "x"}) gives [{serviceName: "a"}, 1, "x"], and an empty list leaves just the name object.
    const auto entry = [](const char* name, std::initializer_list<rt::Value> results) {
        auto list = rt::Array::of({objectOf({{"serviceName", name}})});
        for (const rt::Value& result : results)
            list->push(result);
        return rt::Value(list);
    };
    auto header = objectOf({{"time", 1700000000}});
    const rt::Value good = rt::Array::of({header, rt::Array::of({entry("a", {1, "x"}), entry("b", {}),
                                                                 entry("c", {objectOf({{"time", 3.5}})})})});
    writeSeed("transaction_reply", "good", TransactionEndpoint::frame(good));
    // Has false where an entry array is expected, and two server messages among the ordinary
    // answers, so that the reader has to go on past items that are not a service's result.
    const rt::Value messages = rt::Array::of(
        {header, rt::Array::of({entry("a", {rt::Array::of({1, 2})}), rt::Value(false), entry("c", {}),
                                entry("serverMessage", {"80000006", "Back soon"}),
                                entry("serverMessage", {"80000002", "Reset"})})});
    writeSeed("transaction_reply", "server_messages", TransactionEndpoint::frame(messages));
    // One framed error reply for each code, with the code's own text in the seed name.
    for (uint32_t code : {0x80000001u, 0x80000002u, 0x80000003u, 0x80000005u})
        writeSeed("transaction_reply", "error_" + TransactionEndpoint::codeText(code),
                  TransactionEndpoint::errorReply(code));
    writeSeed("transaction_reply", "unframed", "<html>502 Bad Gateway</html>");
    // The opening marker is followed at once by the closing one, so the payload between them has
    // no length.
    writeSeed("transaction_reply", "empty_result", "#RESULT::##::RESULT#");
}

// ---- the features' replies ------------------------------------------------------------------

// The stand-in's own answers to the batch of FeatureRequests, for a player
// who founded an alliance, wrote in both chats and raided another player.
void writeFeatureReplySeeds() {
    char folder[] = "/tmp/vexfuzz-seeds-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    rt::Config& config = rt::Config::instance();
    config.reset();
    config.set("storageDir", std::string(folder));
    config.set("serverUrl", "http://game.test/");
    config.set("serverBranch", "b");

    standin::ServiceRegistry services;
    // The services are registered before the storage is opened, as openStorage is given the
    // registry.
    standin::registerAllServices(services);
    std::string error;
    const std::unique_ptr<standin::Database> database = standin::openStorage(":memory:", services, &error);
    if (!database) {
        std::fprintf(stderr, "fuzz_seeds: no stand-in database: %s\n", error.c_str());
        std::exit(1);
    }
    constexpr int64_t kNow = 1700000000;
    const uint32_t projectId = config.getUint("projectId");
    standin::SessionEndpoint sessions(*database, projectId, false);
    standin::TransactionEndpoint transactions(
        *database, services, standin::TransactionEndpoint::Settings{projectId, config.getUint("checksumStart"), false},
        nullptr);
    // Starts a session for one device id. The uuids field is a percent-encoded JSON list: %5B%22
    // and %22%5D are [" and "]. The session id is left empty, as none was issued yet.
    const auto start = [&](const char* uuid) {
        return sessions.getPlayerInfo(
            standin::FormFields::parse("phpSessionId=&uuids=%5B%22" + std::string(uuid) +
                                       "%22%5D&appVersion=1.0.0&device=seed&language=en&projectId=" +
                                       std::to_string(projectId)),
            kNow);
    };
    const nlohmann::json other = start("seed-uuid-other-000000000002");
    const nlohmann::json player = start("seed-uuid-player-00000000001");
    // Ends the program here, before the session fields and player ids are read further down. A
    // reply without "success" counts as a failure.
    if (!player.value("success", false) || !other.value("success", false)) {
        std::fprintf(stderr, "fuzz_seeds: the stand-in started no player\n");
        std::exit(1);
    }

    game::Globals::reset();
    game::Globals::loadSettings();
    game::Globals::phpSessID = player["phpSessId"].get<std::string>();
    game::Globals::setSessionKey(player["sessionKey"].get<std::string>());
    game::Globals::playerID = player["playerId"].get<double>();
    rt::Application::reset();
    auto transport = rt::FakeHttpTransport::install();
    std::vector<std::string> replies;
    // Answers each request on the spot and keeps a copy of the reply. The lambda refers to locals
    // of this function, so the transport has to be taken out before they go, which happens at the
    // end.
    transport->setResponder([&](const rt::HttpRequest& request) -> std::optional<rt::FakeHttpReply> {
        const standin::FormFields form = standin::FormFields::parse(request.body);
        const rt::ArrayPtr batch = standin::TransactionEndpoint::decodeBatch(form.get("batchDataEncoded2"));
        replies.push_back(transactions.handle(form, batch, kNow, {}));
        return rt::FakeHttpReply::ok(replies.back());
    });
    managers::TimeManager::init();
    managers::TransactionManager::init();
    // Until every batch was answered: a batch queued behind another leaves
    // once the one before was answered and the cool-down passed.
    const auto exchange = [&] {
        // At most 200 frames with 50 ms between them, about ten seconds. Running out of frames is
        // no error: the seeds then hold the replies that did arrive.
        for (int frame = 0; frame < 200; ++frame) {
            managers::TransactionManager::flush();
            rt::Application::instance().runFrame();
            // The first three frames never end the wait, so work that starts a frame or two late
            // still gets its turn. After that both the batch in flight and the waiting ones must
            // be gone.
            if (frame > 2 && managers::TransactionManager::inFlightCount() == 0 &&
                managers::TransactionManager::waitingBatchCount() == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    using managers::TransactionManager;
    TransactionManager::queue("startAlliance", nullptr, "Seeders", "seed", 0, 0, 0, 0, 0);
    TransactionManager::queue("sendGlobalChatMessage", nullptr, "hello");
    // Waits here so that the alliance is founded before the next round writes to its chat.
    exchange();
    TransactionManager::queue("sendAllianceMessage", nullptr, 1, "hello alliance", 0);
    // The raid on the other player is what gives the battle log something to return; this is why
    // two players were started.
    auto battle = rt::Object::create();
    battle->set("attackerId", rt::Value(player["playerId"].get<double>()));
    battle->set("defenderId", rt::Value(other["playerId"].get<double>()));
    TransactionManager::queue("initBattle", nullptr, rt::Value(battle));
    exchange();

    vexfuzz::setUpFeatureManagers();
    // Drops the answers of the two preparation rounds, so that the replies from here on belong to
    // the feature requests. It has to happen before they are queued.
    replies.clear();
    vexfuzz::queueFeatureRequests();
    exchange();
    // Replies reach callbacks by service name: every batch's entries in one
    // reply answer the whole set, whichever batch it arrives for.
    auto entries = rt::Array::create();
    rt::Value header;
    for (size_t index = 0; index < replies.size(); ++index) {
        writeSeed("feature_replies", "standin_" + std::to_string(index), replies[index]);
        const std::string& reply = replies[index];
        const size_t begin = reply.find("#RESULT::#");
        const size_t end = reply.find("#::RESULT#");
        if (begin == std::string::npos || end == std::string::npos || end < begin)
            continue;
        // The opening marker has 10 characters. For "#RESULT::#QUJD#::RESULT#" begin is 0 and end
        // is 14, so 4 characters from position 10 are taken: "QUJD".
        const std::string text = reply.substr(begin + 10, end - begin - 10);
        const rt::ByteArrayPtr decoded = engine::FastBase64::decode(text);
        // Reading has to start at the first byte, wherever decoding left the position.
        decoded->setPosition(0);
        const rt::ArrayPtr list = decoded->readObject().as<rt::Array>();
        // A usable reply is [header, entries]. One that is shorter or has no array in second place
        // gives a null body and adds nothing to the joined reply, though it was already written as
        // a seed of its own.
        const rt::ArrayPtr body = list && list->length() > 1 ? list->at(1).as<rt::Array>() : nullptr;
        if (!body)
            continue;
        // The joined reply has room for one header, so the last usable reply's header wins.
        header = list->at(0);
        for (const rt::Value& entry : body->items())
            entries->push(entry);
    }
    // Without entries no reply was usable and the header is still unset, so there is nothing worth
    // framing.
    if (entries->length() > 0)
        writeSeed("feature_replies", "standin_all",
                  standin::TransactionEndpoint::frame(rt::Value(rt::Array::of({header, rt::Value(entries)}))));
    writeSeed("feature_replies", "session_error", standin::TransactionEndpoint::errorReply(0x80000001u));

    // The feature managers are cleared first, then the layers under them. Taking out the transport
    // also ends the use of the responder, whose references end with this function.
    vexfuzz::resetFeatureManagers();
    managers::TransactionManager::reset();
    managers::LoadManager::reset();
    managers::TimeManager::reset();
    rt::setHttpTransport(nullptr);
    rt::Application::reset();
    game::Globals::reset();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// ---- the stand-in's request handling ----------------------------------------------------

// One request of a standin_requests input: [kind][length, little endian][payload].
std::string requestRecord(uint8_t kind, std::string_view payload) {
    std::string record;
    record += static_cast<char>(kind);
    // The low byte comes first: a payload of 300 bytes, 0x012C, gives 2C and then 01.
    record += static_cast<char>(payload.size() & 0xFF);
    record += static_cast<char>((payload.size() >> 8) & 0xFF);
    record.append(payload.substr(0, 0xFFFF));
    return record;
}

// The length is passed on explicitly, because AMF 3 data may hold zero bytes that would cut a
// plain C string short.
std::string amfOf(const rt::Value& value) {
    rt::ByteArray bytes;
    bytes.writeObject(value);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.length());
}

void writeStandinRequestSeeds() {
    constexpr uint8_t kSession = 0, kPlayerA = 1, kPlayerB = 2, kRawForm = 3;
    const std::vector<std::string> bodies = clientRequests();
    for (size_t index = 0; index < bodies.size(); ++index) {
        const std::string encoded = standin::FormFields::parse(bodies[index]).get("batchDataEncoded2");
        const rt::ArrayPtr batch = standin::TransactionEndpoint::decodeBatch(encoded);
        // The raw form comes first. If its batch decodes, the same batch follows as a record of
        // player A, so one input reaches the handling by both ways.
        std::string input = requestRecord(kRawForm, bodies[index]);
        if (batch)
            input += requestRecord(kPlayerA, amfOf(rt::Value(batch)));
        writeSeed("standin_requests", "client_" + std::to_string(index), input);
    }
    // Relies on the configuration that clientRequests filled above for the project id.
    writeSeed("standin_requests", "session_start",
              requestRecord(kSession, "phpSessionId=&uuids=%5B%22seed-uuid-000000000001%22%5D&appVersion=1.0.0"
                                      "&device=seed&language=en&projectId=" +
                                          rt::Config::instance().getString("projectId")));
    // Every service once, with no parameters and with a few, as either player.
    standin::ServiceRegistry services;
    standin::registerAllServices(services);
    // Walks the registry instead of a fixed list, so a service added there gets its seed without a
    // change here.
    for (const std::string& name : services.names()) {
        // Wraps one call as a batch of a single request, [[name, [parameters]]], the same nesting
        // as a client batch.
        const auto entry = [&](std::initializer_list<rt::Value> params) {
            return rt::Value(rt::Array::of({rt::Value(rt::Array::of({rt::Value(name), rt::Array::of(params)}))}));
        };
        // Three records in a row: no parameters, then plain ones from the other player, then a
        // negative number, a huge double and an object where a service may expect something else.
        const std::string input = requestRecord(kPlayerA, amfOf(entry({}))) +
                                  requestRecord(kPlayerB, amfOf(entry({1, "x", rt::Array::of({2})}))) +
                                  requestRecord(kPlayerA, amfOf(entry({-1, 1e300, objectOf({{"a", 1}})})));
        writeSeed("standin_requests", "service_" + name, input);
    }
}

// ---- bitmap fonts ---------------------------------------------------------------------------------

void writeBitmapFontSeeds() {
    // The built-in font's own glyph table in the description format.
    std::string mini = "<font>\n  <info face=\"mini\" size=\"8\" smooth=\"0\"/>\n"
                       "  <common lineHeight=\"8\" base=\"7\" scaleW=\"128\" scaleH=\"64\" pages=\"1\"/>\n"
                       "  <chars count=\"" +
                       std::to_string(gpu2d::text::MiniBitmapFont::GLYPHS.size()) + "\">\n";
    // Each glyph becomes one char element, so their number agrees with the count attribute written
    // above.
    for (const auto& glyph : gpu2d::text::MiniBitmapFont::GLYPHS) {
        mini += "    <char id=\"" + std::to_string(glyph.id) + "\" x=\"" + std::to_string(glyph.x) +
                "\" y=\"" + std::to_string(glyph.y) + "\" width=\"" + std::to_string(glyph.width) +
                "\" height=\"" + std::to_string(glyph.height) + "\" xoffset=\"" +
                std::to_string(glyph.xOffset) + "\" yoffset=\"" + std::to_string(glyph.yOffset) +
                "\" xadvance=\"" + std::to_string(glyph.xAdvance) + "\"/>\n";
    }
    mini += "  </chars>\n</font>\n";
    writeSeed("bitmap_font", "mini", mini);
    // A small font with a kerning pair. The space has no size but advances by 4. For "AV" (65, 86)
    // the pen stands at 6 after the A, the pair takes 2 away, and the V's offset of -1 puts it at
    // 3.
    writeSeed("bitmap_font", "kerned",
              "<font><info face=\"k\" size=\"10\"/><common lineHeight=\"10\" base=\"8\"/><chars>"
              "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" "
              "xadvance=\"4\"/>"
              "<char id=\"65\" x=\"0\" y=\"0\" width=\"5\" height=\"10\" xoffset=\"0\" yoffset=\"0\" "
              "xadvance=\"6\"/>"
              "<char id=\"86\" x=\"6\" y=\"0\" width=\"5\" height=\"10\" xoffset=\"-1\" yoffset=\"1\" "
              "xadvance=\"6\"/>"
              "</chars><kernings><kerning first=\"65\" second=\"86\" amount=\"-2\"/></kernings></font>");
}

// ---- HTML text ------------------------------------------------------------------------------------

void writeHtmlSeeds() {
    // Multiline has to be on, as the text holds a paragraph break.
    auto field = rt::TextField::create();
    field->setMultiline(true);
    field->setText("Bold start, italic middle\rsecond paragraph <with> & \"quotes\"");
    rt::TextFormat bold;
    bold.bold = true;
    bold.color = 0xFF8800;
    // The ranges exclude their end. 0 to 10 is "Bold start" and 12 to 25 is "italic middle", which
    // leaves the comma and space between them in the default format.
    field->setTextFormat(bold, 0, 10);
    rt::TextFormat italic;
    italic.italic = true;
    italic.font = "DejaVu Serif";
    italic.size = 18;
    field->setTextFormat(italic, 12, 25);
    rt::TextFormat centred;
    centred.align = "center";
    centred.leading = 4;
    centred.letterSpacing = 1.5;
    // The carriage return is character 25, so this range starts with the second paragraph. It ends
    // inside the word "paragraph", which splits a word between two formats.
    field->setTextFormat(centred, 26, 40);
    writeSeed("html_text", "formatted", field->htmlText());
    // Written by hand for what the field's own output would not show: an unknown entity, half a
    // surrogate pair, single-quoted and unquoted attributes, a relative size and an unknown tag
    // around text.
    writeSeed("html_text", "entities",
              "<p align='right'>&lt;a&gt; &amp; &quot;&apos; &#65;&#x20AC; &nbsp;&unknown; &#xD83D;</p><br/>"
              "<font face=\"x\" size=\"+2\" color=\"#00ff00\" letterSpacing=\"2\"><u>u</u></font>"
              "<textformat leading=\"3\">t</textformat><unknown attr=v>kept</unknown>");
}

// Packs each clip description as the one file library.json in an archive. The first clip has a
// symbol that uses another defined after it, and a mask that names a sibling; the second has no
// root and a symbol without items.
void writeArtClipSeeds() {
    const std::pair<const char*, const char*> clips[] = {
        {"badge", R"({"root": "BadgeMC", "symbols": [{"name": "BadgeMC", "frames": 3, "scripts": {"3": "stop"},
            "items": [{"kind": "shape", "path": "M0 8 a8 8 0 1 0 16 0 a8 8 0 1 0 -16 0 z", "fill": "#C62828"},
                      {"name": "count", "kind": "text", "keys": [{"frame": 2, "text": "2"}]},
                      {"name": "inner", "kind": "symbol", "symbol": "DotMC", "mask": "count"}]},
            {"name": "DotMC", "items": [{"kind": "shape", "path": "M0 0 C1 2 3 4 5 6 Q7 8 9 0 Z"}]}]})"},
        {"library", R"({"symbols": [{"name": "LoneMC"}]})"},
    };
    for (const auto& [name, library] : clips) {
        auto zip = formats::zip::Zip::create();
        zip->addFileFromString("library.json", library);
        rt::ByteArray written;
        zip->serialize(&written);
        writeSeed("art_clip", name, written.bytes());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    s_Root = argv[1];
    vexfuzz::silenceLog();
    // Has to come before writeAmf3Seeds, which encodes FuzzRecord and FuzzPacked under these
    // aliases.
    vexfuzz::registerFuzzAliases();
    writeAmf3Seeds();
    writeJsonSeeds();
    writeZipSeeds();
    writeImageSeeds();
    writeBase64Seeds();
    writeSaveBlobSeeds();
    writeTransactionSeeds();
    writeStandinRequestSeeds();
    writeFeatureReplySeeds();
    writeBitmapFontSeeds();
    writeHtmlSeeds();
    writeArtClipSeeds();
    std::printf("fuzz_seeds: %d seeds in %s\n", s_Written, s_Root.c_str());
    return 0;
}
