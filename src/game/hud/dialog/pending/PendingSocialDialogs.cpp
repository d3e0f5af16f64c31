#include "game/hud/dialog/pending/PendingDialog.h"
