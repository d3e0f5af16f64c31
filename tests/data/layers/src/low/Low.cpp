/*
 * Forwards lowValue to highValue, so low depends on high.
 */
#include "low/Low.h"

#include "high/High.h"

int lowValue() { return highValue(); }
