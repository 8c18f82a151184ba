/*
 * Keeps the lines of a run in memory for tests to compare, up to a limit, and spells parameters as
 * text.
 */
#include "generator/test_support.h"

namespace graphgen {

bool StringSink::write_line(std::string_view line) {
  // A refused line leaves text and count unchanged.
  if (lines_ >= max_lines_) {
    return false;
  }
  text_.append(line);
  ++lines_;
  return true;
}

std::string spelled(const CaseParameters& p, const char* before_n, const char* before_m,
                    const char* before_k) {
  std::string text = before_n;
  text.append(std::to_string(p.n)).append(before_m).append(std::to_string(p.m));
  return text.append(before_k).append(std::to_string(p.k));
}

void PrintTo(const CaseParameters& p, std::ostream* os) {
  *os << spelled(p, "", " ", " ");
}

}  // namespace graphgen
