// SPDX-License-Identifier: MIT
#include "file_measures.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qp::bench {

using e2e::Ms;
using e2e::PtyPlayer;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr Ms kTimeout{20000};
constexpr const char* kMenuTitle = " QUIZ  and TEST MENU ";
constexpr const char* kListHelp = "ESC or Mouse Right Button to exit.";
constexpr const char* kTitleMenuHelp = "Press <ENTER> to Play.";

double msSince(SteadyClock::time_point t) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - t).count();
}

// --- quiz files, record by record ---

// The slots a bench file fills: a text of a record at a byte offset, behind its length.
struct Text {
  int offset;
  std::string text;
};

std::string recordOf(int size, const std::vector<Text>& texts) {
  std::string r(static_cast<size_t>(size), '\0');
  for (const Text& t : texts) {
    r[static_cast<size_t>(t.offset)] = static_cast<char>(t.text.size());
    r.replace(static_cast<size_t>(t.offset) + 1, t.text.size(), t.text);
  }
  return r;
}

struct Kind {
  const char* extension;
  int recordSize;
  int headerRecords;
  int authorOffset;
  int captionOffset;  // 0: the kind lists every question (matching)
  int infoOffset;
};
constexpr Kind kMatching{"QIZ", 103, 12, 51, 0, 0};
constexpr Kind kMultipleChoice{"MLT", 1053, 2, 244, 549, 590};
constexpr Kind kTypedAnswer{"TST", 998, 2, 305, 494, 535};

// A quiz of the kind: a title, an author, the header records, then `questions` records
// (listable for review when `listed`).
std::string quizFile(const Kind& k, int questions, bool listed) {
  std::string file = recordOf(k.recordSize, {{0, "Bench Quiz"}, {k.authorOffset, "Bench"}});
  for (int r = 1; r < k.headerRecords; ++r) file += recordOf(k.recordSize, {});
  if (k.headerRecords == 2) file.back() = 1;  // the review flag: Review may be offered
  for (int q = 1; q <= questions; ++q) {
    std::vector<Text> texts{{0, "Question " + std::to_string(q)}};
    if (k.captionOffset == 0) texts.push_back({51, "Answer " + std::to_string(q)});
    else if (listed) texts.insert(texts.end(), {{k.captionOffset, "Caption"}, {k.infoOffset, "Info"}});
    file += recordOf(k.recordSize, texts);
  }
  return file;
}

// --- the large folder ---

constexpr int kFolderEntries = 100000, kFolderMatches = 20000;

// A folder of 100,000 empty files, 20,000 of them quiz files, made once for every run.
fs::path makeLargeFolder() {
  fs::path dir = fs::temp_directory_path() / ("qp-bench-folder-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (int i = 0; i < kFolderEntries; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, i % 5 == 0 ? "Q%06d.QIZ" : "N%06d.TXT", i);
    int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::close(fd);
  }
  return dir;
}

// Reading the folder's names once, as a program that lists it must at the least.
double readNamesMs(const fs::path& dir) {
  auto t0 = SteadyClock::now();
  DIR* d = opendir(dir.c_str());
  long n = 0;
  while (d && readdir(d)) ++n;
  if (d) closedir(d);
  return n >= kFolderEntries ? msSince(t0) : -1;
}

bool atMenu(PtyPlayer& p) {
  return p.waitUntil([&] { return p.screenContains(kMenuTitle) && p.textAt(25, 1, 1) != " "; }, kTimeout);
}

bool listShown(PtyPlayer& p) { return p.screenContains(kListHelp) && p.screenContains("Q0"); }

// Calls of the stat family in strace's summary.
long statCalls(const std::string& summaryPath) {
  std::ifstream in(summaryPath);
  std::string line;
  long calls = 0;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::vector<std::string> words;
    for (std::string w; s >> w;) words.push_back(w);
    if (words.size() < 5) continue;
    const std::string& name = words.back();
    if (name == "newfstatat" || name == "fstatat64" || name == "statx" || name == "stat" || name == "lstat" ||
        name == "fstat")
      calls += std::atol(words[3].c_str());
  }
  return calls;
}

// The stat calls of one run under strace: to the menu and out, or by way of the list.
long statCallsOfRun(const BenchConfig& config, const fs::path& dir, bool viaList) {
  PtyPlayer p;
  std::string summary = (p.dir() / "strace.txt").string();
  e2e::PlayerOptions o;
  o.program = "/usr/bin/strace";
  o.args = {"-f", "-c", "-o", summary, config.player};
  o.workDir = dir;
  if (!p.start(o) || !atMenu(p)) return -1;
  if (viaList) {
    p.send("1");
    if (!p.waitUntil([&] { return listShown(p); }, kTimeout)) return -1;
    p.send("\033");
    if (!atMenu(p)) return -1;
  }
  p.send("4");
  if (!p.waitForExit(kTimeout) || p.status().code != 0) return -1;
  return statCalls(summary);
}

std::vector<Figure> largeFolder(const BenchConfig& config) {
  Figure frame{"file list of 100,000 entries, key to list", "ms", {}, 30.0};
  Figure names{"readdir of those 100,000 names (reference)", "ms", {}, std::nullopt};
  Figure stats{"stat calls for that file list (strace)", "calls", {}, std::nullopt};
  const fs::path dir = makeLargeFolder();
  for (int i = 0; i < config.quickRuns; ++i) {
    double ms = readNamesMs(dir);
    if (ms >= 0) names.samples.push_back(ms);
    PtyPlayer p;
    e2e::PlayerOptions o;
    o.program = config.player;
    o.workDir = dir;
    if (!p.start(o) || !atMenu(p)) continue;
    p.pump(Ms(50));
    auto t0 = SteadyClock::now();
    p.send("1");
    if (p.waitUntil([&] { return listShown(p); }, kTimeout)) frame.samples.push_back(msSince(t0));
    p.send("\033");
    if (atMenu(p)) p.send("4");
    p.waitForExit(Ms(3000));
  }
  for (int i = 0; i < 3 && access("/usr/bin/strace", X_OK) == 0; ++i) {
    long base = statCallsOfRun(config, dir, false), withList = statCallsOfRun(config, dir, true);
    if (base >= 0 && withList >= 0) stats.samples.push_back(static_cast<double>(withList - base));
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return {frame, names, stats};
}

// The file's pages out of the page cache: it is written back first, so that none stays.
bool evictFromCache(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool done = fdatasync(fd) == 0 && posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
  ::close(fd);
  return done;
}

// Reads the file's first `bytes` in blocks of 1 MiB: what a program that must look at
// them costs at the least.
double readFirstBytesMs(const fs::path& path, long long bytes) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  std::vector<char> block(1 << 20);
  auto t0 = SteadyClock::now();
  long long done = 0;
  while (done < bytes) {
    ssize_t n = ::read(fd, block.data(), std::min<long long>(bytes - done, static_cast<long long>(block.size())));
    if (n <= 0) break;
    done += n;
  }
  double ms = msSince(t0);
  ::close(fd);
  return done == bytes ? ms : -1;
}

// A dense file of 1 GiB (every record written, none listed for Review, Review allowed)
// and the title screen of it, its pages in the cache (warm) and evicted before each
// start (cold); beside them, reading the records up to the last listable one (32,767)
// ourselves, cold, the least the title screen can cost.
std::vector<Figure> denseGiBTitleScreens(const BenchConfig& config, const Kind& kind) {
  const std::string what = std::string("title screen, .") + kind.extension + " of 1 GiB dense, none listed";
  Figure warm{what + ", warm", "ms", {}, 20.0}, cold{what + ", cold", "ms", {}, 20.0};
  Figure floor{std::string("reading records 0..32767 of that .") + kind.extension + ", cold (reference)",
               "ms",
               {},
               std::nullopt};
  const long long records = (1LL << 30) / kind.recordSize;
  const fs::path path = fs::temp_directory_path() /
                        ("qp-bench-dense-" + std::to_string(getpid()) + "." + kind.extension);
  {
    std::ofstream out(path, std::ios::binary);
    out << quizFile(kind, 0, false);
    const std::string unlisted = recordOf(kind.recordSize, {{0, "Question of a dense file"}});
    for (long long r = 2; r < records && out; ++r) out << unlisted;
    if (!out) return {};
  }
  const std::string shown = "contains " + std::to_string(records - 2) + " question(s).";
  for (int i = 0; i < config.quickRuns; ++i) {
    for (Figure* f : {&cold, &warm}) {
      if (f == &cold && !evictFromCache(path)) continue;
      PtyPlayer p;
      e2e::PlayerOptions o;
      o.program = config.player;
      o.args = {path.string()};
      if (!p.start(o)) continue;
      if (p.waitUntil([&] { return p.screenContains(shown) && p.screenContains(kTitleMenuHelp); }, kTimeout))
        f->samples.push_back(msSince(p.startedAt()));
      p.send("q");
      p.waitForExit(Ms(3000));
    }
    if (evictFromCache(path)) {
      double ms = readFirstBytesMs(path, 32768LL * kind.recordSize);
      if (ms >= 0) floor.samples.push_back(ms);
    }
  }
  std::error_code ec;
  fs::remove(path, ec);
  return {warm, cold, floor};
}

std::vector<Figure> largeQuizFiles(const BenchConfig& config) {
  struct Case {
    std::string name;
    const Kind* kind;
    int questions;
    bool listed;
    long long sparseBytes;  // 0: the file as written
    std::optional<double> goal;
    int shownCount;  // the count the title screen shows
  };
  constexpr long long kGiB = 1LL << 30;
  const long long mltRecords = kGiB / kMultipleChoice.recordSize, qizRecords = kGiB / kMatching.recordSize;
  const Case cases[] = {
      {"title screen, .QIZ of 8 questions", &kMatching, 8, true, 0, std::nullopt, 8},
      {"title screen, .QIZ of 10,000", &kMatching, 10000, true, 0, 20.0, 100},
      {"title screen, .QIZ of 1 GiB, sparse", &kMatching, 2, true, qizRecords * 103, 20.0, 100},
      {"title screen, .MLT of 8 questions", &kMultipleChoice, 8, true, 0, std::nullopt, 8},
      {"title screen, .MLT of 10,000, none listed", &kMultipleChoice, 10000, false, 0, 20.0, 10000},
      {"title screen, .MLT of 1 GiB sparse, none listed", &kMultipleChoice, 2, false, mltRecords * 1053, 1000.0,
       static_cast<int>(mltRecords - 2)},
      {"title screen, .TST of 8 questions", &kTypedAnswer, 8, true, 0, std::nullopt, 8},
      {"title screen, .TST of 10,000, none listed", &kTypedAnswer, 10000, false, 0, 20.0, 10000},
  };
  std::vector<Figure> figures;
  for (const Case& c : cases) {
    Figure f{c.name, "ms", {}, c.goal};  // spawn to the finished frame
    const std::string bytes = quizFile(*c.kind, c.questions, c.listed);
    const std::string file = std::string("BENCH.") + c.kind->extension;
    const std::string shown = "contains " + std::to_string(c.shownCount) + " question(s).";
    for (int i = 0; i < config.quickRuns; ++i) {
      PtyPlayer p;
      p.writeFile(file, bytes);
      if (c.sparseBytes > 0 && truncate((p.workDir() / file).c_str(), c.sparseBytes) != 0) continue;
      e2e::PlayerOptions o;
      o.program = config.player;
      o.args = {file};
      if (!p.start(o)) continue;
      if (p.waitUntil([&] { return p.screenContains(shown) && p.screenContains(kTitleMenuHelp); }, kTimeout))
        f.samples.push_back(msSince(p.startedAt()));
      p.send("q");
      p.waitForExit(Ms(3000));
    }
    figures.push_back(f);
  }
  for (const Kind* kind : {&kTypedAnswer, &kMultipleChoice}) {
    std::vector<Figure> dense = denseGiBTitleScreens(config, *kind);
    figures.insert(figures.end(), dense.begin(), dense.end());
  }
  return figures;
}

}  // namespace

std::vector<MeasureGroup> fileMeasureGroups() {
  return {{"large-folder", largeFolder}, {"large-quiz-files", largeQuizFiles}};
}

}  // namespace qp::bench
