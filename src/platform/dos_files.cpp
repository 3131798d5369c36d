// SPDX-License-Identifier: MIT
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/io_error.h"
#include "platform/read_all.h"

namespace qp {

namespace {

// Finds and reads files by DOS conventions on a file system that may tell upper from lower case.
// Paths are split into directory and last name; resolveName and searchDirectory then compare that
// last name with the directory's entries. RecordFile and readWholeFile both open through
// openForReading, which resolves the name, admits regular files alone and turns errno into a DOS
// error number. RecordFile keeps its own byte position and reads with pread, so the descriptor's
// offset carries no state.
void splitPath(const std::string& path, std::string& dir, std::string& base) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    base = path;
  } else {
    // For "/name" the slash is at 0 and substr would give an empty directory, so the root is named
    // outright. "a/b/c.txt" gives "a/b" and "c.txt".
    dir = slash == 0 ? "/" : path.substr(0, slash);
    base = path.substr(slash + 1);
  }
}

std::string joinPath(const std::string& dir, const std::string& base, bool hadDir) {
  // A bare name stays bare, although splitPath reported its directory as ".".
  if (!hadDir) return base;
  return dir == "/" ? "/" + base : dir + "/" + base;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool globMatch(const char* m, const char* n) {
  // Iterative wildcard match with backtracking on the last "*".
  const char* star = nullptr;
  // Where in the name the last "*" stops matching. For "*ab" against "aab", the first try fails at
  // the second "a"; the star then takes one character and "ab" matches the rest.
  const char* resume = nullptr;
  while (*n) {
    if (*m == '?' ||
        (*m && *m != '*' &&
         std::tolower(static_cast<unsigned char>(*m)) == std::tolower(static_cast<unsigned char>(*n)))) {
      ++m;
      ++n;
    } else if (*m == '*') {
      star = m++;
      resume = n;
    } else if (star) {
      // Let the star take one more character and try the rest of the mask again from there.
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*m == '*') ++m;
  // The name is used up, so the mask must be too, apart from trailing stars: "a*" matches "a",
  // "a?" does not.
  return *m == 0;
}

int errnoToDos(int err, const std::string& path) {
  switch (err) {
    case ENOENT: {
      std::string dir, base;
      splitPath(path, dir, base);
      struct stat st;
      // ENOENT does not say which part is missing, so the directory is looked up to tell a missing
      // path from a missing file.
      if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
      return kErrFileNotFound;
    }
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return kErrAccessDenied;
    default: return kErrAccessDenied;
  }
}

}  // namespace

bool maskMatches(const std::string& mask, const std::string& name) {
  // Matched as a plain wildcard, this mask would demand a dot and miss names such as "README".
  if (mask == "*.*") return true;
  if (globMatch(mask.c_str(), name.c_str())) return true;
  // "NAME." names NAME with an empty extension, as on DOS.
  if (mask.size() > 1 && mask.back() == '.' && mask != "..") {
    std::string bare = mask.substr(0, mask.size() - 1);
    // The dot test matters when the mask has a star: "READ*." gives "READ*", which would otherwise
    // also match "README.TXT".
    return name.find('.') == std::string::npos && globMatch(bare.c_str(), name.c_str());
  }
  return false;
}

std::string resolveName(const std::string& name) {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as existing and keeps its name as
  // typed.
  if (name.empty() || lstat(name.c_str(), &st) == 0) return name;
  std::string dir, base;
  splitPath(name, dir, base);
  bool hadDir = name.find('/') != std::string::npos;
  if (base.empty()) return name;
  // The directory part is opened as typed; case is ignored in the last component alone.
  DIR* d = opendir(dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = readdir(d)) {
    // When several names differ only in case, the first one the directory returns wins.
    if (sameIgnoringCase(e->d_name, base)) {
      found = joinPath(dir, e->d_name, hadDir);
      break;
    }
  }
  closedir(d);
  return found;
}

void searchDirectory(const std::string& mask, const std::function<bool(const DirEntry&)>& visit) {
  std::string dir, pattern;
  splitPath(mask, dir, pattern);
  if (pattern.empty()) return;
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  // This descriptor belongs to d and is closed by closedir; it must not be closed separately.
  const int dirFd = dirfd(d);
  while (dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (!std::strcmp(n, ".") || !std::strcmp(n, "..")) continue;
    if (!maskMatches(pattern, n)) continue;
    DirEntry entry;
    entry.name = n;
    entry.isHidden = n[0] == '.';
    // The directory read gives the type on most file systems; only a link (whose target
    // decides) or an unknown type costs a stat.
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st;
      if (fstatat(dirFd, n, &st, 0) == 0)
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      else type = DT_LNK;  // a dangling link: nothing to open, nothing to enter
    }
    entry.isDirectory = type == DT_DIR;
    // A dangling link, or a type that could not be determined, lands here along with the devices.
    entry.isSystem = type != DT_DIR && type != DT_REG;
    if (!visit(entry)) break;
  }
  closedir(d);
}

std::vector<DirEntry> searchDirectory(const std::string& mask) {
  std::vector<DirEntry> out;
  searchDirectory(mask, [&](const DirEntry& e) {
    out.push_back(e);
    return true;
  });
  return out;
}

namespace {

// Opens a file for reading as DOS would find it. Only a regular file is a file to read:
// a directory, a pipe, a socket or a device is refused before it can block the open
// (a pipe without a writer) or feed bytes without end (/dev/zero).
int openForReading(const std::string& name, int& fd) {
  std::string path = resolveName(name);
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kErrAccessDenied;
  // Non-blocking for the open alone, in case the name was replaced in between.
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errnoToDos(errno, path);
  // Judges the file actually opened, since the earlier stat looked only at the name.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    fd = -1;
    return kErrAccessDenied;
  }
  // Later reads use the descriptor in ordinary blocking mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

}  // namespace

RecordFile::~RecordFile() { close(); }

int RecordFile::open(const std::string& name, int recordSize) {
  close();
  name_ = name;
  // At least 1, because positions and counts are divided by it.
  recordSize_ = recordSize > 0 ? recordSize : 1;
  pos_ = 0;
  bytesRead_ = 0;
  int fd = -1;
  // On failure fd_ stays -1, while name_ already holds the name that was tried.
  if (int err = openForReading(name, fd)) return err;
  fd_ = fd;
  return 0;
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t RecordFile::sizeBytes() const {
  if (fd_ < 0) return -1;
  struct stat st;
  if (fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

int64_t RecordFile::recordCount() const {
  int64_t size = sizeBytes();
  // Division drops a partial record at the end: 1000 bytes in records of 128 count as 7.
  return size < 0 ? 0 : size / recordSize_;
}

int RecordFile::seek(int64_t record) {
  if (fd_ < 0) return kErrAccessDenied;
  if (record < 0) return kErrDiskRead;
  // The end of the file is not checked here: seeking beyond it succeeds and the next read reports
  // the error.
  pos_ = record * recordSize_;
  return 0;
}

int64_t RecordFile::position() const { return pos_ / recordSize_; }

// A closed file has size -1, so it counts as at its end and a loop on this test stops.
bool RecordFile::atEnd() const { return pos_ >= sizeBytes(); }

int RecordFile::read(uint8_t* record) {
  int64_t whole = 0;
  return readRecords(record, 1, whole);
}

int RecordFile::readRecords(uint8_t* records, int64_t count, int64_t& wholeRead) {
  wholeRead = 0;
  if (fd_ < 0) return kErrAccessDenied;
  const int64_t want = count * recordSize_;
  int64_t total = 0;
  // pread may return fewer bytes than asked for, so it is repeated until the request is filled or
  // the file ends.
  while (total < want) {
    ssize_t n = ::pread(fd_, records + total, static_cast<size_t>(want - total), pos_ + total);
    if (n < 0) {
      if (errno == EINTR) continue;
      wholeRead = total / recordSize_;
      pos_ += total;
      return kErrDiskRead;
    }
    if (n == 0) break;
    total += n;
  }
  pos_ += total;
  bytesRead_ += total;
  // With records of 100 bytes, 3 requested and 250 bytes left, wholeRead is 2, the position moves
  // by 250 and the result is kErrDiskRead.
  wholeRead = total / recordSize_;
  return total == want ? 0 : kErrDiskRead;
}

int64_t RecordFile::nextDataRecord(int64_t record) const {
  if (fd_ < 0 || record < 0) return record;
  // This moves the descriptor's offset, which does no harm because reads pass their own position
  // to pread.
  off_t data = lseek(fd_, static_cast<off_t>(record * recordSize_), SEEK_DATA);
  // ENXIO means no data follows the offset; other errors leave the question open, so the caller
  // gets its own record back.
  if (data < 0) return errno == ENXIO ? std::max(record, recordCount()) : record;
  // Rounds down to the record holding the first data byte: data at 4096 with records of 100 gives
  // record 40, which starts at 4000.
  return std::max(record, static_cast<int64_t>(data) / recordSize_);
}

int readWholeFile(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes) {
  // Cleared before the open, so a file that cannot be opened leaves no old contents behind.
  out.clear();
  int fd = -1;
  if (int err = openForReading(name, fd)) return err;
  int err = readAll(fd, out, maxBytes);
  ::close(fd);
  return err ? kErrDiskRead : 0;
}

}  // namespace qp
