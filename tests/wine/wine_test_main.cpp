#include <gtest/gtest.h>
#include <windows.h>

#include "base/process_state.h"
#include "package/package_state.h"

// The stub's helpers allocate on the private heap that start-up creates.
int main(int argc, char** argv) {
  SetPackageDefaults();
  g_process.heap = HeapCreate(0, 0, 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
