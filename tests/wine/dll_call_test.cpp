// Functions of a component are called by name with up to two string arguments, in either calling
// convention; registration entries run inside OLE; an expected error value is checked and shown.
#include "system/dll_call.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "support/box_answerer.h"
#include "support/test_files.h"
#include "system/library_loader.h"

namespace {

class DllCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestrictLibrarySearch();  // as the stub does first thing
    path_ = ProgramFolder() + "\\tlvcomponent.dll";
    // Held open, so that the record of calls outlives each call's own load and free.
    component_ = LoadLibraryA(path_.c_str());
    ASSERT_NE(component_, nullptr) << path_;
    calls_ = (char*)GetProcAddress(component_, "calls");
    ASSERT_NE(calls_, nullptr);
  }
  void TearDown() override { FreeLibrary(component_); }
  std::string TakeCalls() {
    std::string text = calls_;
    calls_[0] = 0;
    return text;
  }
  bool Call(const char* function, const char* first, const char* second, const char* expected = "") {
    return CallDllFunction(path_.c_str(), function, first, second, false, expected, nullptr, nullptr);
  }

  std::string path_;
  HMODULE component_ = nullptr;
  char* calls_ = nullptr;
};

TEST_F(DllCallTest, ArgumentsReachEitherCallingConvention) {
  struct Case {
    const char* function;
    const char* first;
    const char* second;
    const char* record;
  } cases[] = {
      {"CdeclNone", "", "", "CdeclNone();"},
      {"CdeclOne", "4", "", "CdeclOne(4);"},
      {"CdeclTwo", "4", "2", "CdeclTwo(4,2);"},
      {"StdcallOne", "4", "", "StdcallOne(4);"},
      {"StdcallTwo", "4", "2", "StdcallTwo(4,2);"},
      {"CdeclNone", "", "ignored", "CdeclNone();"},  // no first argument: no argument at all
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Call(c.function, c.first, c.second)) << c.function;
    EXPECT_EQ(TakeCalls(), c.record);
  }
}

TEST_F(DllCallTest, StackStaysBalancedOverManyCalls) {
  // A call that left the stack moved by the callee's own clean-up would drift further on every call.
  for (int i = 0; i < 2000; ++i) {
    ASSERT_TRUE(Call(i % 2 ? "StdcallTwo" : "CdeclTwo", "1", "2"));
    ASSERT_TRUE(Call(i % 2 ? "StdcallOne" : "CdeclOne", "3", ""));
  }
  volatile char guard[64] = {1};
  EXPECT_EQ(guard[0], 1);
}

TEST_F(DllCallTest, RegistrationEntriesRunInsideOleWithoutArguments) {
  EXPECT_TRUE(Call("DllRegisterServer", "unused", "unused"));
  EXPECT_EQ(TakeCalls(), "DllRegisterServer(ole);");
}

TEST_F(DllCallTest, ExpectedErrorValueIsShownAndFailsTheCall) {
  BoxAnswerer answerer("dll function returned");
  EXPECT_FALSE(Call("CdeclOne", "0", "", "0"));
  EXPECT_TRUE(Call("StdcallTwo", "4", "2", "0x2A0"));
  EXPECT_FALSE(Call("StdcallTwo", "4", "2", "0x2A"));
  EXPECT_EQ(answerer.Text(), "0 (error);42 (success);42 (error);");
}

TEST_F(DllCallTest, MissingLibraryOrFunctionSucceedsAndRunOnceRemovesOnlyWhatRan) {
  StringList list;
  ASSERT_TRUE(list.Create(5));
  list.Append("first");
  list.Append("second");
  int position = 1;
  EXPECT_TRUE(CallDllFunction("C:\\no\\such.dll", "CdeclNone", "", "", true, "", &position, &list));
  EXPECT_TRUE(CallDllFunction(path_.c_str(), "NoSuchFunction", "", "", true, "", &position, &list));
  EXPECT_EQ(position, 1);
  EXPECT_EQ(list.Count(), 2);

  EXPECT_TRUE(CallDllFunction(path_.c_str(), "CdeclNone", "", "", true, "", &position, &list));
  EXPECT_EQ(position, 0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_STREQ(list.Get(0), "first");
  EXPECT_EQ(TakeCalls(), "CdeclNone();");
  list.Destroy();
}

}  // namespace
