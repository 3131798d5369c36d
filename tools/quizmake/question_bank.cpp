#include "question_bank.h"

#include "aiken_importer.h"
#include "bank_lines.h"
#include "gift_importer.h"

namespace qp::quizmake {

BankFormat bankFormat(std::string_view text) {
  bool braces = false, answerLine = false;
  BankLines lines(text);
  while (auto next = lines.next()) {
    std::string_view l = *next;
    size_t start = l.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    l.remove_prefix(start);
    if (l.substr(0, 2) == "//") continue;
    if (l.substr(0, 7) == "ANSWER:") answerLine = true;
    for (size_t i = 0; i < l.size(); ++i) {
      if (l[i] == '\\') ++i;
      else if (l[i] == '{') braces = true;
    }
  }
  if (braces) return BankFormat::Gift;
  return answerLine ? BankFormat::Aiken : BankFormat::Unknown;
}

QuizResult importQuestionBank(std::string_view text, const std::string& fileName) {
  QuizResult refused;
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    refused.refusals.push_back({fileName, 0, 0, "is in UTF-16; save the bank as UTF-8"});
    return refused;
  }
  switch (bankFormat(text)) {
    case BankFormat::Gift: return importGift(text, fileName);
    case BankFormat::Aiken: return importAiken(text, fileName);
    case BankFormat::Unknown: break;
  }
  refused.refusals.push_back({fileName, 0, 0,
                              "neither GIFT (answers in { }) nor Aiken (questions ending in "
                              "\"ANSWER: A\"): nothing to import"});
  return refused;
}

}  // namespace qp::quizmake
