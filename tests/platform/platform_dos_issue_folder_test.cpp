// The installed issue behind the current directory: read from, never written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "host/headless/headless_host.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "support/run.h"

namespace {

namespace fs = std::filesystem;

TEST(DosIssueFolder, FilesComeFromBehindAndNewOnesGoToTheCurrentFolder) {
  host::HeadlessHost host{host::HeadlessOptions{}};
  pc::BootMachine(host, {});
  pc::Console().mirror_to_stdout = false;
  const std::string dir = vktest::MakeTempDir("dos-issue");
  const std::string user = dir + "/user", issue = dir + "/issue";
  fs::create_directories(user);
  fs::create_directories(issue);
  vktest::WriteWholeFile(issue + "/VK#14.DAT", "issue");
  vktest::WriteWholeFile(issue + "/VK#14_01.MOD", "module");
  vktest::WriteWholeFile(user + "/VK#14_01.MOD", "user's own");
  pc::Dos().current_root = user;
  pc::Dos().issue_root = issue;
  pc::Dos().drive_c_root = dir + "/c";

  // Read: the current folder first, then the issue.
  uint16_t h = 0;
  char buffer[16] = {};
  uint32_t n = 0;
  ASSERT_EQ(pc::DosOpen("vk#14.dat", pc::DosAccess::kRead, h), pc::kDosOk);
  ASSERT_EQ(pc::DosRead(h, buffer, sizeof buffer, n), pc::kDosOk);
  EXPECT_EQ(std::string(buffer, n), "issue");
  pc::DosClose(h);
  ASSERT_EQ(pc::DosOpen("VK#14_01.MOD", pc::DosAccess::kRead, h), pc::kDosOk);
  ASSERT_EQ(pc::DosRead(h, buffer, sizeof buffer, n), pc::kDosOk);
  EXPECT_EQ(std::string(buffer, n), "user's own");
  pc::DosClose(h);

  // The issue's file is read-only to the program, though the folder is the
  // user's own: no write, no attribute change, no delete.
  uint16_t attributes = 0;
  ASSERT_EQ(pc::DosGetAttributes("VK#14.DAT", attributes), pc::kDosOk);
  EXPECT_TRUE(attributes & pc::kAttrReadOnly);
  EXPECT_EQ(pc::DosOpen("VK#14.DAT", pc::DosAccess::kReadWrite, h), pc::kDosAccessDenied);
  EXPECT_NE(pc::DosSetAttributes("VK#14.DAT", 0), pc::kDosOk);
  EXPECT_NE(pc::DosDelete("VK#14.DAT"), pc::kDosOk);
  struct stat st {};
  ASSERT_EQ(::stat((issue + "/VK#14.DAT").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);

  // A new file of the same name lands in the current folder and from then
  // on hides the issue's.
  ASSERT_EQ(pc::DosCreate("VK#14.CFG", h), pc::kDosOk);
  pc::DosClose(h);
  EXPECT_TRUE(fs::exists(user + "/VK#14.CFG"));
  EXPECT_FALSE(fs::exists(issue + "/VK#14.CFG"));
  // Paths on drive C: never look behind.
  EXPECT_FALSE(pc::DosExists("C:\\VK#14.DAT"));

  pc::Dos().current_root.clear();
  pc::Dos().issue_root.clear();
  fs::remove_all(dir);
}

}  // namespace
