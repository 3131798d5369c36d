#include "quizfiles/record_reader.h"

#include "platform/io_error.h"
#include "quizfiles/counted_string.h"

namespace qp {

namespace {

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
  int64_t record = file.position();
  check(file, file.read(buffer), "reading record " + std::to_string(record) + " of");
}

std::string slotText(const uint8_t* record, int offset, int slotCapacity, int fieldCapacity) {
  return decodeCountedString(record + offset, slotCapacity, fieldCapacity);
}

}  // namespace qp
