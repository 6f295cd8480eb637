// The file conditions of components, as the installing page tests them before the worker starts.
#include "install/component_conditions.h"

#include <string>
#include <vector>

#include "package/variables.h"
#include "settings_test_support.h"

namespace {

class ComponentConditionsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ResetFakeFileSystem();
    SetFakeExistingPaths({"C:\\Tool", "C:\\Tool\\tool.exe", "C:\\WINDOWS\\system.ini"});
  }
  void TearDown() override {
    ResetFakeFileSystem();
    SettingsTest::TearDown();
  }
  // Whether a component with these condition lines stays selected.
  bool StaysSelected(const std::vector<std::string>& conditions) {
    TearDown();
    SetUp();
    tlv::SettingsStream s;
    s.AddVariable("%InstallPath%", "C:\\Tool");
    s.AddComponent("Extras", conditions);
    Load(s);
    EvaluateComponentConditions();
    return ((const Component*)g_package.components->items[0])->selected != 0;
  }
};

TEST_F(ComponentConditionsTest, EveryFileLineMustHoldForTheComponentToStay) {
  struct Case {
    std::vector<std::string> conditions;
    bool selected;
  } cases[] = {
      {{}, true},
      {{"File,1,C:\\Tool\\tool.exe"}, true},        // exists, as wanted
      {{"File,0,C:\\Tool\\tool.exe"}, false},       // exists, but must not
      {{"File,0,C:\\Tool\\gone.exe"}, true},        // missing, as wanted
      {{"File,1,C:\\Tool\\gone.exe"}, false},
      {{"FILE,1,c:\\tool\\TOOL.EXE"}, true},        // the kind and the paths ignore letter case
      {{"File,1,C:\\Tool\\gone.exe|C:\\Tool\\tool.exe"}, true},  // one path of the line is enough
      {{"File,1,C:\\Tool\\tool.exe|C:\\Tool\\gone.exe"}, true},
      {{"File,1,C:\\a|C:\\b"}, false},
      {{"File,0,C:\\Tool\\tool.exe|C:\\Tool\\gone.exe"}, true},
      {{"File,1,%InstallPath%\\tool.exe"}, true},   // variables are expanded first
      {{"File,1,<Windows>\\system.ini"}, true},     // folder macros were replaced when loaded
      {{"File,0x1,C:\\Tool"}, true},                // m is a number of the package's kinds
      {{"File,2,C:\\Tool"}, true},                  // and any other than 0 asks for existence
      {{"File,1,"}, false},                         // no path: nothing is met
      {{"Registry,1,C:\\a"}, true},                 // other kinds are ignored
      {{"Registry,1,C:\\a", "File,1,C:\\a"}, false},
      {{"File,1,C:\\Tool", "File,0,C:\\Tool\\tool.exe"}, false},  // and-ed over the lines
      {{"File,1,C:\\Tool", "File,0,C:\\Tool\\gone.exe"}, true},
  };
  for (const Case& c : cases) {
    std::string lines;
    for (const std::string& line : c.conditions) lines += line + "; ";
    EXPECT_EQ(StaysSelected(c.conditions), c.selected) << lines;
  }
}

TEST_F(ComponentConditionsTest, OnlyTheComponentWhoseLineFailsIsDeselected) {
  tlv::SettingsStream s;
  s.AddComponent("Kept", {"File,1,C:\\Tool"});
  s.AddComponent("Dropped", {"File,1,C:\\Missing"});
  s.AddComponent("Free", {});
  Load(s);
  EvaluateComponentConditions();
  std::string selected;
  for (int i = 0; i < g_package.components->count; ++i) {
    const Component* component = (const Component*)g_package.components->items[i];
    selected += std::string(component->name) + "=" + std::to_string(component->selected) + " ";
  }
  EXPECT_EQ(selected, "Kept=1 Dropped=0 Free=1 ");
}

}  // namespace
