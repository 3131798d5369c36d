// SPDX-License-Identifier: MIT
#pragma once
// File services in the manner of DOS: record files with DOS error numbers, directory
// search by mask and attributes, and names matched without regard to case.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qp {

// Resolves a name the way DOS would find it: as typed when it exists, otherwise the
// entry of its directory whose name matches under any case. Returns the path to use.
std::string resolveName(const std::string& name);

// True when the mask (wildcards * and ? allowed) matches the name, ignoring case.
// "*.*" matches every name, as on DOS.
bool maskMatches(const std::string& mask, const std::string& name);

struct DirEntry {
  std::string name;  // as the directory holds it
  bool isDirectory = false;
  bool isHidden = false;  // on Linux: the name begins with "."
  bool isSystem = false;  // devices, sockets, pipes
};

// Every entry of the mask's directory whose name matches the mask, in the order the
// directory gives them ("." and ".." excluded). The mask may carry a directory part.
std::vector<DirEntry> searchDirectory(const std::string& mask);
// The same search, handing each entry to visit as it is found; the search ends when
// visit returns false, so a caller that needs a few entries of a large folder reads no
// further than those.
void searchDirectory(const std::string& mask, const std::function<bool(const DirEntry&)>& visit);

// A file of fixed-size records opened for reading. Failures return a DOS error number
// (0 for success); the readers turn them into the I/O error stop. Only regular files
// open: a directory, a pipe or a device is refused with 5 (access denied).
class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  int open(const std::string& name, int recordSize);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }
  int recordSize() const { return recordSize_; }

  int64_t sizeBytes() const;    // -1 when not open
  int64_t recordCount() const;  // whole records
  int seek(int64_t record);     // position at a record
  int64_t position() const;     // current record
  bool atEnd() const;           // the byte position has reached the end of the file
  int read(uint8_t* record);    // one record; 100 when fewer bytes came
  // count records into records in as few reads of the system as it allows; 100 when
  // the file ended first. wholeRead tells how many came whole; the position has moved
  // by the bytes read, as with read.
  int readRecords(uint8_t* records, int64_t count, int64_t& wholeRead);
  // The first record at or after `record` that may hold anything but zeros: the records
  // before it lie in a hole of a sparse file. `record` itself when the system cannot
  // tell; the record count when only holes follow.
  int64_t nextDataRecord(int64_t record) const;
  // Every byte read since the file was opened: what a screen cost, for those who check
  // that it reads no more than it needs.
  int64_t bytesRead() const { return bytesRead_; }

 private:
  int fd_ = -1;
  int recordSize_ = 1;
  int64_t pos_ = 0;  // bytes
  int64_t bytesRead_ = 0;
  std::string name_;
};

// Reads a whole small file (a tune's first line, a voice); error number as above.
int readWholeFile(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes);

}  // namespace qp
