/*
 * Keeps the data table that readByteArray decodes and serves its values by key; reading must come
 * before setData, which throws without a table.
 */
#include "managers/GlobalDataManager.h"

#include "rt/amf/ByteArray.h"
#include "rt/lang/Error.h"
#include "rt/lang/Object.h"

namespace managers {

void GlobalDataManager::setGlobalDataFile(std::string_view globalDataPathUrl) {
    s_GlobalDataAssetPath = std::string(globalDataPathUrl);
}

rt::Value GlobalDataManager::getData(std::string_view alias) {
    if (!m_Data || !m_Data->hasOwnProperty(alias)) {
        return rt::Value();
    }
    return m_Data->get(alias);
}

void GlobalDataManager::setData(std::string_view alias, const rt::Value& object) {
    if (!m_Data) {
        throw rt::Error("GlobalDataManager: setData before the table was read: " + std::string(alias));
    }
    m_Data->set(alias, object);
}

void GlobalDataManager::cleanup() {
    // Drops the table but leaves inited() true, unlike reset.
    m_Data.reset();
}

void GlobalDataManager::readByteArray(rt::ByteArray& byteArray) {
    rt::Value table = byteArray.readObject();
    // A decoded value that is not an object leaves the table null, yet loading still counts as
    // done; getData then returns undefined.
    m_Data = table.isObject() ? table.asObject() : nullptr;
    m_Inited = true;
}

void GlobalDataManager::reset() {
    s_GlobalDataAssetPath = std::string(kBaseAssetFile);
    m_Data.reset();
    m_Inited = false;
}

} // namespace managers
