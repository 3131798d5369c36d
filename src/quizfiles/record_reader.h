// SPDX-License-Identifier: MIT
#pragma once
// The checked record operations the three quiz readers share: each failure is the I/O
// error stop, naming what was being done and the file.
#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace qp {

// Opens the file for records of recordSize bytes, positioned at record 0.
void openQuizRecords(RecordFile& file, const std::string& name, int recordSize);
void seekQuizRecord(RecordFile& file, int64_t record);
// Reads the record at the current position into buffer (the file's record size).
void readQuizRecord(RecordFile& file, uint8_t* buffer);
// Reads count records from the current position into buffer in one go. A file that
// ends first stops as reading them one at a time would: at the first record not whole.
void readQuizRecords(RecordFile& file, uint8_t* buffer, int64_t count);
// A reader that would read on from record `from` to the end of the file meets a
// partial last record there: the file's size tells it, and the stop is the one that
// reading the partial record gives. Nothing when the file is whole records.
void stopAtPartialRecord(const RecordFile& file, int64_t from);

// The text of the slot at offset in a record: slotCapacity characters behind a length
// byte, kept to at most fieldCapacity characters.
std::string slotText(const uint8_t* record, int offset, int slotCapacity, int fieldCapacity);

}  // namespace qp
