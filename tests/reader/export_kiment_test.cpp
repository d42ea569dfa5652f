// KIMENT on the full-size issue: every article and picture on disk, the
// percentage, exit code 0, nothing of the settings and no change of the data.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run.h"

namespace {

using namespace vktest;
namespace fs = std::filesystem;

TEST(ExportKiment, FullSizeIssue) {
  const std::string full = std::string(VK14_BUILD_DIR) + "/fullissue/";
  if (!FileExists(full + "vk14_full") || !FileExists(full + "VK#14.DAT"))
    GTEST_SKIP() << "no full-size issue";
  const std::string dir = MakeTempDir("kiment");
  CopyInto(full + "VK#14.DAT", dir);
  fs::create_directories(dir + "/drive_c");
  const std::string dat = ReadWholeFile(dir + "/VK#14.DAT");

  ReaderOptions options{dir, "", {"KIMENT"}, full + "vk14_full"};
  const ReaderRun run = RunReader(options);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("\nA cikkek kiment\u00e9se folyamatban... 100%\n"), std::string::npos) << run.out;

  int texts = 0, pictures = 0, buttons = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    texts += ext == ".TXT";
    pictures += ext == ".PCX";
    buttons += name.rfind("GOMB", 0) == 0;
  }
  EXPECT_EQ(texts, 223);
  EXPECT_EQ(pictures, 18);  // no article of this issue shows a button picture
  EXPECT_EQ(buttons, 0);
  EXPECT_FALSE(FileExists(dir + "/SEARCH.TXT"));
  EXPECT_FALSE(FileExists(dir + "/VK#14.CFG"));
  EXPECT_TRUE(ReadWholeFile(dir + "/VK#14.DAT") == dat);

  const std::string impressum = ReadWholeFile(dir + "/FOMENU.TXT").substr(0, 12);
  EXPECT_EQ(impressum, ReadWholeFile(dir + "/HELP.TXT").substr(0, 12));
}

}  // namespace
