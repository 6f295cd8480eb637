// What a hostile or broken package or log can make the stub's pure code do: text that would break the
// install log into lines of the package's choosing, product names that cannot name a log line or the
// Add/Remove Programs key, log lines that name what no installation makes, and variables that double
// each other.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "base/columns.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "host_ports.h"
#include "log/install_log.h"
#include "log/log_guard.h"
#include "package/package_reader.h"
#include "package/settings_release.h"
#include "package/variables.h"
#include "package_writer.h"
#include "settings_stream.h"
#include "settings_test_support.h"

namespace {

std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < g_log.install_log.Count(); ++i) lines.push_back(g_log.install_log.Get(i));
  return lines;
}

TEST_F(SettingsTest, TextWithLineBreaksNeverEntersTheLog) {
  const char* injected[] = {
      "C:\\Tool\\a\nb,C:\\Windows",           // a file line, then a file line of the package's choosing
      "2,Software\\Tool\ne,2,Software,1",     // a key line, then the whole Software key
      "open,C:\\Tool\\a.exe\rd,cmd.exe,,0",  // a carriage return is no line end, but no field either
      "x\x1b",
  };
  for (const char* text : injected) {
    EXPECT_EQ(RecordLogLine(kLogFile, text, false), nullptr) << text;
    EXPECT_EQ(RecordLogLine(kLogRegistryKey, text, false), nullptr) << text;
  }
  EXPECT_TRUE(LogLines().empty());
  ASSERT_NE(RecordLogLine(kLogFile, "C:\\Tool\\a b.txt", false), nullptr);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"b,C:\\Tool\\a b.txt\n"});
  ClearInstallLog();
}

// A product record in the writer's layout, with names the writer itself refuses to write.
tlv::Bytes ProductPayload(const std::string& short_name, const std::string& full_name, uint8_t install_flags) {
  tlv::Bytes payload;
  auto text = [&](const std::string& s) {
    payload.insert(payload.end(), s.begin(), s.end());
    payload.push_back(0);
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) payload.push_back((uint8_t)(v >> (8 * i)));
  };
  text(short_name);
  text(full_name);
  text("");
  u32(0);
  u32(0);
  text("");
  u32(0);
  payload.push_back(0);
  text("");
  text("");
  text("");
  payload.push_back(install_flags);
  payload.push_back(0);
  return payload;
}

TEST(HostileProduct, NamesThatCannotHeadTheLogOrNameTheUninstallKeyAreRefused) {
  const char kUnusable[] = "The install package is damaged: a product name cannot be used.";
  const struct {
    const char* short_name;
    const char* full_name;
    uint8_t flags;
    bool loads;
  } cases[] = {
      {"Tool", "Tool 1.0, the best", tlv::kInstallCreateUninstaller, true},
      {"", "Tool", 0, true},  // no uninstaller, no key
      {"", "Tool", tlv::kInstallCreateUninstaller, false},
      {"Tool\\..", "Tool", tlv::kInstallCreateUninstaller, false},
      {"\\", "Tool", tlv::kInstallCreateUninstaller, false},
      {"Tool,1", "Tool", tlv::kInstallCreateUninstaller, false},
      {"Tool", "Tool\nb,C:\\Windows\\System32\\x.dll", 0, false},
      {"Tool\nb,C:\\x", "Tool", 0, false},
      {"Tool", "Tool\r", 0, false},
  };
  for (const auto& c : cases) {
    tlv::SettingsStream settings;
    settings.AddRawRecord(kProductRecord, ProductPayload(c.short_name, c.full_name, c.flags));
    tlv::SetupProgramContents contents;
    contents.stub = tlv::Bytes(1024, 0x90);
    contents.stub[0] = 'M';
    contents.stub[1] = 'Z';
    contents.settingsStream = settings.Finish().bytes;
    tlv::SetupProgramResult program = tlv::WriteSetupProgram(contents);
    ASSERT_TRUE(program.ok()) << program.error;

    ResetProgramState();
    RecordedBoxes().clear();
    MemoryFile file{program.bytes.data(), program.bytes.size()};
    g_process.own_file = &file;
    EXPECT_EQ(LoadSettingsBlock(), c.loads) << '"' << c.short_name << "\" \"" << c.full_name << '"';
    if (!c.loads) {
      ASSERT_EQ(RecordedBoxes().size(), 1u);
      EXPECT_EQ(RecordedBoxes()[0].text, kUnusable);
    }
    ReleaseSettings();
    free(g_package.settings_buffer);
    g_package.settings_buffer = nullptr;
  }
}

// Each line as the uninstall worker sees it (letter, one character, fields) and whether it may act.
TEST_F(SettingsTest, OnlyLinesThatNameWhatAnInstallationMakesAreUndone) {
  const struct {
    const char* line;
    bool acted_on;
  } cases[] = {
      {"a,C:\\Program Files\\Tool", true},
      {"b,C:\\Program Files\\Tool\\a.exe", true},
      {"h,C:\\Users\\me\\Desktop\\Tool.lnk", true},
      {"g,\\\\server\\share\\Tool\\x.dll", true},
      {"c,1,Software\\Tool,Path", true},
      {"c,0x80000002,Software\\Tool,", true},
      {"e,2,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tool,1", true},
      {"e,0,.tol,1", true},
      {"d,open,C:\\Tool\\cleanup.exe,,1", true},
      {"d,,C:\\Tool\\cleanup.exe,,1", true},  // the default verb
      {"f,C:\\Tool\\x.dll,DllUnregisterServer,,,,0", true},
      // Standard folders, in any letter case.
      {"a,C:\\Program Files", false},
      {"a,c:\\program files", false},
      {"b,C:\\WINDOWS", false},
      {"a,C:\\Users\\me\\Desktop", false},
      // Roots, relative paths, steps, devices, degenerate paths.
      {"a,C:\\", false},
      {"a,C:", false},
      {"a,\\\\server\\share", false},
      {"b,readme.txt", false},
      {"b,..\\..\\boot.ini", false},
      {"b,\\Windows\\win.ini", false},
      {"b,C:readme.txt", false},
      {"a,C:\\Program Files\\Tool\\..", false},
      {"a,C:\\Program Files\\Tool\\..\\..\\Windows", false},
      {"a,C:\\Program Files\\.\\Tool", false},
      {"b,C:\\Tool\\NUL", false},
      {"h,C:\\Tool\\\\x.lnk", false},
      {"b,", false},
      // Registry lines: roots, separators only, unknown roots, empty key names.
      {"e,2,,1", false},
      {"e,2,\\,1", false},
      {"e,2,\\\\\\\\,1", false},
      {"e,1,\\Software,1", false},
      {"e,2,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\,1", false},
      {"e,2,Software\\\\Tool,1", false},
      {"e,7,Software\\Tool,1", false},
      {"e,-1,Software\\Tool,1", false},
      {"c,2,,Value", false},
      {"c,9,Software\\Tool,Value", false},
      // Unknown letters do nothing.
      {"z,C:\\Tool\\a.exe", false},
      {"=== Tolvane log file ===", false},
  };
  for (const auto& c : cases) {
    SplitColumns(c.line + 2, false);
    EXPECT_EQ(MayUndoLogLine(c.line[0]), c.acted_on) << c.line;
  }
}

// Whatever the letter, a line never reaches a drive, a share or registry root, nor anything relative to
// the folder the uninstaller runs in.
TEST_F(SettingsTest, NoLetterReachesARootOrARelativePath) {
  for (const char* letter : {"a", "b", "g", "h"}) {
    for (const char* path : {"C:", "c:\\", "Z:.", "\\", "\\\\", "\\\\\\\\", "\\\\server", "x",
                             "Tool\\x.dll", ".\\x", "C:x.dll"}) {
      std::string line = std::string(letter) + "," + path;
      SplitColumns(line.c_str() + 2, false);
      EXPECT_FALSE(MayUndoLogLine(letter[0])) << line;
    }
  }
  for (const char* letter : {"c", "e"}) {
    for (const char* root : {"0", "1", "2", "3", "5", "0x80000002"}) {
      for (const char* key : {"", "\\", "\\\\\\", "\\Software", "Software\\"}) {
        std::string line = std::string(letter) + "," + root + "," + key + ",1";
        SplitColumns(line.c_str() + 2, false);
        EXPECT_FALSE(MayUndoLogLine(letter[0])) << line;
      }
    }
  }
}

// Each variable doubles the one after it, so the first would expand to 2^40 copies of the last.
TEST_F(SettingsTest, ExpansionIsBoundedInSizeAndTime) {
  tlv::SettingsStream settings;
  for (int i = 0; i < 40; ++i) {
    std::string next = "%V" + std::to_string(i + 1) + "%";
    settings.AddVariable("%V" + std::to_string(i) + "%", i + 1 < 40 ? next + next : "0123456789");
  }
  settings.AddVariable("%Self%", "%Self%%Self%");
  Load(settings);

  const auto start = std::chrono::steady_clock::now();
  for (const char* text : {"C:\\%V0%", "%Self%", "%V20% and %Self%"}) {
    char* expanded = ExpandVariables(text);
    ASSERT_NE(expanded, nullptr) << text;
    EXPECT_LE(strlen(expanded), 1u << 20) << text;
    FreeMemory(expanded);
  }
  SettleVariables();
  for (int i = 0; i < g_package.variable_values.Count(); ++i) {
    EXPECT_LE(strlen(g_package.variable_values.Get(i)), 32767u);
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 20.0) << "sanitizers included";

  // A chain short enough to settle still settles completely.
  ReleaseSettings();
  tlv::SettingsStream small;
  small.AddVariable("%A%", "%B%%B%");
  small.AddVariable("%B%", "%C%\\x");
  small.AddVariable("%C%", "C:\\Tool");
  Load(small);
  SettleVariables();
  EXPECT_STREQ(GetVariable("%A%"), "C:\\Tool\\xC:\\Tool\\x");
}

}  // namespace
