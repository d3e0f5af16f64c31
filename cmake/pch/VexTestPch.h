#pragma once

// Precompiled for the test executables: the standard headers of the
// libraries' header plus GoogleTest and GoogleMock, which every test file
// parses otherwise.

#include "VexStdPch.h"

#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
