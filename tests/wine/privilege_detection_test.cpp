// Administrator membership and access checks against the security of the test's Wine prefix, where the
// user is an administrator.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/test_files.h"
#include "system/library_loader.h"
#include "system/privileges.h"
#include "system/system_facts.h"

namespace {

TEST(CheckAdministrator, FindsTheEnabledAdministratorsMembership) {
  // The 7 is a starting value, so a 1 shows that the call wrote the result.
  int32_t is_administrator = 7;
  ASSERT_TRUE(CheckAdministrator(&is_administrator));
  EXPECT_EQ(is_administrator, 1);
}

// What a user of a later Windows has before elevation: the membership is kept for deny-only.
TEST(CheckAdministrator, ADenyOnlyMembershipDoesNotCount) {
  HANDLE token;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &token));
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID administrators;
  // This builds the well-known BUILTIN Administrators group SID, with two sub-authorities, the
  // built-in domain and the admins alias.
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                       0, 0, 0, 0, &administrators));
  SID_AND_ATTRIBUTES deny_only = {administrators, 0};
  HANDLE filtered;
  // Passing the group among the SIDs to disable makes it deny-only in the filtered token, while
  // the group is still present in it.
  ASSERT_TRUE(CreateRestrictedToken(token, 0, 1, &deny_only, 0, nullptr, 0, nullptr, &filtered));

  int32_t is_administrator = 7;
  ASSERT_TRUE(CheckTokenAdministrator(filtered, &is_administrator));
  EXPECT_EQ(is_administrator, 0);
  ASSERT_TRUE(CheckTokenAdministrator(token, &is_administrator));
  EXPECT_EQ(is_administrator, 1);
  // A null token fails, and the result is still set to 0 rather than left at the 1 from the call
  // before.
  EXPECT_FALSE(CheckTokenAdministrator(nullptr, &is_administrator));
  EXPECT_EQ(is_administrator, 0);

  CloseHandle(filtered);
  CloseHandle(token);
  FreeSid(administrators);
}

// An impersonation token of the thread, as start-up opens it, and a folder of our own to check.
class CheckAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadSecurityFunctions());
    // AccessCheck needs an impersonation token, and OpenThreadToken only finds one after the
    // thread impersonates itself.
    ASSERT_TRUE(ImpersonateSelf(SecurityImpersonation));
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_ALL_ACCESS, FALSE, &token_));
    folder_ = TempFolder() + "\\tlv_access";
    CreateDirectoryA(folder_.c_str(), nullptr);
  }
  void TearDown() override {
    RemoveDirectoryA(folder_.c_str());
    CloseHandle(token_);
    // The token is closed before the thread stops impersonating, so the tests that follow run
    // under the process token.
    RevertToSelf();
  }

  HANDLE token_ = nullptr;
  std::string folder_;
};

TEST_F(CheckAccessTest, GrantsTheUsersOwnFolderAndFile) {
  // Specific rights given as plain numbers are checked as well as generic ones; a return of 0
  // means the check itself ran, and granted carries the verdict.
  for (uint32_t access : {2u, 4u, (uint32_t)GENERIC_WRITE, (uint32_t)GENERIC_ALL}) {
    uint32_t granted = 0;
    EXPECT_EQ(CheckAccess(token_, folder_.c_str(), kFileObject, access, &granted), 0u) << access;
    EXPECT_NE(granted, 0u) << access;
  }
}

TEST_F(CheckAccessTest, TellsADenialByTheObjectsSecurity) {
  // A file that everyone may only read.
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone;
  ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
  // 128 bytes hold the ACL header and the single allow entry for the one-sub-authority world SID.
  char acl_buffer[128];
  PACL acl = (PACL)acl_buffer;
  InitializeAcl(acl, sizeof(acl_buffer), ACL_REVISION);
  AddAccessAllowedAce(acl, ACL_REVISION, FILE_GENERIC_READ, everyone);
  SECURITY_DESCRIPTOR descriptor;
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), &descriptor, FALSE};
  std::string path = folder_ + "\\read_only.txt";
  // The creating handle gets write access even so, because a new file's security descriptor only
  // governs later opens.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);

  // The 1 is a starting value, so a 0 afterwards shows that the denial was written.
  uint32_t granted = 1;
  EXPECT_EQ(CheckAccess(token_, path.c_str(), kFileObject, GENERIC_WRITE, &granted), 0u);
  EXPECT_EQ(granted, 0u);
  granted = 0;
  EXPECT_EQ(CheckAccess(token_, path.c_str(), kFileObject, GENERIC_READ, &granted), 0u);
  EXPECT_NE(granted, 0u);

  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
  FreeSid(everyone);
}

TEST_F(CheckAccessTest, AMissingObjectIsAnErrorNotADenial) {
  uint32_t granted = 0;
  std::string missing = folder_ + "\\no\\such\\file";
  EXPECT_NE(CheckAccess(token_, missing.c_str(), kFileObject, GENERIC_WRITE, &granted), 0u);
  // A failed lookup leaves granted at 1, not 0, so a caller cannot mistake the error for a denial.
  EXPECT_EQ(granted, 1u);
}

TEST_F(CheckAccessTest, WithoutTheSecurityFunctionsNothingIsChecked) {
  SecurityFunctions loaded = g_system.security;
  // With every function pointer empty, CheckAccess reports an error; the loaded set is put back at
  // the end for the tests that follow.
  g_system.security = SecurityFunctions();
  uint32_t granted = 0;
  EXPECT_NE(CheckAccess(token_, folder_.c_str(), kFileObject, GENERIC_WRITE, &granted), 0u);
  EXPECT_EQ(granted, 1u);
  g_system.security = loaded;
}

}  // namespace
