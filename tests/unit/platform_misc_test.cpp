// The program's self-check, the chained millisecond pause, the speaker's square wave,
// and the start-up and dispatch as far as they show on the test machine.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/alsa_speaker.h"
#include "platform/checksum.h"
#include "platform/console.h"
#include "platform/io_error.h"
#include "platform/pc_input.h"
#include "platform/waiting_points.h"
#include "platform/video.h"
#include "shell/startup.h"
#include "support/temp_dir.h"
#include "support/test_machine.h"
#include "ui/keys.h"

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

// ---- the checksum ----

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
  EXPECT_EQ(changed.first, stamped.end()) << "byte " << changed.first - stamped.begin() << " changed by the stamp";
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

// ---- the millisecond pause ----

TEST(PauseMs, RunOfPausesKeepsItsTotal) {
  TestMachine m;
  uint64_t start = m.clock.now;
  for (int i = 0; i < 30; ++i) {
    pauseMs(2);
    m.clock.now += 1;  // the work between two notes
    pauseMs(20);
    m.clock.now += 2;
  }
  // The small gaps are taken out of the next pause: the last one ended on time.
  EXPECT_EQ(m.clock.now - start, 30u * 22 + 2);
}

TEST(PauseMs, AfterAWaitForInputAPauseStartsAfresh) {
  TestMachine m;
  pauseMs(100);
  m.key('x', m.clock.now + 50);
  pumpInput(-1);  // waited for a key meanwhile
  uint64_t before = m.clock.now;
  pauseMs(100);
  EXPECT_EQ(m.clock.now - before, 100u);
}

TEST(PauseMs, ShowsTheScreenAndNegativeIsNoPause) {
  TestMachine m;
  int presents = m.terminal.presents;
  pauseMs(-5);
  EXPECT_EQ(m.clock.now, 1000u);
  EXPECT_EQ(m.terminal.presents, presents + 1);
}

// ---- the square wave ----

TEST(SquareWave, ExactSampleCountsOverRuns) {
  SquareWaveRenderer r(48000);
  std::vector<short> out;
  for (int i = 0; i < 30; ++i) {
    r.setTone(880);
    r.render(2, out);
    r.setTone(0);
    r.render(20, out);
  }
  EXPECT_EQ(out.size(), 31680u);
  // Each 2 ms of tone is 96 sounding samples, each 20 ms of silence 960 zeros.
  for (int i = 0; i < 30; ++i) {
    size_t base = static_cast<size_t>(i) * 1056;
    for (size_t k = 0; k < 96; ++k) ASSERT_NE(out[base + k], 0) << i << "/" << k;
    for (size_t k = 96; k < 1056; ++k) ASSERT_EQ(out[base + k], 0) << i << "/" << k;
  }
}

TEST(SquareWave, FractionsOfASampleAreCarried) {
  const struct {
    unsigned rate;
    int ms, times;
    size_t samples;
  } cases[] = {
      {44100, 1, 1000, 44100}, {44100, 3, 7, 926}, {44100, 7, 3, 926}, {22050, 1, 3, 66},
      {11025, 13, 17, 2436},   {48000, 0, 5, 0},
  };
  for (const auto& c : cases) {
    SquareWaveRenderer r(c.rate);
    r.setTone(440);
    std::vector<short> out;
    for (int i = 0; i < c.times; ++i) r.render(c.ms, out);
    EXPECT_EQ(out.size(), c.samples) << c.rate << " Hz, " << c.times << " x " << c.ms << " ms";
  }
}

TEST(SquareWave, FrequencyAndSilence) {
  SquareWaveRenderer r(48000);
  std::vector<short> out;
  r.setTone(1000);
  r.render(1000, out);
  ASSERT_EQ(out.size(), 48000u);
  int changes = 0;
  for (size_t i = 1; i < out.size(); ++i) changes += (out[i] > 0) != (out[i - 1] > 0);
  EXPECT_NEAR(changes, 2000, 1);  // two edges a period
  for (short s : out) ASSERT_TRUE(s == 6000 || s == -6000);
  std::vector<short> quiet;
  r.setTone(0);
  r.render(50, quiet);
  EXPECT_EQ(quiet, std::vector<short>(2400, 0));
}

// ---- the generator ----

TEST(SplitMixRandom, RangeAndRepeatableFromItsSeed) {
  SplitMixRandom a, b;
  a.seed(4242);
  b.seed(4242);
  std::vector<int> counts(8, 0);
  for (int i = 0; i < 8000; ++i) {
    int r = a.next(7);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 7);
    ASSERT_EQ(r, b.next(7));
    counts[static_cast<size_t>(r)]++;
  }
  for (int v = 1; v <= 7; ++v) EXPECT_NEAR(counts[static_cast<size_t>(v)], 8000 / 7, 150) << v;
  EXPECT_EQ(a.next(1), 1);
  EXPECT_EQ(a.next(0), 1);
  b.seed(4243);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.next(100) == b.next(100);
  EXPECT_LT(same, 10);
}

// ---- start-up and dispatch ----

std::string shownRow(const VideoMemory& v, int row, int from, int to) {
  std::string s;
  for (int c = from; c <= to; ++c) s.push_back(static_cast<char>(v.at(c, row).ch));
  return s;
}

// The screen the player leaves: blank, light grey on black, the normal cursor.
::testing::AssertionResult finalScreen() {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (!(video().at(c, r) == Cell{' ', 0x07}))
        return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") is not cleared\n" << dumpScreen();
  if (video().cursorShape != CursorShape::Normal) return ::testing::AssertionFailure() << "the cursor is not normal";
  return ::testing::AssertionSuccess();
}

using Startup = ScratchDir;

TEST_F(Startup, MessagesAndTheirWait) {
  const struct {
    const char* name;
    std::string argument;
    std::string message;
  } cases[] = {
      {"no dot", "QUIZ", kNoExtensionMessage},
      {"a dot only in the directory part", at("sub.d/quiz"), kNoExtensionMessage},
      {"no such file", at("QUIZ.QIZ"), kNotFoundMessage},
      {"no such directory", "../qp-no-such-dir/quiz.qiz", kNotFoundMessage},
  };
  for (const auto& c : cases) {
    TestMachine m;
    video().put(40, 12, 'X', 0x4E);  // whatever was on the screen before
    EXPECT_EQ(startPlayer(c.argument), 0) << c.name;
    const VideoMemory& shown = m.terminal.shown;
    std::string message = c.message;
    EXPECT_EQ(shownRow(shown, 1, 1, static_cast<int>(message.size())), message) << c.name;
    EXPECT_EQ(shown.at(1, 1).attr, 0x07) << c.name;
    EXPECT_EQ(shown.at(40, 12), (Cell{' ', 0x07})) << c.name << ": the screen was cleared first";
    EXPECT_EQ(shown.cursorRow, 2) << c.name;  // the line was ended
    EXPECT_EQ(shown.cursorShape, CursorShape::Off) << c.name;
    EXPECT_EQ(m.clock.now, 1000u + 5900) << c.name;
    EXPECT_TRUE(finalScreen()) << c.name;
  }
}

TEST_F(Startup, AKeyCutsTheWaitShort) {
  TestMachine m;
  m.key('x', 2050);
  EXPECT_EQ(startPlayer("QUIZ"), 0);
  EXPECT_EQ(m.clock.now, 2050u);  // the moment it came
  EXPECT_TRUE(finalScreen());
}

TEST_F(Startup, AMouseButtonCutsTheWaitShort) {
  TestMachine m;
  m.click(1, 3333);
  EXPECT_EQ(startPlayer(at("NONE.TST")), 0);
  EXPECT_EQ(m.clock.now, 3333u);
}

TEST_F(Startup, SilentEnds) {
  std::ofstream(at("a.b.tst")) << "x";
  std::ofstream(at("a.b.qiz")) << "x";  // extension B.Q: no driver opens it
  std::ofstream(at("QUIZ")) << "x";
  std::ofstream(at("notes.txt")) << "x";
  const std::string cases[] = {at("a.b.tst"), at("a.b.qiz"), at("quiz."), at("notes.txt")};
  for (const std::string& argument : cases) {
    TestMachine m;
    EXPECT_EQ(startPlayer(argument), 0) << argument;
    EXPECT_EQ(m.clock.now, 1000u) << argument << ": no wait";
    EXPECT_TRUE(finalScreen()) << argument;
  }
}

// The matching-quiz driver opens what it is given, exactly as typed; an empty file
// stops it at its first read, which shows that the dispatch chose it and with what.
TEST_F(Startup, MatchingQuizzesGoToTheirDriverAsTyped) {
  std::ofstream(at("GEO.QIZ"));
  std::ofstream(at("quiz.Qiz"));
  std::ofstream(at("quiz.qizzz"));
  fs::create_directory(at("sub"));
  const std::string cases[] = {
      at("GEO.QIZ"), at("geo.qiz"), at("quiz.Qiz"), at("quiz.qizzz"),
      // A directory part with dots in it is not the extension.
      at("./GEO.QIZ"), at("sub/../GEO.QIZ"),
  };
  for (const std::string& argument : cases) {
    TestMachine m;
    try {
      startPlayer(argument);
      ADD_FAILURE() << argument << ": the matching-quiz driver did not read it";
    } catch (const IoErrorStop& e) {
      EXPECT_EQ(e.code(), kErrDiskRead) << argument;
      EXPECT_EQ(e.file(), argument);
    }
  }
}

TEST_F(Startup, DirectoryWithAQuizNameGoesToTheDriver) {
  fs::create_directory(at("QUIZ.QIZ"));
  TestMachine m;
  try {
    startPlayer(at("QUIZ.QIZ"));
    ADD_FAILURE() << "the matching-quiz driver did not open it";
  } catch (const IoErrorStop& e) {
    EXPECT_EQ(e.code(), kErrAccessDenied);
  }
}

TEST_F(Startup, NoArgumentRunsTheMainMenuToQuit) {
  TestMachine m;
  m.key('4', 2000);  // Quit (later than the menu's flush of the keyboard)
  EXPECT_EQ(startPlayer(""), 0);
  EXPECT_TRUE(finalScreen());
}

TEST_F(Startup, DamagedProgramWarnsAndStops) {
  TestMachine m;
  EXPECT_NE(startPlayer(at("QUIZ.QIZ"), false), 0);
  EXPECT_EQ(shownRow(m.terminal.shown, 1, 1, 20), std::string(kDamagedMessage).substr(0, 20));
}

TEST(TakeArgument, FirstWordAtMost255Characters) {
  std::string longName(300, 'a');
  char prog[] = "quizplayer";
  char a1[] = "GEO.QIZ";
  char a2[] = "more";
  char* argv1[] = {prog, a1, a2, nullptr};
  EXPECT_EQ(takeArgument(3, argv1), "GEO.QIZ");
  char* argv0[] = {prog, nullptr};
  EXPECT_EQ(takeArgument(1, argv0), "");
  char* argvLong[] = {prog, longName.data(), nullptr};
  EXPECT_EQ(takeArgument(2, argvLong), std::string(255, 'a'));
}

}  // namespace
}  // namespace qp::test
