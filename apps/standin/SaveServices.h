#pragma once

namespace standin {

class ServiceRegistry;

// The player's saved records. Each record is one row per player and field-
// path hash, holding the field path, the class name hash,
// the save-data version, the writing client's version and the record's data
// (Base64 of one AMF 3 object). "io2Save" merges every "update" envelope into
// its row (an update carries only the fields that changed) and removes the
// row of a "delete"; it refuses, answering false, an envelope of another
// player or whose "ddlObjectParent" is not above it in its field path (such a
// parent could close a loop in the client's tree); "io2LoadMain" answers the session player's rows,
// "io2LoadPvp" and "io2LoadLeaderboard" those of any player, read-only;
// "io2BadBlobs" takes the hashes a client could not place (logged).
void registerSaveServices(ServiceRegistry& services);

} // namespace standin
