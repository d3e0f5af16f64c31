#pragma once

#include "rt/Forward.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace contentc {

// The JSON notation of the content sources, and its reading back from values.
//
//   {"$class": alias, field: value, ...}      an instance of a registered class; every
//                                             name must be a declared field (or the class
//                                             dynamic) and every value fit the field's type;
//                                             an alias of the client's table whose class is
//                                             not built yet gives a dynamic object keeping it
//   {"$vector": alias, "items": [...]}        a typed vector; items without "$class" are
//                                             instances of the vector's class. "int",
//                                             "uint" and "Number" give the numeric vectors,
//                                             "" an untyped one; "fixed": true fixes it
//   {"$dictionary": {key: value, ...}}        a Dictionary with text keys, or
//   {"$dictionary": [[key, value], ...]}      with keys of any type
//   {"$array": [...], "named": {...}}         an Array with named members besides its items
//   any other object / array / scalar         an anonymous object / Array / the value
//
// Integers that fit 32 bits become ints, other numbers Numbers. Object members
// keep the order of the source.
class SourceNotation {
public:
    SourceNotation() = delete;

    // Parses a JSON document; a member named twice in one object is refused
    // like malformed JSON. `name` is how messages name the text (a file name).
    static nlohmann::ordered_json parse(std::string_view text, const std::string& name);
    static nlohmann::ordered_json parseFile(const std::filesystem::path& path, const std::string& name);

    // The value that a source denotes. `where` begins every message ("data/x.json: Foo.bar").
    static rt::Value toValue(const nlohmann::ordered_json& source, const std::string& where);

    // The source that denotes a value, so that toValue(fromValue(v)) rebuilds v.
    // Values the notation cannot express (dates, byte arrays, XML, functions)
    // come out as {"$unsupported": type name}; NaN and the infinities as null.
    static nlohmann::ordered_json fromValue(const rt::Value& value);
};

} // namespace contentc
