/*
 * Declares lowValue, whose definition in Low.cpp calls into high.
 */
#pragma once

int lowValue();
