// A setup program signed as real products are: built and signed in one step by tlvbuild through
// osslsigncode with a throw-away certificate, verified by osslsigncode, installed under Wine; and any
// other change to the signed file is still a damaged setup program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "host_files.h"
#include "host_process.h"
#include "prefix_files.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

TEST(CodeSigning, ASignedSetupInstallsAndAnyOtherChangeIsDamage) {
  if (!HostToolInstalled("osslsigncode") || !HostToolInstalled("openssl")) GTEST_SKIP() << "osslsigncode or openssl is missing";
  WineSession session;
  const fs::path folder = fs::path(session.prefix()) / "signing";
  fs::copy(fs::path(TLV_EXAMPLES_DIR) / "minimal", folder, fs::copy_options::recursive);
  const fs::path log = folder / "tool.log";
  // Makes a self-signed certificate valid for two days. The key is encrypted with a passphrase
  // read from the environment variable, and the same variable is passed to tlvbuild below, so the
  // password never appears in any file the test writes.
  ASSERT_EQ(RunHostTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-keyout", (folder / "key.pem").string(),
                     "-out", (folder / "cert.pem").string(), "-days", "2", "-subj", "/CN=Tolvane Test Signer",
                     "-passout", "env:TLV_TEST_SIGN_PASSWORD"},
                    log.string(), {"TLV_TEST_SIGN_PASSWORD=not in the project"}),
            0)
      << ReadText(log.string() + ".err");
  std::string project = ReadText((folder / "project.toml").string());
  // The [sign] section names only the variable that holds the password, not the password itself.
  project += "\n[sign]\ncertificate = \"cert.pem\"\nkey = \"key.pem\"\npassword_env = \"TLV_TEST_SIGN_PASSWORD\"\n";
  WriteHostText((folder / "project.toml").string(), project);

  const fs::path setup = folder / "setup.exe";
  ASSERT_EQ(RunHostTool({TLV_TLVBUILD_PATH, "build", (folder / "project.toml").string(), "-o", setup.string(), "-q"}, log.string(),
                    {"TLV_TEST_SIGN_PASSWORD=not in the project"}),
            0)
      << ReadText(log.string() + ".err");
  // Any password file written beside the output for signing must be gone once the build ends.
  EXPECT_FALSE(fs::exists(setup.string() + ".password")) << "the password file is removed";
  // The certificate serves as its own CA file because it is self-signed.
  EXPECT_EQ(RunHostTool({"osslsigncode", "verify", "-in", setup.string(), "-CAfile", (folder / "cert.pem").string()}, log.string()),
            0)
      << ReadText(log.string());
  // The inspect report must show both a matching checksum and the signer's subject.
  EXPECT_EQ(RunHostTool({TLV_TLVBUILD_PATH, "inspect", setup.string()}, log.string()), 0) << ReadText(log.string());
  const std::string report = ReadText(log.string());
  EXPECT_NE(report.find("(matches)"), std::string::npos) << report;
  EXPECT_NE(report.find("signed by /CN=Tolvane Test Signer"), std::string::npos) << report;

  WatchResult result = session.Run(setup.string(), {"s"});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, kExitSuccess) << result;
  EXPECT_TRUE(fs::exists(session.ToHostPath("C:\\Program Files\\Demo Writer\\readme.txt")));

  // One flipped byte in the package's file table, which only the checksum can notice.
  std::vector<std::uint8_t> damaged = ReadHostFile(setup.string());
  // Bytes 18 and 19 form a little-endian 16-bit offset to the package. If they read 00 90, the
  // package starts at 0x9000 and byte 0x9028 has its lowest bit flipped.
  damaged[(damaged[18] | damaged[19] << 8) + 40] ^= 0x01;
  WriteHostFile((folder / "damaged.exe").string(), damaged);
  result = session.Run((folder / "damaged.exe").string(), {"s"});
  // Exactly one box with the damage message, and the damage exit code rather than success.
  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_EQ(result.boxes[0].text, "The setup file is damaged!");
  EXPECT_EQ(result.exit_code, kExitSetupDamaged) << result;
}

}  // namespace
}  // namespace tlv_e2e
