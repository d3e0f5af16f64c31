#include "game/hud/dialog/pending/PendingSocialDialogs.h"
