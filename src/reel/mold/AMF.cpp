/*
 * Reads and writes a library description as one AMF 3 object. Both directions register the class
 * aliases first, since the codec ties typed objects to classes by alias, so callers need no setup
 * call of their own.
 */
#include "reel/mold/AMF.h"

#include "reel/mold/AtlasMold.h"
#include "reel/mold/AtlasTextureAlphaMaskMold.h"
#include "reel/mold/AtlasTextureMold.h"
#include "reel/mold/KeyframeMold.h"
#include "reel/mold/LayerMold.h"
#include "reel/mold/LibraryMold.h"
#include "reel/mold/MovieMold.h"
#include "reel/mold/PointRecord.h"
#include "reel/mold/RectangleRecord.h"
#include "reel/mold/TextureGroupMold.h"
#include "rt/amf/Amf3Reader.h"
#include "rt/amf/Amf3Writer.h"
#include "rt/lang/ClassRegistry.h"
#include "rt/lang/Error.h"

namespace reel::mold {

namespace {

// T must supply kAlias and staticClassInfo, so a new mold needs both before it can join the list
// below.
template <typename T> void registerAlias() {
    rt::registerClassAlias(std::string(T::kAlias), T::staticClassInfo());
}

} // namespace

void AMF::registerClassAliases() {
    registerAlias<PointRecord>();
    registerAlias<RectangleRecord>();
    registerAlias<AtlasMold>();
    registerAlias<AtlasTextureAlphaMaskMold>();
    registerAlias<AtlasTextureMold>();
    registerAlias<KeyframeMold>();
    registerAlias<LayerMold>();
    registerAlias<LibraryMold>();
    registerAlias<MovieMold>();
    registerAlias<TextureGroupMold>();
}

std::shared_ptr<LibraryMold> AMF::readLibrary(rt::ByteArray& bytes) {
    registerClassAliases();
    rt::Amf3Reader reader(bytes);
    rt::Value value = reader.readValue();
    // A well-formed object of another class gives null here and ends in the TypeError, which names
    // the class that was found.
    auto library = value.as<LibraryMold>();
    if (!library)
        throw rt::TypeError("AMF.readLibrary: the description is " + rt::getQualifiedClassName(value) +
                                ", not a " + std::string(LibraryMold::kAlias),
                            1034);
    return library;
}

void AMF::writeLibrary(const std::shared_ptr<LibraryMold>& library, rt::ByteArray& bytes) {
    registerClassAliases();
    rt::Amf3Writer writer(bytes);
    writer.writeValue(rt::Value(library));
}

} // namespace reel::mold
