/*
 * Reads loosely typed definition values from option objects, XML nodes and plain-data copies of
 * XML, and turns them into typed results with a caller's default to fall back on. XML lookups pass
 * through parseXmlNode and plain-data lookups through parseNode; both end in finishParsedText,
 * which settles the default and unescapes the text, and the readers for colours and name lists
 * build on them. getObjectVal is both a search through nested objects and the way functions here
 * read their own options. xmlToObject and xmlToValue call each other to flatten a tree into
 * objects and strings, while the builders go the other way.
 */
#include "engine/util/Utils.h"

#include "engine/app/Globals.h"
#include "engine/util/MathUtils.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"
#include "rt/lang/Num.h"
#include "rt/lang/Object.h"
#include "rt/lang/Utf16.h"
#include "rt/lang/Vector.h"
#include "rt/lang/XML.h"

#include <cmath>
#include <pugixml.hpp>
#include <sstream>

namespace engine {

namespace {

// Searches go at most this many levels below the object first given.
constexpr int32_t kMaxRecurseLevel = 6;

// A non-digit gives -1, so urlUnescape can check digits by their sign.
int hexValue(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The language's unescape: "%XX" and "%uXXXX" become that code unit; every
// other character, "+" included, stays.
std::string urlUnescape(std::string_view text) {
    if (text.find('%') == std::string_view::npos)
        return std::string(text);
    // An escape names one UTF-16 unit, so decoding works on units. Two "%uXXXX" in a row may form
    // a surrogate pair, which becomes one character when the finished text is converted back.
    const std::u16string units = rt::toUtf16(text);
    std::u16string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'%') {
            // The fourth hex digit sits at i + 5 and must lie inside the text. If this form fails,
            // the two-digit form below fails too, since "u" is no hex digit, and the "%" is copied
            // as it stands.
            if (i + 5 < units.size() && units[i + 1] == u'u') {
                int value = 0;
                bool isValid = true;
                for (size_t k = 2; k <= 5; ++k) {
                    const int digit = hexValue(units[i + k]);
                    isValid = isValid && digit >= 0;
                    // "%u0041" runs through 0, 0, 4 and 65, the letter A. A bad digit spoils the
                    // sum, but isValid then stays false and the sum is dropped.
                    value = value * 16 + digit;
                }
                if (isValid) {
                    out.push_back(static_cast<char16_t>(value));
                    // With the loop's own increment this passes all six units of the escape.
                    i += 5;
                    continue;
                }
            }
            if (i + 2 < units.size()) {
                const int high = hexValue(units[i + 1]);
                const int low = hexValue(units[i + 2]);
                if (high >= 0 && low >= 0) {
                    // "%41" gives 4 * 16 + 1 = 65. Values above 127 are code units and not UTF-8
                    // bytes, so "%E9" alone is U+00E9.
                    out.push_back(static_cast<char16_t>(high * 16 + low));
                    i += 2;
                    continue;
                }
            }
        }
        // A malformed escape loses nothing: just the "%" is copied, and the units after it are
        // examined afresh. "%%41" becomes "%A".
        out.push_back(units[i]);
    }
    return rt::fromUtf16(out);
}

// An element's text: simple content gives its text, complex content its markup.
std::string xmlNodeText(const pugi::xml_node& node) {
    // A text node carries its text itself and has no children to gather from.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return node.value();
    bool hasElements = false;
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element)
            hasElements = true;
        else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    }
    if (!hasElements)
        return text;
    // One child element is enough to print the whole node, its own tag included, in place of the
    // text gathered so far. The "<" in such a result is what parseString looks for when it falls
    // back to its default.
    std::ostringstream markup;
    node.print(markup, "", pugi::format_raw);
    return markup.str();
}

// The text of a found field, as the two lookups share it.
rt::Value finishParsedText(const std::string& text, const rt::Value& defaultVal) {
    // Empty text gives way to the default unless that default is loosely equal to "". In that case
    // the caller gets an empty string, not the default with its own type.
    if (!defaultVal.looseEquals(rt::Value("")) && text.empty())
        return defaultVal;
    return rt::Value(urlUnescape(text));
}

// The text is lowered but the name lists are not, so a list entry containing capitals cannot
// match.
std::string lowerText(const rt::Value& value) {
    return Utils::toLowerCase(value.toString());
}

// A string has no object behind it, yet it does answer to "length"; other values without an object
// have no fields here.
bool hasProperty(const rt::Value& obj, std::string_view field) {
    if (const rt::ObjectPtr& object = obj.asObject())
        return object->hasOwnProperty(field);
    return obj.isString() && field == "length";
}

} // namespace

// ---- options objects ------------------------------------------------------------------------

rt::Value Utils::getObjectVal(const rt::Value& obj, std::string_view field, const rt::Value& defaultVal,
                              const rt::Value& options, int32_t recurseLevel) {
    // The object's own field wins; nested objects are searched depth first, and only if the
    // options ask for it. Nested calls report "not found" by returning defaultVal.
    if (!obj.toBoolean())
        return defaultVal;
    if (hasProperty(obj, field))
        return obj.get(field);
    // Keeps objects that refer to each other in a circle from being followed without end. The test
    // stands after the own-field lookup, so an object on the last level is still checked itself,
    // but its children are not.
    if (recurseLevel >= kMaxRecurseLevel)
        return defaultVal;
    if (!getObjectVal(options, "recursive", false).toBoolean())
        return defaultVal;

    const bool isIgnoringZero = getObjectVal(options, "ignoreZero", false).toBoolean();
    const rt::Value ignoreFields = getObjectVal(options, "ignoreFields", nullptr);
    // A nested result equal to the default cannot be told from a miss, so the search moves on.
    // ignoreZero works on nested results alone: a zero in the object's own field was already
    // returned above.
    const auto isAccepted = [&](const rt::Value& result) {
        return !result.looseEquals(defaultVal) && !(isIgnoringZero && result.looseEquals(rt::Value(0)));
    };

    if (isArrayOrVector(obj)) {
        for (uint32_t index : listIndices(obj)) {
            const rt::Value element = listElement(obj, index);
            // Plain elements such as numbers and strings are passed over, so a string's "length"
            // is not taken for a hit.
            if (element.typeOf() != "object")
                continue;
            const rt::Value result = getObjectVal(element, field, defaultVal, options, recurseLevel + 1);
            // Inside arrays a found value must also read as a number.
            if (isAccepted(result) && !std::isnan(result.toNumber()))
                return result;
        }
        // A list is searched through its elements alone and does not reach the walk over named
        // members below.
        return defaultVal;
    }

    // The listed names stop the search from entering those members. They do not hide a field of
    // the same name, which the own-field lookup above finds first.
    const std::vector<uint32_t> ignoreIndices = listIndices(ignoreFields);
    const auto isIgnored = [&](const std::string& name) {
        for (uint32_t index : ignoreIndices) {
            if (listElement(ignoreFields, index).toString() == name)
                return true;
        }
        return false;
    };
    const rt::ArrayPtr pairs = describeObject(obj);
    for (const rt::Value& pair : pairs->items()) {
        // Entry 0 of a pair is the member's name; the value is then read from obj itself by that
        // name.
        const std::string name = pair.get("0").toString();
        if (isIgnored(name))
            continue;
        const rt::Value child = obj.get(name);
        if (child.typeOf() != "object")
            continue;
        const rt::Value result = getObjectVal(child, field, defaultVal, options, recurseLevel + 1);
        if (isAccepted(result))
            return result;
    }
    return defaultVal;
}

// ---- definition values --------------------------------------------------------------------

rt::Value Utils::parseXmlNode(const pugi::xml_node& node, std::string_view field,
                              const rt::Value& defaultVal) {
    if (!node)
        return defaultVal;
    pugi::xml_node source = node;
    // Without a field name the node's own text is read. Otherwise the first child of that name is
    // used and later ones are ignored.
    if (!field.empty()) {
        // pugixml needs a zero-terminated name, which a string_view does not promise, hence the
        // temporary string.
        source = node.child(std::string(field).c_str());
        if (!source)
            return defaultVal;
    }
    return finishParsedText(xmlNodeText(source), defaultVal);
}

// Does for plain data, such as xmlToObject builds, what parseXmlNode does for XML. Without a field
// name it reads entry 0 of the node; with one, only a field the object itself owns counts.
rt::Value Utils::parseNode(const rt::Value& node, std::string_view field, const rt::Value& defaultVal) {
    if (!node.toBoolean())
        return defaultVal;
    std::string text;
    if (field.empty()) {
        text = node.get("0").toString();
    } else {
        const rt::ObjectPtr& object = node.asObject();
        if (!object || !object->hasOwnProperty(field))
            return defaultVal;
        text = object->get(field).toString();
    }
    return finishParsedText(text, defaultVal);
}

std::string Utils::parseXmlString(std::string_view str, std::string_view defaultStr) {
    return parseString(str, defaultStr);
}

std::string Utils::parseString(std::string_view str, std::string_view defaultStr) {
    // Text that still holds markup was not a plain value.
    if (str.empty() || str.find('<') != std::string_view::npos)
        return std::string(defaultStr);
    return std::string(str);
}

std::string Utils::parseXmlFilename(std::string_view str, std::string_view subPath,
                                    const rt::Value& options) {
    return parseFilename(str, subPath, options);
}

std::string Utils::parseFilename(std::string_view str, std::string_view subPath, const rt::Value& options) {
    std::string name = parseString(str, "");
    // Empty text, or text rejected for holding markup, stays empty and gets neither sub-path nor
    // extension, so a caller can still test for "no file".
    if (name.empty())
        return name;
    // A leading "/" marks a path taken without the sub-path.
    if (name.front() == '/')
        name.erase(0, 1);
    else if (name.find(subPath) == std::string::npos)
        name = std::string(subPath) + name;
    // With sub-path "img/", "ship" becomes "img/ship.swf", "img/ship" gets just the extension, and
    // "/ship.png" becomes "ship.png". Nothing is put between sub-path and name, so the sub-path
    // must bring its own slash. A dot anywhere in the path counts as an extension.
    if (name.find('.') == std::string::npos)
        name += getObjectVal(options, "extension", ".swf").toString();
    return name;
}

bool Utils::parseXmlBoolean(const pugi::xml_node& node, std::string_view field, bool defaultVal) {
    return parseBoolean(parseXmlNode(node, field, "").toString(), defaultVal);
}

// The match is exact: "TRUE", "1" and empty text all give the default.
bool Utils::parseBoolean(std::string_view str, bool defaultVal) {
    if (str == "true")
        return true;
    if (str == "false")
        return false;
    return defaultVal;
}

double Utils::parseXmlPercent(const pugi::xml_node& node, std::string_view field, double defaultVal) {
    const std::string text = parseXmlNode(node, field, "").toString();
    if (text.empty() || !isNumeric(rt::Value(text)))
        return defaultVal;
    const double value = rt::num::toNumber(text);
    // Numbers strictly between -1 and 1 are taken as fractions already: 0.25 stays, 25 becomes
    // 0.25 and 1 becomes 0.01.
    return (value > -1 && value < 1) ? value : value / 100;
}

double Utils::parsePercent(std::string_view str, double defaultVal) {
    if (str.empty() || !isNumeric(rt::Value(str)))
        return defaultVal;
    const double value = rt::num::toNumber(str);
    // Just values between 0 and 1 count as fractions here; a negative value is divided whatever
    // its size.
    return (value > 0 && value < 1) ? value : value / 100;
}

double Utils::parseXmlVal(const rt::Value& str, double defaultVal) {
    return parseNumericVal(str, defaultVal);
}

// The default stands in for an empty string only. Other text that does not read as a number is
// passed on as toNumber gives it.
double Utils::parseNumericVal(const rt::Value& str, double defaultVal) {
    if (str.isString() && str.asString().empty())
        return defaultVal;
    return str.toNumber();
}

double Utils::percentCovert(double val, const rt::Value& options) {
    const bool isAlwaysConverting = getObjectVal(options, "alwaysConvert", false).toBoolean();
    const bool isMultiplier = getObjectVal(options, "isMultiplier", false).toBoolean();
    // Already a multiplier.
    if (isMultiplier && val > 1 && val < 2)
        return val;
    // 25 becomes 0.25 and 0.25 stays, unless alwaysConvert makes it 0.0025. As a multiplier 25
    // becomes 1.25, and a value that is already 1.25 has returned above, even with alwaysConvert
    // set.
    if (val >= 1 || isAlwaysConverting)
        val /= 100;
    if (isMultiplier)
        val += 1;
    return val;
}

int32_t Utils::parseXmlColor(const pugi::xml_node& node, std::string_view field, int32_t defaultVal) {
    std::string text = parseXmlNode(node, field, "").toString();
    if (text.empty())
        return defaultVal;
    // The prefix makes toNumber read the digits as hexadecimal, so "100" means 256 and not one
    // hundred.
    if (text.find("0x") == std::string::npos)
        text = "0x" + text;
    return rt::num::toInt32(rt::num::toNumber(text));
}

int32_t Utils::parseColor(const rt::Value& node, std::string_view field, int32_t defaultVal) {
    const std::string text = parseNode(node, field, "").toString();
    if (text.empty())
        return defaultVal;
    // Base 16 is given outright, so the text needs no prefix as it does in parseXmlColor.
    return rt::num::toInt32(rt::num::parseInt(text, 16));
}

// Returns the matched name in lower case. The default is handed back as given and need not be in
// the list.
std::string Utils::parseXmlStringConstant(const pugi::xml_node& node, std::string_view field,
                                          const std::vector<std::string>& nameArray,
                                          std::string_view defaultVal) {
    if (nameArray.empty())
        return std::string(defaultVal);
    const std::string text = lowerText(parseXmlNode(node, field, ""));
    for (const std::string& name : nameArray) {
        if (name == text)
            return text;
    }
    return std::string(defaultVal);
}

std::string Utils::parseStringConstant(const rt::Value& node, std::string_view field,
                                       const std::vector<std::string>& nameArray,
                                       std::string_view defaultVal) {
    if (nameArray.empty())
        return std::string(defaultVal);
    const std::string text = lowerText(parseNode(node, field, ""));
    for (const std::string& name : nameArray) {
        if (name == text)
            return text;
    }
    return std::string(defaultVal);
}

// The result is the position in nameArray, so the order of that list must agree with the caller's
// constants. With {"low", "high"}, the text "High" gives 1; of duplicate names the first counts.
int32_t Utils::parseXmlConstant(const pugi::xml_node& node, std::string_view field,
                                const std::vector<std::string>& nameArray, int32_t defaultVal) {
    if (nameArray.empty())
        return defaultVal;
    const std::string text = lowerText(parseXmlNode(node, field, ""));
    for (size_t index = 0; index < nameArray.size(); ++index) {
        if (nameArray[index] == text)
            return static_cast<int32_t>(index);
    }
    return defaultVal;
}

int32_t Utils::parseConstant(const rt::Value& node, std::string_view field,
                             const std::vector<std::string>& nameArray, int32_t defaultVal) {
    if (nameArray.empty())
        return defaultVal;
    const std::string text = lowerText(parseNode(node, field, ""));
    for (size_t index = 0; index < nameArray.size(); ++index) {
        if (nameArray[index] == text)
            return static_cast<int32_t>(index);
    }
    return defaultVal;
}

// ---- XML builders ---------------------------------------------------------------------------

std::shared_ptr<rt::XML> Utils::createXmlNode(std::string_view nodeName, std::string_view nodeText) {
    std::string markup;
    // The five extra characters are the two pairs of angle brackets and the slash.
    markup.reserve(nodeName.size() * 2 + nodeText.size() + 5);
    markup.append("<").append(nodeName).append(">").append(nodeText).append("</").append(nodeName).append(
        ">");
    // The text is parsed as markup, so it may hold child elements, and a literal "<" or "&" in it
    // must already be escaped.
    return rt::XML::parse(markup);
}

std::shared_ptr<rt::XML> Utils::createXmlNodeNumeric(std::string_view nodeName, double nodeVal) {
    return createXmlNode(nodeName, rt::num::toString(nodeVal));
}

void Utils::appendXmlNode(pugi::xml_node& xml, std::string_view nodeName, std::string_view nodeStr,
                          const rt::Value& options) {
    // Values equal to the default are not written.
    if (nodeStr == getObjectVal(options, "defaultVal", "").toString())
        return;
    // append_copy makes a deep copy inside the target document, so the temporary XML may go at the
    // end of the statement.
    xml.append_copy(createXmlNode(nodeName, nodeStr)->root());
}

void Utils::appendXmlNodeNumeric(pugi::xml_node& xml, std::string_view nodeName, double nodeVal,
                                 const rt::Value& options) {
    // NaN differs from every default, so it is always written.
    if (nodeVal == getObjectVal(options, "defaultVal", 0).toNumber())
        return;
    // The comparison with the default used the unrounded number, so a value that merely rounds to
    // the default is still written.
    const int32_t precision = getObjectVal(options, "precision", 4).toInt32();
    xml.append_copy(createXmlNodeNumeric(nodeName, MathUtils::round(nodeVal, precision))->root());
}

// ---- XML to plain data --------------------------------------------------------------------------

rt::ObjectPtr Utils::xmlToObject(const pugi::xml_node& xml) {
    // Only children are visited, so attributes are not carried over.
    // "<a><b>1</b><b>2</b><c>x</c></a>" gives b as the array "1", "2" and c as "x".
    auto object = rt::Object::create();
    for (const pugi::xml_node& child : xml.children()) {
        const pugi::xml_node_type type = child.type();
        if (type != pugi::node_element && type != pugi::node_pcdata && type != pugi::node_cdata)
            continue;
        // Text among elements has no name.
        const std::string name = type == pugi::node_element ? child.name() : "null";
        const rt::Value value = xmlToValue(child);
        if (!value.toBoolean())
            continue;
        if (!object->hasOwnProperty(name)) {
            object->set(name, value);
            continue;
        }
        // The first value of a name is stored bare, the second turns it into an array of two, and
        // later ones are pushed. xmlToValue gives text or a plain object, so an array found here
        // is one this loop made for repeats.
        const rt::Value existing = object->get(name);
        if (auto list = existing.as<rt::Array>())
            list->push(value);
        else if (auto vector = existing.as<rt::VectorObject>())
            vector->push(value);
        else
            object->set(name, rt::Array::of({existing, value}));
    }
    return object;
}

rt::Value Utils::xmlToValue(const pugi::xml_node& xml) {
    if (!xml)
        throw rt::TypeError(
            "Utils.xmlToValue: Cannot access a property or method of a null object reference.", 1009);
    // Comments and processing instructions are not counted, so they do not stop an element from
    // collapsing to its text.
    size_t childCount = 0;
    std::string text;
    for (const pugi::xml_node& child : xml.children()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_element) {
            ++childCount;
        } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            ++childCount;
            text += child.value();
        }
    }
    // A single piece of text becomes a string. An empty element becomes an empty object, and text
    // beside an element, or text split into several nodes, takes the object form.
    if (childCount <= 1 && !text.empty())
        return rt::Value(text);
    return rt::Value(xmlToObject(xml));
}

// ---- A/B-test variants ------------------------------------------------------------------------------

bool Utils::parseABTestData(const rt::Value& tags, const rt::ObjectPtr& tag,
                            const std::function<rt::Value(int32_t id)>& lookupFunc, const rt::Value& node) {
    if (!isArrayOrVector(tags) || !tag)
        return false;
    const int32_t testId = parseNode(node, "abtest_id", 0).toInt32();
    const int32_t groupId = parseNode(node, "abtest_group_id", 0).toInt32();
    // The ids are stored on the tag before the decision, so they are there even when the result is
    // false.
    tag->set("m_AbTestId", rt::Value(testId));
    tag->set("m_AbTestGroupId", rt::Value(groupId));
    const bool isInPlayersGroup =
        testId == game::Globals::m_AbTestId && groupId == game::Globals::m_AbTestGroupId;
    const rt::Value id = tag->get("id");
    // Without a lookup function each id counts as unknown, and earlier records are left alone.
    const rt::Value known = lookupFunc ? lookupFunc(id.toInt32()) : rt::Value();
    if (!known.isNullish()) {
        if (!isInPlayersGroup)
            return false;
        // The variant replaces every earlier record of its id.
        const auto sameId = [&](const rt::Value& element) { return element.get("id").looseEquals(id); };
        // Removal changes the caller's own list. The new tag is not added here; true tells the
        // caller that it applies.
        if (auto array = tags.as<rt::Array>())
            array->removeElementsIf(sameId);
        else if (auto vector = tags.as<rt::VectorObject>())
            std::erase_if(vector->items(), sameId);
        return true;
    }
    // For an id not seen before, a tag without a test, with a test id below 1, applies to every
    // player, and a tag with one only to the matching group.
    return isInPlayersGroup || testId < 1;
}

// Lets a field that xmlToObject left bare or made into an array be walked in one way. An existing
// array is returned itself, not copied, so changes to it reach the original.
rt::ArrayPtr Utils::coerceToArray(const rt::Value& node) {
    if (auto array = node.as<rt::Array>())
        return array;
    if (node.isNullish())
        return rt::Array::create();
    return rt::Array::of({node});
}

} // namespace engine
