#include <gtest/gtest.h>

// A library whose tests are still to come builds and runs this.
TEST(LibraryBuilds, Links) { SUCCEED(); }
