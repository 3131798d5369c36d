#include "gift_importer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bank_lines.h"
#include "imported_question.h"

namespace qp::quizmake {

namespace {

// A question's text as written, with the line of each of its characters.
struct Block {
  std::string text;
  std::vector<int> lines;  // lines[i] is the line of text[i]
  int lineAt(size_t i) const { return lines.empty() ? 0 : lines[std::min(i, lines.size() - 1)]; }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The next place from `from` where `what` stands unescaped, or npos.
size_t findUnescaped(const std::string& s, std::string_view what, size_t from, size_t end) {
  for (size_t i = from; i < end; ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s.compare(i, what.size(), what) == 0 && i + what.size() <= end) return i;
  }
  return std::string::npos;
}

// Splits the bank into questions: blank lines part them, comment lines (//) and category
// lines ($CATEGORY:) belong to none. A blank line inside { } does not end a question.
std::vector<Block> splitQuestions(std::string_view text) {
  if (startsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Block> blocks;
  Block current;
  int braces = 0;
  BankLines lines(text);
  while (auto next = lines.next()) {
    std::string_view l = *next;
    int line = lines.number();
    std::string_view t = trimmed(l);
    if (braces == 0 && (startsWith(t, "//") || startsWith(t, "$CATEGORY:"))) continue;
    if (t.empty() && braces == 0) {
      if (!current.text.empty()) blocks.push_back(std::move(current));
      current = Block();
      continue;
    }
    if (!current.text.empty()) {
      current.text.push_back('\n');
      current.lines.push_back(line - 1);
    }
    for (size_t i = 0; i < l.size(); ++i) {
      if (l[i] == '\\' && i + 1 < l.size()) {
        current.text.append(l.substr(i, 2));
        current.lines.insert(current.lines.end(), 2, line);
        ++i;
        continue;
      }
      if (l[i] == '{') ++braces;
      if (l[i] == '}' && braces > 0) --braces;
      current.text.push_back(l[i]);
      current.lines.push_back(line);
    }
  }
  if (!current.text.empty()) blocks.push_back(std::move(current));
  return blocks;
}

// Decodes the characters from..end of a question as plain text: GIFT's escapes resolved,
// "\n" as a new line, HTML tags dropped from an [html] text, runs of white space as one
// blank.
std::string plainText(const std::string& s, size_t from, size_t end, bool html) {
  std::string out;
  auto blank = [&] {
    if (!out.empty() && out.back() != ' ' && out.back() != '\n') out.push_back(' ');
  };
  auto newLine = [&] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out.push_back('\n');
  };
  // The first '>' at or after the current '<', kept from one '<' to the next: searching
  // anew for each would go to the end of the text every time when there is none.
  size_t nextClose = 0;
  for (size_t i = from; i < end; ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < end) {
      char next = s[++i];
      if (next == 'n') newLine();
      else if (std::string_view("=~#{}:\\").find(next) != std::string_view::npos) out.push_back(next);
      else {
        out.push_back('\\');
        out.push_back(next);
      }
      continue;
    }
    if (isSpace(c)) {
      blank();
      continue;
    }
    if (html && c == '<') {
      if (nextClose != std::string::npos && nextClose <= i) nextClose = s.find('>', i);
      size_t close = nextClose;
      if (close != std::string::npos && close < end) {
        std::string tag = s.substr(i + 1, close - i - 1);
        for (char& t : tag) t = static_cast<char>(std::tolower(static_cast<unsigned char>(t)));
        if (startsWith(tag, "br") || tag == "/p" || tag == "/div" || tag == "/li") newLine();
        i = close;
        continue;
      }
    }
    if (html && c == '&') {
      static const std::pair<const char*, const char*> kEntities[] = {
          {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"},
          {"&nbsp;", " "}};
      bool done = false;
      for (const auto& [name, value] : kEntities) {
        if (s.compare(i, std::string_view(name).size(), name) == 0) {
          out += value;
          i += std::string_view(name).size() - 1;
          done = true;
          break;
        }
      }
      if (done) continue;
    }
    out.push_back(c);
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  size_t lead = 0;
  while (lead < out.size() && (out[lead] == ' ' || out[lead] == '\n')) ++lead;
  return out.substr(lead);
}

// One answer of a { } block: = or ~, its weight, its text and its feedback.
struct Answer {
  char mark = '=';
  std::optional<double> weight;  // the %n% after the mark
  size_t from = 0, end = 0;      // the text, feedback and weight excluded
  size_t feedbackFrom = 0, feedbackEnd = 0;
};

class GiftReader {
 public:
  GiftReader(std::string fileName, Findings& refusals)
      : fileName_(std::move(fileName)), refusals_(refusals) {}

  std::optional<ImportedQuestion> question(const Block& b) {
    const std::string& s = b.text;
    ImportedQuestion q;
    q.line = b.lineAt(0);
    size_t pos = 0;
    while (pos < s.size() && isSpace(s[pos])) ++pos;
    if (s.compare(pos, 2, "::") == 0) {
      size_t close = findUnescaped(s, "::", pos + 2, s.size());
      if (close == std::string::npos) return refuse(b.lineAt(pos), "the title begun with :: is not closed with ::");
      q.title = {plainText(s, pos + 2, close, false), b.lineAt(pos)};
      pos = close + 2;
      while (pos < s.size() && isSpace(s[pos])) ++pos;
    }
    bool html = false;
    for (const char* format : {"[html]", "[moodle]", "[plain]", "[markdown]"}) {
      if (s.compare(pos, std::string_view(format).size(), format) == 0) {
        html = std::string_view(format) == "[html]";
        pos += std::string_view(format).size();
        break;
      }
    }
    size_t open = findUnescaped(s, "{", pos, s.size());
    if (open == std::string::npos)
      return refuse(q.line, "no answers in { }: a text without answers is not a question the player can ask");
    size_t close = findUnescaped(s, "}", open + 1, s.size());
    if (close == std::string::npos)
      return refuse(b.lineAt(open), "the answers begun with { are not closed with }");
    if (findUnescaped(s, "{", close + 1, s.size()) != std::string::npos)
      return refuse(b.lineAt(close + 1), "a second { } in one question; a question has one set of answers");

    // Answers inside a sentence leave a gap in it.
    std::string text = plainText(s, pos, open, html);
    std::string after = plainText(s, close + 1, s.size(), html);
    if (!after.empty()) {
      if (!text.empty() && isSpace(s[open - 1])) text += ' ';
      text += "_____";
      if (isSpace(s[close + 1])) text += ' ';
      text += after;
    }
    q.text = {text, b.lineAt(pos)};
    if (!answers(b, open + 1, close, q, html)) return std::nullopt;
    return q;
  }

 private:
  std::nullopt_t refuse(int line, const std::string& reason) {
    refusals_.push_back({fileName_, line, 0, reason});
    return std::nullopt;
  }
  bool refused(int line, const std::string& reason) {
    refuse(line, reason);
    return false;
  }

  ImportedText textOf(const Block& b, size_t from, size_t end, bool html) const {
    return {plainText(b.text, from, end, html), b.lineAt(from)};
  }

  bool answers(const Block& b, size_t from, size_t end, ImportedQuestion& q, bool html) {
    const std::string& s = b.text;
    std::string_view inside = trimmed(std::string_view(s).substr(from, end - from));
    int line = b.lineAt(from);
    if (inside.empty())
      return refused(line, "an essay question ({ } with no answers): the player cannot ask it");
    if (inside[0] == '#')
      return refused(line, "a numerical question ({#...}): the player cannot ask it");

    // True or false: {T}, {TRUE}, {F}, {FALSE}.
    size_t hash = findUnescaped(s, "#", from, end);
    std::string word(trimmed(std::string_view(s).substr(from, (hash == std::string::npos ? end : hash) - from)));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "T" || word == "TRUE" || word == "F" || word == "FALSE") {
      bool isTrue = word[0] == 'T';
      q.kind = ImportedKind::MultipleChoice;
      q.right = {isTrue ? "True" : "False", line};
      q.wrong = {{isTrue ? "False" : "True", line}};
      // {T#for a wrong choice#for the right one}: only the second is the right answer's.
      size_t second = hash == std::string::npos ? hash : findUnescaped(s, "#", hash + 1, end);
      if (second != std::string::npos) {
        size_t fbEnd = findUnescaped(s, "#", second + 1, end);
        q.feedback = textOf(b, second + 1, fbEnd == std::string::npos ? end : fbEnd, html);
      }
      return true;
    }

    std::vector<Answer> list;
    size_t i = from;
    while (i < end && isSpace(s[i])) ++i;
    if (i < end && s[i] != '=' && s[i] != '~')
      return refused(b.lineAt(i), "the answers must each begin with = (right) or ~ (wrong)");
    bool inFeedback = false;
    for (; i < end; ++i) {
      char c = s[i];
      if (c == '\\') {
        ++i;
        continue;
      }
      if (c == '=' || c == '~') {
        if (!list.empty()) {
          Answer& last = list.back();
          (inFeedback ? last.feedbackEnd : last.end) = i;
        }
        inFeedback = false;
        Answer a;
        a.mark = c;
        a.from = i + 1;
        if (a.from < end && s[a.from] == '%') {
          size_t pct = s.find('%', a.from + 1);
          if (pct != std::string::npos && pct < end) {
            std::string number = s.substr(a.from + 1, pct - a.from - 1);
            char* stop = nullptr;
            double w = std::strtod(number.c_str(), &stop);
            if (!number.empty() && stop && *stop == '\0') {
              a.weight = w;
              a.from = pct + 1;
            }
          }
        }
        list.push_back(a);
        continue;
      }
      if (c == '#' && s.compare(i, 4, "####") == 0) {
        // The question's general feedback ends the answers.
        end = i;
        break;
      }
      if (c == '#' && !inFeedback) {
        list.back().end = i;
        inFeedback = true;
        list.back().feedbackFrom = i + 1;
      }
    }
    if (!list.empty()) (inFeedback ? list.back().feedbackEnd : list.back().end) = end;

    bool matching = false, anyWrong = false;
    for (const Answer& a : list) {
      if (findUnescaped(s, "->", a.from, a.end) != std::string::npos) matching = true;
      if (a.mark == '~') anyWrong = true;
    }
    if (matching) return matchingAnswers(b, list, q, html);
    if (anyWrong) return choiceAnswers(b, list, q, html);
    return shortAnswers(b, list, q, html);
  }

  static bool fullCredit(const Answer& a) { return !a.weight || *a.weight >= 100; }

  bool choiceAnswers(const Block& b, const std::vector<Answer>& list, ImportedQuestion& q, bool html) {
    q.kind = ImportedKind::MultipleChoice;
    const Answer* right = nullptr;
    for (const Answer& a : list) {
      // A part of the credit is not the right answer: the player knows only right and wrong.
      bool isRight = a.mark == '=' ? fullCredit(a) : a.weight && *a.weight >= 100;
      if (!isRight) {
        q.wrong.push_back(textOf(b, a.from, a.end, html));
        continue;
      }
      if (right)
        return refused(b.lineAt(a.from), "a second right answer; a multiple-choice question has one");
      right = &a;
    }
    if (!right)
      return refused(q.line, "no right answer (= or ~%100%); a multiple-choice question needs one");
    q.right = textOf(b, right->from, right->end, html);
    if (right->feedbackEnd > right->feedbackFrom)
      q.feedback = textOf(b, right->feedbackFrom, right->feedbackEnd, html);
    return true;
  }

  bool shortAnswers(const Block& b, const std::vector<Answer>& list, ImportedQuestion& q, bool html) {
    q.kind = ImportedKind::ShortAnswer;
    // Every answer with some credit counts; the one shown after the attempt, first, is the
    // first with the whole credit.
    std::vector<const Answer*> accepted;
    for (const Answer& a : list)
      if (!a.weight || *a.weight > 0) accepted.push_back(&a);
    if (accepted.empty()) return refused(q.line, "no accepted answer (none of them gives credit)");
    auto shown = std::find_if(accepted.begin(), accepted.end(), [](const Answer* a) { return fullCredit(*a); });
    if (shown != accepted.end()) std::rotate(accepted.begin(), shown, shown + 1);
    for (const Answer* a : accepted) q.accepted.push_back(textOf(b, a->from, a->end, html));
    if (accepted[0]->feedbackEnd > accepted[0]->feedbackFrom)
      q.feedback = textOf(b, accepted[0]->feedbackFrom, accepted[0]->feedbackEnd, html);
    return true;
  }

  bool matchingAnswers(const Block& b, const std::vector<Answer>& list, ImportedQuestion& q, bool html) {
    q.kind = ImportedKind::Matching;
    for (const Answer& a : list) {
      size_t arrow = findUnescaped(b.text, "->", a.from, a.end);
      if (a.mark != '=' || arrow == std::string::npos)
        return refused(b.lineAt(a.from), "a matching question's answers are all pairs =question -> answer");
      ImportedText left = textOf(b, a.from, arrow, html);
      ImportedText right = textOf(b, arrow + 2, a.end, html);
      if (left.text.empty())
        return refused(b.lineAt(a.from), "an answer without a question (-> " + right.text +
                                             "): a matching quiz pairs every answer with a question");
      q.pairs.emplace_back(left, right);
    }
    return true;
  }

  std::string fileName_;
  Findings& refusals_;
};

}  // namespace

QuizResult importGift(std::string_view text, const std::string& fileName) {
  Findings refusals;
  std::vector<ImportedQuestion> questions;
  GiftReader reader(fileName, refusals);
  for (const Block& b : splitQuestions(text))
    if (auto q = reader.question(b)) questions.push_back(std::move(*q));
  return importedQuiz(questions, std::move(refusals), fileName);
}

}  // namespace qp::quizmake
