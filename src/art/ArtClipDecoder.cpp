/*
 * Sends bytes that are no art container to the placeholder decoder and turns the rest into a
 * symbol table, whose root symbol is then instantiated.
 */
#include "art/ArtClipDecoder.h"

#include "art/SymbolInstance.h"
#include "art/SymbolTable.h"

#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/display/PlaceholderClipDecoder.h"

namespace art {

ArtClipDecoder::ArtClipDecoder() : m_Placeholder(std::make_unique<rt::PlaceholderClipDecoder>()) {}

// Defined here because the header only forward-declares PlaceholderClipDecoder, and unique_ptr
// needs the complete type to delete it.
ArtClipDecoder::~ArtClipDecoder() = default;

std::shared_ptr<rt::DisplayObject> ArtClipDecoder::decode(const rt::ByteArray& bytes) {
    const std::span<const uint8_t> data(bytes.data(), bytes.length());
    if (!ArtArchive::isArtContainer(data))
        return m_Placeholder->decode(bytes);
    std::string error;
    const std::shared_ptr<SymbolTable> table = ArtArchive::read(data, "clip", error);
    if (table && table->root.empty())
        error = "clip: the container names no root symbol";
    if (!error.empty()) {
        rt::Log::warning("ArtClipDecoder", error);
        return nullptr;
    }
    return SymbolInstance::create(table, table->find(table->root));
}

} // namespace art
