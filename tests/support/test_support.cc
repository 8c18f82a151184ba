/*
 * Splits handed-on blocks into lines, stores and counts them up to a limit, and spells case
 * parameters as text.
 */
#include "tests/support/test_support.h"
#include "generator/line_sink.h"

#include <cstring>

namespace graphgen {

StringSink::StringSink(std::size_t max_lines) : LineGatherer(kLf, 0), max_lines_(max_lines) {
  // An odd size, so that lines meet the end of the room at every offset.
  set_least_room(1000);
}

char* StringSink::room(std::size_t& bytes) {
  char* const at = LineGatherer::room(bytes);
  // Fills 8 bytes past the reported size too, so the base's room must reach at least that far.
  std::memset(at, 0x7f, bytes + 8);
  return at;
}

bool StringSink::hand_on(std::string_view lines) {
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    // A block may be kept in part: with a limit of 2, three lines leave two in text_ and return
    // false. An unended tail is refused too.
    if (end == std::string_view::npos || lines_ >= max_lines_) {
      return false;
    }
    text_.append(lines.substr(0, end + 1));
    ++lines_;
    lines.remove_prefix(end + 1);
  }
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
