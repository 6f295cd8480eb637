#include <gtest/gtest.h>
#include <windows.h>

#include "startup/setup_state.h"

// The stub's helpers allocate on the private heap that start-up creates.
int main(int argc, char** argv) {
  ResetSetupState();
  g_setup.heap = HeapCreate(0, 0, 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
