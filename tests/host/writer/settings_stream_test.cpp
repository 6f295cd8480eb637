/*
 * Checks the bytes SettingsStream writes. Each record is a 32-bit signed type, a 32-bit payload
 * length and the payload. Records follow in the order they were added, and Finish appends -1 as a
 * terminator unless told to omit it. RecordCases pairs one Add call with the type and payload it
 * must produce; the first test writes each record alone without a terminator and decodes it with
 * DecodeSingleRecord. Text with a NUL byte is refused, and Finish reports it by returning an error
 * and no bytes.
 */
#include "settings_stream.h"

#include <gtest/gtest.h>

#include <functional>

#include "test_support.h"

namespace {

using tlv::ProductRecord;
using tlv::SettingsStream;
using tlv_test::ByteReader;
using tlv_test::Bytes;
using tlv_test::Hex;
using tlv_test::Text;
using tlv_test::operator+;

struct DecodedRecord {
  std::int32_t type = 0;
  Bytes payload;
};

// Reads a stream written without its terminator: exactly one framed record.
DecodedRecord DecodeSingleRecord(const Bytes& stream) {
  // Reads the type and length, then takes exactly that many bytes. A stream that is too short sets
  // overrun, and anything left afterwards means the stream held more than one record.
  ByteReader reader(stream, 0);
  DecodedRecord record;
  record.type = reader.I32();
  record.payload = reader.Take(reader.U32());
  EXPECT_FALSE(reader.overrun());
  EXPECT_TRUE(reader.AtEnd()) << "bytes after the record";
  return record;
}

ProductRecord MakeNamedProduct() {
  ProductRecord product;
  product.shortName = "App";
  product.fullName = "App 1.0";
  return product;
}

// One row per Add call: a label for the trace, the call itself, and the type and payload it must
// write.
struct RecordCase {
  const char* label;
  std::function<void(SettingsStream&)> add;
  std::int32_t type;
  Bytes payload;
};

std::vector<RecordCase> RecordCases() {
  ProductRecord custom = MakeNamedProduct();
  custom.bodyFont = "Arial,0x102030";
  custom.pageBodyColour = 0x11223344;
  custom.frameColour = 0x55667788;
  custom.titleFont = ",0xFF";
  custom.headerBandColour = 0x99AABBCC;
  custom.lookFlags = tlv::kLookWelcomeBodyInHeaderColour;
  custom.previousInstallLookup = "HKLM,Software\\App,Path";
  custom.afterInstallProgram1 = "%InstallPath%\\app.exe";
  custom.afterInstallProgram2 = "<Windows>\\notepad.exe";
  custom.installFlags = tlv::kInstallCompactDialogs | tlv::kInstallCreateUninstaller;
  custom.extraFlags = tlv::kExtraHideWebLink;

  // Four texts and a flag, written in that order, as the requirements case shows.
  tlv::Requirements requirements{"win98", "8.0", "5.01", "2000", true};

  // Numbers in payloads are little-endian. AddLocalizedString(0x0109, 96, 10, ...) starts with 09
  // 01, then 60 and 0a. Each language id takes two bytes after the auto-select byte (0x1234 as 34
  // 12). Colours take four bytes (0x112233 as 33 22 11 00). The bitmap is preceded by its length,
  // 5, as four bytes.
  return {
      {"variable", [](SettingsStream& s) { s.AddVariable("InstallPath", "<ProgramFiles>\\App"); },
       1, Text("InstallPath") + Text("<ProgramFiles>\\App")},
      {"page switches",
       [](SettingsStream& s) {
         // Twelve switches become twelve bytes, 1 for true and 0 for false, in the order given.
         s.AddPageSwitches({true, false, true, true, false, false, true, false, false, true, true, true});
       },
       2, Hex("01 00 01 01 00 00 01 00 00 01 01 01")},
      {"licence", [](SettingsStream& s) { s.AddLicenceText("Terms\r\nMore"); }, 3, Text("Terms\r\nMore")},
      {"readme", [](SettingsStream& s) { s.AddReadmeText(""); }, 4, Text("")},
      {"localized string", [](SettingsStream& s) { s.AddLocalizedString(0x0109, 96, 10, "Restart %s"); },
       5, Hex("09 01 60 0a") + Text("Restart %s")},
      {"language list", [](SettingsStream& s) { s.AddLanguageList(true, {9, 7, 0x1234}); },
       6, Hex("01 09 00 07 00 34 12")},
      {"language list, no auto-select", [](SettingsStream& s) { s.AddLanguageList(false, {}); },
       6, Hex("00")},
      {"gradient", [](SettingsStream& s) { s.AddBackgroundGradient(0x112233, 0x445566); },
       7, Hex("33 22 11 00  66 55 44 00  00 00 00 00")},
      {"palette colour", [](SettingsStream& s) { s.AddPaletteColour(0x00C88C00); },
       8, Hex("00 8c c8 00")},
      {"product with the defaults of an absent record",
       [](SettingsStream& s) { s.AddProduct(MakeNamedProduct()); },
       9, Text("App") + Text("App 1.0") + Text("MS Sans Serif,0") + Hex("00 00 00 01") +
              Hex("00 00 00 00") + Text("MS Sans Serif,0") + Hex("00 00 00 00") + Hex("02") +
              Text("") + Text("") + Text("") + Hex("00") + Hex("02")},
      {"product with every field set", [custom](SettingsStream& s) { s.AddProduct(custom); },
       9, Text("App") + Text("App 1.0") + Text("Arial,0x102030") + Hex("44 33 22 11") +
              Hex("88 77 66 55") + Text(",0xFF") + Hex("cc bb aa 99") + Hex("01") +
              Text("HKLM,Software\\App,Path") + Text("%InstallPath%\\app.exe") +
              Text("<Windows>\\notepad.exe") + Hex("21") + Hex("01")},
      {"shortcut", [](SettingsStream& s) { s.AddShortcut("<Desktop>\\App.lnk,app.exe"); },
       10, Text("<Desktop>\\App.lnk,app.exe")},
      {"registry value", [](SettingsStream& s) { s.AddRegistryValue("2,Software\\App,,4,1"); },
       11, Text("2,Software\\App,,4,1")},
      {"INI entry", [](SettingsStream& s) { s.AddIniEntry("a.ini,S,k,v,1"); }, 12, Text("a.ini,S,k,v,1")},
      {"program to run", [](SettingsStream& s) { s.AddProgramToRun("open,readme.txt,,12"); },
       13, Text("open,readme.txt,,12")},
      {"DLL call", [](SettingsStream& s) { s.AddDllCall("x.dll,DllRegisterServer,,,-1"); },
       14, Text("x.dll,DllRegisterServer,,,-1")},
      {"file association", [](SettingsStream& s) { s.AddFileAssociation(".abc,App.Doc"); },
       15, Text(".abc,App.Doc")},
      {"requirements", [requirements](SettingsStream& s) { s.AddRequirements(requirements); },
       16, Text("win98") + Text("8.0") + Text("5.01") + Text("2000") + Hex("01")},
      {"requirements, nothing demanded", [](SettingsStream& s) { s.AddRequirements({}); },
       16, Hex("00 00 00 00 00")},
      {"background text", [](SettingsStream& s) { s.AddBackgroundText("\"Hello, world\",right"); },
       17, Text("\"Hello, world\",right")},
      {"background bitmap",
       [](SettingsStream& s) { s.AddBackgroundBitmap(Hex("42 4d 00 01 02"), "right,bottom,4,8"); },
       18, Hex("05 00 00 00 42 4d 00 01 02") + Text("right,bottom,4,8")},
      {"component",
       [](SettingsStream& s) { s.AddComponent("Docs", {"File,1,<Windows>\\a.dll|b.dll", ""}); },
       19, Text("Docs") + Hex("02 00 00 00") + Text("File,1,<Windows>\\a.dll|b.dll") + Text("")},
      {"component without conditions", [](SettingsStream& s) { s.AddComponent("Core", {}); },
       19, Text("Core") + Hex("00 00 00 00")},
      {"raw record of a negative type", [](SettingsStream& s) { s.AddRawRecord(-7, Hex("aa 00 bb")); },
       -7, Hex("aa 00 bb")},
      {"raw record, empty payload", [](SettingsStream& s) { s.AddRawRecord(0, {}); }, 0, {}},
  };
}

TEST(SettingsStream, EachRecordHasTheFormatsPayloadLayout) {
  for (const RecordCase& c : RecordCases()) {
    SCOPED_TRACE(c.label);
    SettingsStream stream;
    c.add(stream);
    // Omit leaves the terminator out, so the stream holds exactly one record for
    // DecodeSingleRecord.
    tlv::SettingsStreamResult result = stream.Finish(tlv::Terminator::Omit);
    ASSERT_TRUE(result.ok()) << result.error;
    DecodedRecord record = DecodeSingleRecord(result.bytes);
    EXPECT_EQ(record.type, c.type);
    EXPECT_EQ(record.payload, c.payload);
  }
}

TEST(SettingsStream, RecordsFollowInOrderAndTheTerminatorIsALoneMinusOne) {
  SettingsStream stream;
  stream.AddPaletteColour(0x010203);
  stream.AddLicenceText("L");
  // Palette record: type 8, length 4, then the colour 0x010203 as 03 02 01 00. Licence record:
  // type 3, length 2, then Text("L").
  const Bytes records = Hex("08000000 04000000 03020100") + Hex("03000000 02000000") + Text("L");

  // Finish leaves the stream as it was, so a second call with Omit returns the same records
  // without the terminator.
  tlv::SettingsStreamResult terminated = stream.Finish();
  ASSERT_TRUE(terminated.ok()) << terminated.error;
  EXPECT_EQ(terminated.bytes, records + Hex("ffffffff"));

  tlv::SettingsStreamResult open = stream.Finish(tlv::Terminator::Omit);
  ASSERT_TRUE(open.ok()) << open.error;
  EXPECT_EQ(open.bytes, records);

  // A stream with no records still ends with the terminator.
  EXPECT_EQ(SettingsStream().Finish().bytes, Hex("ffffffff"));
}

TEST(SettingsStream, TextWithANulByteIsRefusedAndReportedByFinish) {
  const std::string withNul("a\0b", 3);
  const std::vector<std::function<void(SettingsStream&)>> refusals = {
      [&](SettingsStream& s) { s.AddVariable("Name", withNul); },
      [&](SettingsStream& s) {
        ProductRecord product = MakeNamedProduct();
        product.afterInstallProgram2 = withNul;
        s.AddProduct(product);
      },
      [&](SettingsStream& s) { s.AddLocalizedString(9, 0, 1, withNul); },
      [&](SettingsStream& s) { s.AddRegistryValue(withNul); },
      [&](SettingsStream& s) { s.AddComponent("Docs", {"ok", withNul}); },
      [&](SettingsStream& s) { s.AddBackgroundBitmap(Hex("42 4d"), withNul); },
  };
  for (std::size_t i = 0; i < refusals.size(); ++i) {
    SCOPED_TRACE("refusal " + std::to_string(i));
    SettingsStream stream;
    refusals[i](stream);
    // A valid record added later does not clear the refusal: Finish still fails with a NUL message
    // and returns no bytes.
    stream.AddLicenceText("accepted afterwards");
    tlv::SettingsStreamResult result = stream.Finish();
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("NUL"), std::string::npos) << result.error;
    EXPECT_TRUE(result.bytes.empty());
  }
}

}  // namespace
