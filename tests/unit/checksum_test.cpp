// SPDX-License-Identifier: MIT
// The program's check of its own file: the checksum, and the stamp a build writes
// into the program and that stripping keeps.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/checksum.h"
#include "support/temp_dir.h"

namespace qp::test {
namespace {

namespace fs = std::filesystem;

class ScratchDir : public ::testing::Test {
 protected:
  std::string at(const std::string& name) const { return dir.path(name); }
  void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(at(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> readBytes(const std::string& name) { return readWhole(at(name)); }
  // In one read: the checksum's fixtures are whole programs, tens of megabytes under the
  // sanitizers, too large to read a character at a time.
  static std::vector<uint8_t> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }
  TempDir dir;
};

TEST(Crc32, KnownValue) {
  const std::string check = "123456789";
  EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
  // In pieces: the running value carries over.
  uint32_t c = crc32(reinterpret_cast<const uint8_t*>(check.data()), 4);
  EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(check.data()) + 4, 5, c), 0xCBF43926u);
}

TEST(Crc32, LongRunsAgreeWithByteByByte) {
  // Long runs may take a faster way than short ones; the value must not depend on it.
  // A run cut into pieces of a few bytes takes the byte-wise way only.
  std::vector<uint8_t> data(5000);
  uint32_t x = 12345;
  for (uint8_t& b : data) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
  for (size_t start : {size_t{0}, size_t{1}, size_t{7}}) {
    for (size_t len : {size_t{0}, size_t{15}, size_t{63}, size_t{64}, size_t{65}, size_t{79}, size_t{80},
                       size_t{127}, size_t{128}, size_t{200}, size_t{1000}, size_t{4093}}) {
      const uint8_t* p = data.data() + start;
      uint32_t pieces = 0;
      for (size_t i = 0; i < len; i += 5) pieces = crc32(p + i, std::min<size_t>(5, len - i), pieces);
      EXPECT_EQ(crc32(p, len), pieces) << "from " << start << ", " << len << " bytes";
      EXPECT_EQ(crc32(p, len, 0xDEADBEEF), crc32(p + len / 2, len - len / 2, crc32(p, len / 2, 0xDEADBEEF)))
          << "from " << start << ", " << len << " bytes, split in two";
    }
  }
}

// The checksum works on ELF programs: this test program carries a slot too (it links
// the same code), so copies of it are the fixtures.
class Checksum : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    program = readWhole(fs::read_symlink("/proc/self/exe").string());
    ASSERT_GE(program.size(), sizeof(Elf64_Ehdr));
    if (program[EI_CLASS] != ELFCLASS64) GTEST_SKIP() << "the offsets below are read as a 64-bit program";
  }

  Elf64_Ehdr header() const {
    Elf64_Ehdr eh;
    std::memcpy(&eh, program.data(), sizeof eh);
    return eh;
  }
  // The middle of the first loadable segment with the given flag (PF_X code, PF_W data).
  size_t insideSegment(uint32_t flag) const {
    Elf64_Ehdr eh = header();
    for (int i = 0; i < eh.e_phnum; ++i) {
      Elf64_Phdr ph;
      std::memcpy(&ph, program.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
      if (ph.p_type == PT_LOAD && (ph.p_flags & flag) && ph.p_filesz > 16) return ph.p_offset + ph.p_filesz / 2;
    }
    ADD_FAILURE() << "no loadable segment with flags " << flag;
    return 0;
  }
  // The first byte after every loadable segment, in the part that is never loaded.
  size_t pastTheSegments() const {
    Elf64_Ehdr eh = header();
    size_t end = 0;
    for (int i = 0; i < eh.e_phnum; ++i) {
      Elf64_Phdr ph;
      std::memcpy(&ph, program.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
      if (ph.p_type == PT_LOAD) end = std::max<size_t>(end, ph.p_offset + ph.p_filesz);
    }
    return end;
  }
  // The offset of the stamped slot: the only 8 bytes a stamp changes.
  size_t slotOffset(const std::vector<uint8_t>& stamped) const {
    for (size_t i = 0; i < program.size(); ++i)
      if (stamped[i] != program[i]) return i;
    return 0;
  }
  std::vector<uint8_t> program;
};

TEST_F(Checksum, StampOnlyWritesTheSlotAndDetectsDamageToWhatRuns) {
  writeBytes("player", program);
  EXPECT_FALSE(fileChecksumValid(at("player")));  // not stamped yet

  ASSERT_TRUE(stampFileChecksum(at("player")));
  std::vector<uint8_t> stamped = readBytes("player");
  ASSERT_EQ(stamped.size(), program.size());
  size_t slot = slotOffset(stamped);
  EXPECT_EQ(std::string(stamped.begin() + slot, stamped.begin() + slot + 4), "QPCK");
  auto changed = std::mismatch(stamped.begin() + static_cast<long>(slot + kChecksumSlotSize), stamped.end(),
                               program.begin() + static_cast<long>(slot + kChecksumSlotSize));
  EXPECT_EQ(changed.first, stamped.end())
      << "byte " << changed.first - stamped.begin() << " changed by the stamp";
  EXPECT_TRUE(fileChecksumValid(at("player")));

  // Stamping again finds the same value.
  ASSERT_TRUE(stampFileChecksum(at("player")));
  EXPECT_EQ(readBytes("player"), stamped);

  struct Damage {
    const char* where;
    size_t offset;
    bool stillValid;
  };
  const Damage damages[] = {
      {"the entry point in the ELF header", offsetof(Elf64_Ehdr, e_entry), false},
      {"the code", insideSegment(PF_X), false},
      {"the writable data", insideSegment(PF_W), false},
      {"the stamped CRC", slot + 5, false},
      {"the stamped mark", slot, false},
      // What is never loaded does not count: strip tools rewrite it.
      {"past the loaded segments", pastTheSegments(), true},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.where);
    ASSERT_LT(d.offset, stamped.size());
    std::vector<uint8_t> damaged = stamped;
    damaged[d.offset] ^= 0x10;
    writeBytes("player", damaged);
    EXPECT_EQ(fileChecksumValid(at("player")), d.stillValid) << "byte " << d.offset;
  }
  // A segment said to be larger than any file: a failed check, not an attempt to read
  // (or hold) that much.
  {
    std::vector<uint8_t> damaged = stamped;
    Elf64_Ehdr eh = header();
    for (int i = 0; i < eh.e_phnum; ++i) {
      uint8_t* ph = damaged.data() + eh.e_phoff + i * sizeof(Elf64_Phdr);
      Elf64_Phdr p;
      std::memcpy(&p, ph, sizeof p);
      if (p.p_type != PT_LOAD) continue;
      p.p_filesz = uint64_t{1} << 62;
      std::memcpy(ph, &p, sizeof p);
      break;
    }
    writeBytes("player", damaged);
    EXPECT_FALSE(fileChecksumValid(at("player")));
  }
  // Cut short: the segments are not all there.
  writeBytes("player", std::vector<uint8_t>(stamped.begin(), stamped.begin() + stamped.size() / 2));
  EXPECT_FALSE(fileChecksumValid(at("player")));
}

// An installed program is often stripped (by the install, or by a package build that
// splits off the debug information); the stamp made at the build must survive that.
TEST_F(Checksum, SurvivesStrippingAndSplittingOffTheDebugInformation) {
  if (std::system("command -v strip >/dev/null 2>&1 && command -v objcopy >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no strip or objcopy";
  writeBytes("player", program);
  ASSERT_TRUE(stampFileChecksum(at("player")));
  const char* commands[] = {
      "strip '%s'",
      "strip --remove-section=.comment --remove-section=.note --strip-unneeded '%s'",
      "objcopy --only-keep-debug '%s' '%s.debug' && strip --strip-debug '%s' && "
      "objcopy --add-gnu-debuglink='%s.debug' '%s'",
  };
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    fs::copy_file(at("player"), at("copy"), fs::copy_options::overwrite_existing);
    std::string path = at("copy");
    std::string line = command;
    for (size_t pos; (pos = line.find("%s")) != std::string::npos;) line.replace(pos, 2, path);
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
    ASSERT_LT(fs::file_size(at("copy")), fs::file_size(at("player")));  // something did go
    EXPECT_TRUE(fileChecksumValid(at("copy")));
  }
}

TEST_F(Checksum, FilesThatAreNoStampableProgram) {
  writeBytes("text", {'Q', 'P', 'C', 'K', 1, 2, 3, 4});
  writeBytes("empty", {});
  // An ELF header and nothing after it.
  writeBytes("header", std::vector<uint8_t>(program.begin(), program.begin() + sizeof(Elf64_Ehdr)));
  for (const char* name : {"text", "empty", "header", "missing"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> before = readBytes(name);
    EXPECT_FALSE(fileChecksumValid(at(name)));
    EXPECT_FALSE(stampFileChecksum(at(name)));
    EXPECT_EQ(readBytes(name), before);
  }
  EXPECT_FALSE(fs::exists(at("missing")));
  // A program without a slot of ours (the system's own) is refused as well.
  if (fs::exists("/bin/sh")) {
    fs::copy_file("/bin/sh", at("sh"), fs::copy_options::copy_symlinks);
    EXPECT_FALSE(stampFileChecksum(at("sh")));
    EXPECT_FALSE(fileChecksumValid(at("sh")));
  }
}

// A stamp that cannot be written out in full must leave the file as it was.
TEST_F(Checksum, FailedStampKeepsTheFile) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  writeBytes("player", program);
  fs::create_symlink("/dev/full", at("player.stamp"));  // every write there fails
  EXPECT_FALSE(stampFileChecksum(at("player")));
  EXPECT_FALSE(fs::is_symlink(at("player")));
  EXPECT_EQ(readBytes("player"), program);
}

}  // namespace
}  // namespace qp::test
