#pragma once

#include "reel/Forward.h"

#include <memory>

namespace rt {
class ByteArray;
}

namespace reel::mold {

// The AMF 3 form of a library description ("library.amf"): each mold a typed
// object under its alias, mold lists as object vectors typed with the
// element's alias, bounds and origins as "flash.geom.Rectangle" and
// "flash.geom.Point" records.
class AMF {
public:
    AMF() = delete;

    // Registers the ten aliases with the AMF 3 codec: "flash.geom.Point",
    // "flash.geom.Rectangle", then the molds in alphabetical order.
    // Registering again changes nothing.
    static void registerClassAliases();

    // Reads one AMF 3 object at the bytes' position (aliases registered
    // first). Malformed bytes throw rt::DecodeError or rt::EOFError; an
    // object of another class, or a mold list holding something else,
    // throws rt::TypeError.
    static std::shared_ptr<LibraryMold> readLibrary(rt::ByteArray& bytes);
    // Writes the library as one AMF 3 object at the bytes' position
    // (aliases registered first), as an export tool makes "library.amf".
    static void writeLibrary(const std::shared_ptr<LibraryMold>& library, rt::ByteArray& bytes);
};

} // namespace reel::mold
