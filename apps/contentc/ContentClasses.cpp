#include "contentc/ContentTool.h"

#include "game/battle/BattleRecordData.h"
#include "managers/session/RegisterClassAliases.h"

namespace contentc {

// The catalogues' record classes and the game's own (the battle record)
// register their aliases here, as the client does before it reads the data
// file, so that the sources may name them in "$class" and "$vector". A class
// the sources name must also be made without arguments and declare every
// field the sources set.
void registerContentClasses() {
    managers::RegisterClassAliases::registerClassAliases();
    game::battle::BattleRecordData::registerClassAliases();
}

} // namespace contentc
