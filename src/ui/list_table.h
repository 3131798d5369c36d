#pragma once
// The one program-wide list: the file picker and the review builders fill entries
// 1..count, and the list browser shows them.
#include <array>
#include <cstdint>
#include <string>

namespace qp {

inline constexpr int kListTableSize = 100;
inline constexpr int kListEntryWidth = 60;

struct ListEntry {
  std::string text;        // at most 60 characters
  uint8_t highlight = 0;   // used by the browser alone
};

// Entries are numbered 1..100; index 0 is unused.
extern std::array<ListEntry, kListTableSize + 1> listTable;

// Stores a text as entry n (1..100), cut to 60 characters; other n are ignored.
void setListEntry(int n, const std::string& text);

}  // namespace qp
