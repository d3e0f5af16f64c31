#include "game/hud/dialog/pending/PendingBuildingDialogs.h"
