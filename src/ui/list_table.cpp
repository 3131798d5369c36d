#include "ui/list_table.h"

namespace qp {

std::array<ListEntry, kListTableSize + 1> listTable;

void setListEntry(int n, const std::string& text) {
  if (n < 1 || n > kListTableSize) return;
  listTable[static_cast<size_t>(n)].text = text.substr(0, kListEntryWidth);
  listTable[static_cast<size_t>(n)].highlight = 0;
}

}  // namespace qp
