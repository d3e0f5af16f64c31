#pragma once

#include "rt/Forward.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace contentc {

// A player's saved state written as readable records, compiled to the reply
// of "io2LoadMain" that the client applies (SaveDataManager::onIo2LoadComplete):
// the AMF 3 bytes of the list [info, blobs, playerId]. Fixtures and tools
// load players from it without a server.
//
//   {"playerId": 42,
//    "records": [
//      {"class": "PlayerSaveData", "path": "", "version": "1", "fields": {"level": 3, ...}},
//      {"class": "PlayerStatsSaveData", "path": "playerStatsSaveData", "fields": {...}},
//      {"class": "PetSaveData", "path": "pets/p0", "fields": {...}},
//      ...]}
//
// "path" is the record's field path below the player's root record (the
// root itself is ""); the blob is stored under "<playerId>/<path>". A record
// of a list (its path has two segments or more) names the list as its
// parent, so the client creates it there; "parent": false marks a record
// that its parent record owns already (a sub-record such as a pet's
// statistics). "version" is the record's format version (kept as the
// record's "version"; absent: none written, read as "1"). "fields" are the
// record's saved fields by label, in the source notation's JSON.
// Every class must be a registered save-record class.
class Io2Blobs {
public:
    Io2Blobs() = delete;

    // The reply list.
    static rt::ArrayPtr build(const std::filesystem::path& source);
    // The reply list as AMF 3 bytes.
    static std::vector<uint8_t> compile(const std::filesystem::path& source);
};

} // namespace contentc
