// SPDX-License-Identifier: MIT
#include "ui/list_table.h"

#include <algorithm>

namespace qp {

void ListTable::set(int n, const std::string& text) {
  if (n < 1 || n > kListTableSize) return;
  // An empty or short text is stored whole, since substr stops at the text's end.
  entries[static_cast<size_t>(n)].text = text.substr(0, kListEntryWidth);
  entries[static_cast<size_t>(n)].highlight = 0;
}

ListTable listTableOf(const std::vector<std::string>& texts) {
  ListTable table;
  const int count = static_cast<int>(std::min<size_t>(texts.size(), kListTableSize));
  // Texts count from 0 and entries from 1, so the first text becomes entry 1; texts after the
  // hundredth are left out.
  for (int n = 1; n <= count; ++n) table.set(n, texts[static_cast<size_t>(n - 1)]);
  return table;
}

}  // namespace qp
