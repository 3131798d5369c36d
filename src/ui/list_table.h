// SPDX-License-Identifier: MIT
#pragma once
// The list the browser shows: 100 entries, numbered 1..100, filled by its caller (the file
// picker, the review of a quiz) and handed to browseList.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qp {

inline constexpr int kListTableSize = 100;
inline constexpr int kListEntryWidth = 60;

struct ListEntry {
  std::string text;       // at most 60 characters
  uint8_t highlight = 0;  // used by the browser alone
};

struct ListTable {
  // Entries are numbered 1..100; index 0 is unused.
  std::array<ListEntry, kListTableSize + 1> entries{};

  // Stores a text as entry n (1..100), cut to 60 characters; other n are ignored.
  void set(int n, const std::string& text);
};

// Entries 1..k from the first k texts (k at most 100), each cut to 60 characters.
ListTable listTableOf(const std::vector<std::string>& texts);

}  // namespace qp
