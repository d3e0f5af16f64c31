#pragma once

// The bundled definitions as the game reads them at start-up, for the
// benchmarks that run the rules: the engine's services and content classes,
// the data table compiled from the content folder, the texts and every
// definition step. Quiet logs.

#include "contentc/ContentTool.h"
#include "contentc/DataCompiler.h"
#include "managers/session/DefsStartupSteps.h"
#include "managers/session/EngineBindings.h"
#include "managers/session/GlobalDataManager.h"
#include "engine/app/LocalizationManager.h"
#include "rt/amf/ByteArray.h"
#include "rt/app/Log.h"
#include "rt/lang/Value.h"

namespace vex::bench {

inline void loadBundledDefinitions(const char* contentDir) {
    rt::Log::setLevel(rt::LogLevel::Error);
    managers::bindEngineServices();
    contentc::registerContentClasses();
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value(contentc::DataCompiler::buildTable(contentDir)));
    bytes.setPosition(0);
    managers::GlobalDataManager::readByteArray(bytes);
    managers::LocalizationManager::init();
    for (const managers::DefsStartupSteps::Step& step : managers::DefsStartupSteps::steps())
        step.init();
}

} // namespace vex::bench
