#include "ui/text.h"

#include <cstdio>
#include <cstdlib>

namespace qp {

std::string upperCase(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string removeSpaces(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out.push_back(c);
  return out;
}

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string padRight(const std::string& s, int width, char ch) {
  if (width <= 0) return {};
  if (static_cast<int>(s.size()) >= width) return s.substr(0, static_cast<size_t>(width));
  return s + std::string(static_cast<size_t>(width) - s.size(), ch);
}

std::string centreText(const std::string& s, int width, char ch) {
  if (width <= 0) return {};
  if (static_cast<int>(s.size()) >= width) return s.substr(0, static_cast<size_t>(width));
  size_t left = (static_cast<size_t>(width) - s.size()) / 2;
  return padRight(std::string(left, ch) + s, width, ch);
}

std::string stripTrailing(const std::string& s, char ch) {
  size_t end = s.size();
  while (end > 0 && s[end - 1] == ch) --end;
  return s.substr(0, end);
}

std::string repeatChar(char ch, int count) { return count > 0 ? std::string(static_cast<size_t>(count), ch) : std::string(); }

double parseNumber(const std::string& s) {
  // The whole text must be a number (blanks around it allowed).
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  if (end == begin) return 0;
  while (*end == ' ') ++end;
  return *end ? 0 : v;
}

std::string formatNumber(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, value);
  return buf;
}

}  // namespace qp
