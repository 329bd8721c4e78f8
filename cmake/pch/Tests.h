// Precompiled for the test programs: everything the libraries get, plus GoogleTest.
#include "Common.h"

#include <gtest/gtest.h>
