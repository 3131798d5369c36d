// SPDX-License-Identifier: MIT
// The file services in temporary directories: DOS error numbers, record positions,
// names found under any case, and the directory search with its attributes.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/io_error.h"
#include "support/temp_dir.h"

namespace qp {
namespace {

namespace fs = std::filesystem;

class DosFiles : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return dir.path(name); }
  // A file of n bytes, byte i holding i mod 251.
  void write(const std::string& name, size_t n) {
    std::ofstream out(at(name), std::ios::binary);
    for (size_t i = 0; i < n; ++i) out.put(static_cast<char>(i % 251));
  }
  test::TempDir dir;
};

TEST_F(DosFiles, OpenErrors) {
  write("REG.QIZ", 10);
  fs::create_directory(at("SUB.QIZ"));
  const struct {
    const char* name;
    std::string path;
    int code;
  } cases[] = {
      {"missing file", at("NONE.QIZ"), kErrFileNotFound},
      {"missing directory", at("nodir/A.QIZ"), kErrPathNotFound},
      {"a file used as a directory", at("REG.QIZ/A.QIZ"), kErrPathNotFound},
      {"a directory opened as a file", at("SUB.QIZ"), kErrAccessDenied},
      {"an existing file", at("REG.QIZ"), 0},
  };
  for (const auto& c : cases) {
    RecordFile f;
    EXPECT_EQ(f.open(c.path, 103), c.code) << c.name;
    EXPECT_EQ(f.isOpen(), c.code == 0) << c.name;
  }
}

// Only a regular file is a file to read. A pipe without a writer would block the open
// for ever, and a device such as /dev/zero has no size and no end: both are refused at
// once as a directory is. The alarm turns a blocking open into a failed test.
TEST_F(DosFiles, NothingButARegularFileOpens) {
  write("REAL.QIZ", 206);
  ASSERT_EQ(mkfifo(at("PIPE.QIZ").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", at("ZERO.QIZ"));
  fs::create_symlink("/dev/null", at("NULL.MUS"));
  fs::create_symlink(at("REAL.QIZ"), at("LINK.QIZ"));
  fs::create_directory(at("DIR.QIZ"));
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sockPath = at("SOCK.QIZ");
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  alarm(20);
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"PIPE.QIZ", kErrAccessDenied},
      {"pipe.qiz", kErrAccessDenied},  // found under any case
      {"ZERO.QIZ", kErrAccessDenied},
      {"NULL.MUS", kErrAccessDenied},
      {"DIR.QIZ", kErrAccessDenied},
      {"SOCK.QIZ", kErrAccessDenied},
      {"LINK.QIZ", 0},  // a link to a regular file is that file
  };
  for (const auto& c : cases) {
    RecordFile f;
    EXPECT_EQ(f.open(at(c.name), 103), c.code) << c.name;
    EXPECT_EQ(f.isOpen(), c.code == 0) << c.name;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(readWholeFile(at(c.name), bytes, 4096), c.code) << c.name;
    EXPECT_EQ(bytes.size(), c.code == 0 ? 206u : 0u) << c.name;
  }
  alarm(0);
  close(sock);

  // An opened regular file reads as usual: the open left no non-blocking mode behind.
  RecordFile f;
  ASSERT_EQ(f.open(at("LINK.QIZ"), 103), 0);
  uint8_t rec[103];
  EXPECT_EQ(f.read(rec), 0);
  EXPECT_EQ(rec[102], 102);
}

TEST_F(DosFiles, FileWithoutReadPermission) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  write("LOCKED.QIZ", 10);
  fs::permissions(at("LOCKED.QIZ"), fs::perms::none);
  RecordFile f;
  EXPECT_EQ(f.open(at("LOCKED.QIZ"), 103), kErrAccessDenied);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readWholeFile(at("LOCKED.QIZ"), bytes, 100), kErrAccessDenied);
}

TEST_F(DosFiles, RecordsAndPositions) {
  write("Q.QIZ", 250);  // two whole records of 103 and 44 bytes over
  RecordFile f;
  ASSERT_EQ(f.open(at("Q.QIZ"), 103), 0);
  EXPECT_EQ(f.sizeBytes(), 250);
  EXPECT_EQ(f.recordCount(), 2);
  EXPECT_EQ(f.position(), 0);

  uint8_t rec[103];
  ASSERT_EQ(f.seek(1), 0);
  EXPECT_EQ(f.position(), 1);
  ASSERT_EQ(f.read(rec), 0);
  EXPECT_EQ(rec[0], 103 % 251);
  EXPECT_EQ(rec[102], 205 % 251);
  EXPECT_EQ(f.position(), 2);
  EXPECT_FALSE(f.atEnd());

  ASSERT_EQ(f.seek(0), 0);
  ASSERT_EQ(f.read(rec), 0);
  EXPECT_EQ(rec[0], 0);
  EXPECT_EQ(rec[102], 102);
  ASSERT_EQ(f.read(rec), 0);  // reads go on from where the last one ended
  EXPECT_EQ(rec[0], 103);

  EXPECT_EQ(f.read(rec), kErrDiskRead);  // only 44 bytes left
  EXPECT_TRUE(f.atEnd());
  ASSERT_EQ(f.seek(5), 0);
  EXPECT_EQ(f.read(rec), kErrDiskRead);  // beyond the end
}

TEST_F(DosFiles, AtEndAfterTheLastWholeRecord) {
  write("Q.QIZ", 206);
  RecordFile f;
  ASSERT_EQ(f.open(at("Q.QIZ"), 103), 0);
  uint8_t rec[103];
  EXPECT_EQ(f.read(rec), 0);
  EXPECT_FALSE(f.atEnd());
  EXPECT_EQ(f.read(rec), 0);
  EXPECT_TRUE(f.atEnd());
}

TEST_F(DosFiles, EmptyFileHasNoRecord) {
  write("E.QIZ", 0);
  RecordFile f;
  ASSERT_EQ(f.open(at("E.QIZ"), 103), 0);
  EXPECT_EQ(f.recordCount(), 0);
  EXPECT_TRUE(f.atEnd());
  uint8_t rec[103];
  EXPECT_EQ(f.read(rec), kErrDiskRead);
}

TEST_F(DosFiles, NamesAreFoundUnderAnyCase) {
  write("Geo.Qiz", 103);
  EXPECT_EQ(resolveName(at("GEO.QIZ")), at("Geo.Qiz"));
  EXPECT_EQ(resolveName(at("geo.qiz")), at("Geo.Qiz"));
  EXPECT_EQ(resolveName(at("Geo.Qiz")), at("Geo.Qiz"));
  EXPECT_EQ(resolveName(at("OTHER.QIZ")), at("OTHER.QIZ"));  // not there: as typed
  RecordFile f;
  EXPECT_EQ(f.open(at("GEO.QIZ"), 103), 0);
  EXPECT_EQ(f.name(), at("GEO.QIZ"));  // the name as the program gave it
  EXPECT_EQ(f.recordCount(), 1);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readWholeFile(at("geo.QIZ"), bytes, 1000), 0);
  EXPECT_EQ(bytes.size(), 103u);
}

TEST_F(DosFiles, ReadWholeFileStopsAtTheLimit) {
  write("T.MUS", 5000);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(readWholeFile(at("T.MUS"), bytes, 4100), 0);
  EXPECT_EQ(bytes.size(), 4100u);
  EXPECT_EQ(bytes[4099], 4099 % 251);
  EXPECT_EQ(readWholeFile(at("NONE.MUS"), bytes, 10), kErrFileNotFound);
  EXPECT_TRUE(bytes.empty());
}

TEST_F(DosFiles, SearchDirectoryAttributes) {
  write("GEO.QIZ", 1);
  write(".hidden.qiz", 1);
  write("notes.txt", 1);
  fs::create_directory(at("SUB.QIZ"));
  ASSERT_EQ(mkfifo(at("PIPE.QIZ").c_str(), 0600), 0);

  std::vector<DirEntry> found = searchDirectory(at("*.qiz"));
  std::sort(found.begin(), found.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  ASSERT_EQ(found.size(), 4u);
  const struct {
    const char* name;
    bool dir, hidden, system;
  } expected[] = {
      {".hidden.qiz", false, true, false},
      {"GEO.QIZ", false, false, false},
      {"PIPE.QIZ", false, false, true},
      {"SUB.QIZ", true, false, false},
  };
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(found[i].name, expected[i].name);
    EXPECT_EQ(found[i].isDirectory, expected[i].dir) << expected[i].name;
    EXPECT_EQ(found[i].isHidden, expected[i].hidden) << expected[i].name;
    EXPECT_EQ(found[i].isSystem, expected[i].system) << expected[i].name;
  }
  EXPECT_EQ(searchDirectory(at("*.*")).size(), 5u);  // "." and ".." are not entries
  EXPECT_TRUE(searchDirectory(at("*.mlt")).empty());
  EXPECT_TRUE(searchDirectory(at("nodir/*.qiz")).empty());
}

// Links are listed as what they lead to; one that leads nowhere is nothing to open.
TEST_F(DosFiles, SearchDirectoryFollowsLinks) {
  write("REAL.QIZ", 1);
  fs::create_directory(at("realdir"));
  fs::create_symlink(at("REAL.QIZ"), at("TOFILE.QIZ"));
  fs::create_symlink(at("realdir"), at("TODIR.QIZ"));
  fs::create_symlink(at("gone"), at("DANGLING.QIZ"));
  std::vector<DirEntry> found = searchDirectory(at("TO*.QIZ"));
  std::vector<DirEntry> dangling = searchDirectory(at("DANGLING.QIZ"));
  ASSERT_EQ(found.size(), 2u);
  ASSERT_EQ(dangling.size(), 1u);
  for (const DirEntry& e : found) {
    bool toDir = e.name == "TODIR.QIZ";
    EXPECT_EQ(e.isDirectory, toDir) << e.name;
    EXPECT_FALSE(e.isSystem) << e.name;
  }
  EXPECT_FALSE(dangling[0].isDirectory);
  EXPECT_TRUE(dangling[0].isSystem);
}

// The visiting search stops where the visitor says, in a folder of many matches.
TEST_F(DosFiles, SearchDirectoryStopsWhenTheVisitorHasEnough) {
  for (int i = 0; i < 300; ++i) write("Q" + std::to_string(i) + ".QIZ", 0);
  for (int i = 0; i < 300; ++i) write("N" + std::to_string(i) + ".TXT", 0);
  int visited = 0;
  searchDirectory(at("*.qiz"), [&](const DirEntry& e) {
    EXPECT_EQ(e.name.substr(0, 1), "Q");
    return ++visited < 100;
  });
  EXPECT_EQ(visited, 100);
  EXPECT_EQ(searchDirectory(at("*.qiz")).size(), 300u);
}

TEST(MaskMatches, WildcardsWithoutRegardToCase) {
  const struct {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.qiz", "GEO.QIZ", true},
      {"*.QIZ", "geo.qiz", true},
      {"*.qiz", "geo.qizz", false},
      {"*.qiz", "geoqiz", false},
      {"G?O.*", "GEO.TXT", true},
      {"G?O.*", "GO.TXT", false},
      {"*.*", "NAME", true},
      {"*.*", "A.B.C", true},
      {"quiz.", "QUIZ", true},
      {"quiz.", "QUIZ.QIZ", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"GEO.QIZ", "geo.qiz", true},
      {"", "", true},
      {"?", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(maskMatches(c.mask, c.name), c.match) << c.mask << " ~ " << c.name;
}

}  // namespace
}  // namespace qp
