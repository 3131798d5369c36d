// SPDX-License-Identifier: MIT
#include "quizfiles/record_reader.h"

#include "platform/io_error.h"
#include "quizfiles/counted_string.h"

namespace qp {

namespace {

// Turns the result codes of RecordFile operations into the I/O error stop, so the readers built on
// these functions handle no codes themselves. A file is opened first, then positioned and read
// from its current position.
void check(const RecordFile& file, int code, const std::string& what) {
  if (code != 0) ioErrorStop(code, what, file.name());
}

}  // namespace

void openQuizRecords(RecordFile& file, const std::string& name, int recordSize) {
  int code = file.open(name, recordSize);
  if (code != 0) ioErrorStop(code, "opening", name);
}

void seekQuizRecord(RecordFile& file, int64_t record) {
  check(file, file.seek(record), "positioning at record " + std::to_string(record) + " of");
}

void readQuizRecord(RecordFile& file, uint8_t* buffer) {
  // Taken before the read, which may move the position, so that the message names the record that
  // was asked for.
  int64_t record = file.position();
  check(file, file.read(buffer), "reading record " + std::to_string(record) + " of");
}

void readQuizRecords(RecordFile& file, uint8_t* buffer, int64_t count) {
  int64_t first = file.position(), whole = 0;
  // The call stands apart from check because whole must be filled in before the message is built:
  // starting at record 2 with 3 whole records read, the stop names record 5.
  int code = file.readRecords(buffer, count, whole);
  check(file, code, "reading record " + std::to_string(first + whole) + " of");
}

void stopAtPartialRecord(const RecordFile& file, int64_t from) {
  const int64_t partial = file.recordCount();
  // Counting from 0, the partial record's number equals the count of whole ones: 2500 bytes in
  // records of 998 are records 0 and 1 and a partial record 2, which a reader starting at 3 never
  // meets.
  if (file.sizeBytes() % file.recordSize() == 0 || partial < from) return;
  check(file, kErrDiskRead, "reading record " + std::to_string(partial) + " of");
}

std::string slotText(const uint8_t* record, int offset, int slotCapacity, int fieldCapacity) {
  return decodeCountedString(record + offset, slotCapacity, fieldCapacity);
}

}  // namespace qp
