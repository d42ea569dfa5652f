// The OS layer's promises, the same on both sides: these tests build for
// Linux and for Windows (run there under Wine) unchanged.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/os.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// A fresh folder for one test, under the test temp folder.
std::string FreshFolder(const std::string& tag) {
  static int serial = 0;
  std::string base;
  if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && os::IsAbsolute(tmp)) base = tmp;
#ifdef _WIN32
  if (base.empty()) {
    if (const char* tmp = std::getenv("TEMP"); tmp != nullptr) base = tmp;
  }
#endif
  if (base.empty()) base = "/tmp";
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  const std::string folder = base + "/vk14-os-" + tag + "-" + std::to_string(stamp) + "-" +
                             std::to_string(serial++);
  os::MakeFolders(folder);
  return folder;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  os::File f = os::kNoFile;
  if (os::KindOf(path) == os::Kind::kMissing) {
    ASSERT_EQ(os::CreateNew(path, f), os::Error::kOk) << path;
  } else {
    ASSERT_EQ(os::OpenEmptied(path, f), os::Error::kOk) << path;
  }
  ASSERT_EQ(os::Write(f, bytes.data(), bytes.size()), os::Error::kOk);
  ASSERT_EQ(os::Close(f), os::Error::kOk);
}

std::string ReadFile(const std::string& path) {
  os::File f = os::kNoFile;
  if (os::Open(path, os::Access::kRead, f) != os::Error::kOk) return "<missing>";
  std::string bytes(1 << 16, '\0');
  size_t got = 0;
  EXPECT_EQ(os::Read(f, bytes.data(), bytes.size(), got), os::Error::kOk);
  os::Close(f);
  bytes.resize(got);
  return bytes;
}

// Bytes a text-mode file would change: the DOS end-of-file mark, CR LF, a
// lone LF and CR, NUL.
const std::string kBinary("A\x1A" "B\r\nC\nD\rE\0F\xFF", 13);

TEST(OsFiles, BytesGoThroughUnchangedAndSizesAre64Bit) {
  const std::string dir = FreshFolder("bytes");
  const std::string path = dir + "/DATA.BIN";
  WriteFile(path, kBinary);
  EXPECT_EQ(ReadFile(path), kBinary);

  // A position past 4 GiB, as a data file that large has (the file is
  // sparse where the system allows).
  os::File f = os::kNoFile;
  ASSERT_EQ(os::Open(path, os::Access::kReadWrite, f), os::Error::kOk);
  const uint64_t far = (uint64_t{1} << 32) + 5;
  ASSERT_EQ(os::Seek(f, far), os::Error::kOk);
  ASSERT_EQ(os::Write(f, "Z", 1), os::Error::kOk);
  uint64_t at = 0, size = 0;
  ASSERT_EQ(os::Tell(f, at), os::Error::kOk);
  ASSERT_EQ(os::Size(f, size), os::Error::kOk);
  EXPECT_EQ(at, far + 1);
  EXPECT_EQ(size, far + 1);
  // Cut back to the original bytes.
  ASSERT_EQ(os::Seek(f, kBinary.size()), os::Error::kOk);
  ASSERT_EQ(os::TruncateHere(f), os::Error::kOk);
  ASSERT_EQ(os::Size(f, size), os::Error::kOk);
  EXPECT_EQ(size, kBinary.size());
  ASSERT_EQ(os::Close(f), os::Error::kOk);
  EXPECT_EQ(ReadFile(path), kBinary);
  os::Info info;
  ASSERT_EQ(os::GetInfo(path, info), os::Error::kOk);
  EXPECT_EQ(info.kind, os::Kind::kFile);
  EXPECT_EQ(info.size, kBinary.size());
}

TEST(OsFiles, CreateNewRefusesAnyExistingEntry) {
  const std::string dir = FreshFolder("create");
  WriteFile(dir + "/OLD.TXT", "old");
  os::MakeFolder(dir + "/SUB");
  for (const char* name : {"OLD.TXT", "SUB"}) {
    os::File f = os::kNoFile;
    EXPECT_EQ(os::CreateNew(dir + "/" + name, f), os::Error::kExists) << name;
  }
  EXPECT_EQ(ReadFile(dir + "/OLD.TXT"), "old");
  os::File f = os::kNoFile;
  EXPECT_EQ(os::CreateNew(dir + "/NOFOLDER/NEW.TXT", f), os::Error::kNotFound);
  EXPECT_EQ(os::Open(dir + "/MISSING.TXT", os::Access::kRead, f), os::Error::kNotFound);
}

// The replace the settings rewrite depends on: the new file takes the
// existing one's place, and nothing else is left in the folder. On POSIX
// (and on Windows 10's own file systems, not under Wine) that holds even
// while another program reads the old file, which keeps the old bytes.
TEST(OsFiles, ReplaceTakesTheOldFilesPlace) {
  const std::string dir = FreshFolder("replace");
  const std::string target = dir + "/VK#14.CFG";
  WriteFile(target, "old settings");
#ifndef _WIN32
  os::File reader = os::kNoFile;
  ASSERT_EQ(os::Open(target, os::Access::kRead, reader), os::Error::kOk);
#endif

  os::File temp = os::kNoFile;
  std::string temp_path;
  ASSERT_EQ(os::CreateTemp(dir, ".vk14-new-", 0644, temp, temp_path), os::Error::kOk);
  EXPECT_EQ(temp_path.rfind(dir + "/.vk14-new-", 0), 0u) << temp_path;
  ASSERT_EQ(os::Write(temp, "new settings", 12), os::Error::kOk);
  ASSERT_EQ(os::Sync(temp), os::Error::kOk);
  ASSERT_EQ(os::Close(temp), os::Error::kOk);
  ASSERT_EQ(os::Replace(temp_path, target), os::Error::kOk);
  os::SyncFolder(dir);

  EXPECT_EQ(ReadFile(target), "new settings");
#ifndef _WIN32
  std::string old(32, '\0');
  size_t got = 0;
  ASSERT_EQ(os::Read(reader, old.data(), old.size(), got), os::Error::kOk);
  EXPECT_EQ(old.substr(0, got), "old settings");
  os::Close(reader);
#endif
  std::vector<std::string> names;
  ASSERT_EQ(os::ListFolder(dir, names), os::Error::kOk);
  EXPECT_EQ(names, std::vector<std::string>{"VK#14.CFG"});
}

TEST(OsFiles, TempNamesDoNotCollide) {
  const std::string dir = FreshFolder("temp");
  std::vector<std::string> paths;
  for (int i = 0; i < 20; ++i) {
    os::File f = os::kNoFile;
    std::string path;
    ASSERT_EQ(os::CreateTemp(dir, "t-", 0600, f, path), os::Error::kOk);
    os::Close(f);
    for (const auto& seen : paths) EXPECT_NE(seen, path);
    paths.push_back(path);
  }
  for (const auto& path : paths) EXPECT_EQ(os::Remove(path), os::Error::kOk);
}

// Two handles of the same file stand for two programs: shared locks go
// together, an exclusive one goes alone, and the bytes stay readable and
// writable through the locking handle while it holds the lock.
TEST(OsFiles, LocksShareOrExcludeAndLeaveTheBytesUsable) {
  const std::string dir = FreshFolder("lock");
  const std::string path = dir + "/VK#14.DAT";
  WriteFile(path, kBinary);
  os::File a = os::kNoFile, b = os::kNoFile;
  ASSERT_EQ(os::Open(path, os::Access::kReadWrite, a), os::Error::kOk);
  ASSERT_EQ(os::Open(path, os::Access::kReadWrite, b), os::Error::kOk);
  EXPECT_EQ(os::Lock(a, false), os::Error::kOk);
  EXPECT_EQ(os::Lock(b, false), os::Error::kOk);
  EXPECT_EQ(os::Lock(b, true), os::Error::kBusy);
  // Through the locking handle and through the other one.
  ASSERT_EQ(os::Seek(a, 0), os::Error::kOk);
  EXPECT_EQ(os::Write(a, "a", 1), os::Error::kOk);
  std::string seen(4, '\0');
  size_t got = 0;
  ASSERT_EQ(os::Seek(b, 0), os::Error::kOk);
  EXPECT_EQ(os::Read(b, seen.data(), 4, got), os::Error::kOk);
  EXPECT_EQ(seen, std::string("a\x1A" "B\r", 4));
  EXPECT_EQ(os::Close(b), os::Error::kOk);
  EXPECT_EQ(os::Lock(a, true), os::Error::kOk);
  ASSERT_EQ(os::Open(path, os::Access::kRead, b), os::Error::kOk);
  EXPECT_EQ(os::Lock(b, false), os::Error::kBusy);
  EXPECT_EQ(os::Read(b, seen.data(), 4, got), os::Error::kOk);
  EXPECT_EQ(got, 4u);
  os::Close(a);
  // Closing ends the lock.
  EXPECT_EQ(os::Lock(b, true), os::Error::kOk);
  os::Close(b);
}

TEST(OsFiles, IdentityFollowsTheFileNotTheSpelling) {
  const std::string dir = FreshFolder("identity");
  WriteFile(dir + "/ONE", "1");
  WriteFile(dir + "/TWO", "2");
  os::MakeFolder(dir + "/SUB");
  EXPECT_TRUE(os::SameEntry(dir + "/ONE", dir + "/SUB/../ONE"));
  EXPECT_TRUE(os::SameEntry(dir, dir + "/SUB/.."));
  EXPECT_FALSE(os::SameEntry(dir + "/ONE", dir + "/TWO"));
  EXPECT_FALSE(os::SameEntry(dir, dir + "/SUB"));
  EXPECT_FALSE(os::SameEntry(dir + "/ONE", dir + "/MISSING"));
  os::Info one, two;
  ASSERT_EQ(os::GetInfo(dir + "/ONE", one), os::Error::kOk);
  ASSERT_EQ(os::GetInfo(dir + "/TWO", two), os::Error::kOk);
  EXPECT_NE(one.id.number, 0u);
  EXPECT_EQ(one.id.device, two.id.device);
  os::File f = os::kNoFile;
  ASSERT_EQ(os::Open(dir + "/ONE", os::Access::kRead, f), os::Error::kOk);
  os::FileId by_handle;
  ASSERT_EQ(os::IdOf(f, by_handle), os::Error::kOk);
  EXPECT_EQ(by_handle, one.id);
  os::Close(f);
}

// A user folder outside ASCII ("C:\Users\Ödön") works the whole way:
// made, listed, written, read, replaced, removed.
TEST(OsFiles, PathsOutsideAsciiWork) {
  const std::string dir = FreshFolder("utf8") + "/Ödön/képek";
  os::MakeFolders(dir);
  ASSERT_EQ(os::KindOf(dir), os::Kind::kFolder) << dir;
  const std::string path = dir + "/ÁRVÍZTŰRŐ.TXT";
  WriteFile(path, "tükörfúrógép");
  EXPECT_EQ(ReadFile(path), "tükörfúrógép");
  std::vector<std::string> names;
  ASSERT_EQ(os::ListFolder(dir, names), os::Error::kOk);
  EXPECT_EQ(names, std::vector<std::string>{"ÁRVÍZTŰRŐ.TXT"});
  std::FILE* stream = os::OpenStream(dir + "/ű.png", "wb");
  ASSERT_NE(stream, nullptr);
  std::fputs("\r\n", stream);
  std::fclose(stream);
  EXPECT_EQ(ReadFile(dir + "/ű.png"), "\r\n");
  EXPECT_EQ(os::Remove(path), os::Error::kOk);
  EXPECT_EQ(os::KindOf(path), os::Kind::kMissing);
}

TEST(OsFiles, ReadOnlyStateIsSetAndCleared) {
  const std::string dir = FreshFolder("readonly");
  const std::string path = dir + "/SOUND.CFG";
  WriteFile(path, "x");
  os::Info info;
  ASSERT_EQ(os::SetWritable(path, false), os::Error::kOk);
  ASSERT_EQ(os::GetInfo(path, info), os::Error::kOk);
  EXPECT_FALSE(info.writable);
  ASSERT_EQ(os::SetWritable(path, true), os::Error::kOk);
  ASSERT_EQ(os::GetInfo(path, info), os::Error::kOk);
  EXPECT_TRUE(info.writable);
  EXPECT_EQ(os::SetWritable(dir + "/MISSING", true), os::Error::kNotFound);
}

TEST(OsNames, DeviceNamesAreKnownInEveryForm) {
  const struct {
    const char* name;
    bool device;
  } cases[] = {
      {"CON", true},       {"con", true},      {"NUL.TXT", true},  {"Aux.", true},    {"PRN  ", true},
      {"COM1", true},      {"lpt9.dat", true}, {"COM0", false},    {"COM10", false},  {"LPT", false},
      {"CONSOLE", false},  {"NULL.TXT", false}, {"XCON", false},   {"VK#14.DAT", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(os::IsDeviceName(c.name), c.device) << '"' << c.name << '"';
}

TEST(OsNames, AbsolutePathsByTheSystemsRule) {
#ifdef _WIN32
  for (const char* yes : {"C:/Users", "c:\\x", "//server/share", "\\\\server\\share"}) EXPECT_TRUE(os::IsAbsolute(yes)) << yes;
  for (const char* no : {"", "C:", "C:x", "x/y", "/x"}) EXPECT_FALSE(os::IsAbsolute(no)) << no;
#else
  for (const char* yes : {"/", "/home/x"}) EXPECT_TRUE(os::IsAbsolute(yes)) << yes;
  for (const char* no : {"", "x", "./x", "C:/x"}) EXPECT_FALSE(os::IsAbsolute(no)) << no;
#endif
}

TEST(OsPlaces, ExecutableAndCurrentFolderAreRealFolders) {
  const std::string exe = os::ExecutableFolder();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(os::IsAbsolute(exe)) << exe;
  EXPECT_EQ(os::KindOf(exe), os::Kind::kFolder) << exe;
  EXPECT_EQ(exe.find('\\'), std::string::npos) << exe;
  const std::string here = os::CurrentFolder();
  EXPECT_TRUE(os::SameEntry(here, ".")) << here;
  EXPECT_EQ(os::Canonical(exe + "/../" + exe.substr(exe.rfind('/') + 1)), os::Canonical(exe));
  // Messages name files by absolute paths, with '/' between components.
  EXPECT_EQ(os::AbsolutePath("SUB/7.TXT"), here + "/SUB/7.TXT");
  EXPECT_EQ(os::AbsolutePath(exe + "/7.TXT"), exe + "/7.TXT");
}

#ifndef _WIN32
// Links are only made by users on POSIX systems; Windows needs a privilege
// for them that tests do not have, and Wine 8 makes its links as POSIX links
// that its own calls then neither open as links nor as files.
TEST(OsFiles, LinksAreSeenAndNeverWrittenThrough) {
  const std::string dir = FreshFolder("links");
  WriteFile(dir + "/REAL", "real");
  ASSERT_EQ(::symlink((dir + "/REAL").c_str(), (dir + "/LINK").c_str()), 0);
  ASSERT_EQ(::symlink((dir + "/GONE").c_str(), (dir + "/DANGLING").c_str()), 0);
  EXPECT_EQ(os::KindOf(dir + "/LINK"), os::Kind::kLink);
  EXPECT_EQ(os::KindOf(dir + "/DANGLING"), os::Kind::kLink);
  os::Info info;
  ASSERT_EQ(os::GetInfo(dir + "/LINK", info), os::Error::kOk);
  EXPECT_EQ(info.kind, os::Kind::kFile);
  os::File f = os::kNoFile;
  EXPECT_EQ(os::Open(dir + "/LINK", os::Access::kRead, f), os::Error::kOk);
  os::Close(f);
  EXPECT_NE(os::Open(dir + "/LINK", os::Access::kWrite, f), os::Error::kOk);
  EXPECT_NE(os::OpenEmptied(dir + "/LINK", f), os::Error::kOk);
  EXPECT_EQ(os::CreateNew(dir + "/DANGLING", f), os::Error::kExists);
  EXPECT_EQ(os::SetWritable(dir + "/LINK", false), os::Error::kDenied);
  EXPECT_EQ(os::KindOf(dir + "/GONE"), os::Kind::kMissing);
  EXPECT_EQ(ReadFile(dir + "/REAL"), "real");
  ASSERT_EQ(os::GetInfo(dir + "/REAL", info), os::Error::kOk);
  EXPECT_TRUE(info.writable);
}
#endif

}  // namespace
