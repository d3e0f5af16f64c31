// The save records' load path: AMF 3 of a load reply entry [info, blobs,
// playerId] handed to SaveDataManager, which places the blobs (each Base64 of
// AMF 3 of one record) into the registered records of the own player "123"
// and, read-only, of player "456". What a load leaves dirty is then collected
// for saving, as the next save tick would.

#include "FuzzSupport.h"

#include "engine/app/Globals.h"
#include "engine/records/DDLRegistry.h"
#include "generated/io2/Io2Global.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/session/SaveDataManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Error.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vexfuzz::silenceLog();
    rt::Config::instance().reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rt::ByteArray bytes(vexfuzz::bytesOf(data, size));
    rt::Value reply;
    try {
        reply = bytes.readObject();
    } catch (const rt::Error&) {
        return 0;
    }
    const auto entry = reply.as<rt::Array>();
    if (!entry) {
        vexfuzz::releaseGraph(reply);
        return 0;
    }

    engine::DDLRegistry::reset();
    managers::SaveDataManager::reset();
    game::Globals::playerID = 123;
    io2::Io2Global::init();
    {
        auto own = io2::PlayerSaveData::create("123", nullptr);
        auto other = io2::PlayerSaveData::create("456", nullptr);
        managers::SaveDataManager::onIo2LoadComplete(nullptr, entry);
        if (auto batch = engine::DDLRegistry::collectDirtyEnvelopes())
            engine::DDLRegistry::markSaved(batch->batchId);
    }
    engine::DDLRegistry::reset();
    managers::SaveDataManager::reset();
    vexfuzz::releaseGraph(reply);
    return 0;
}
