#include "tests/support/test_support.h"
#include "generator/line_sink.h"

#include <algorithm>

namespace graphgen {

bool StringSink::write_line(std::string_view line) {
  return take(with_line_end(line, line_end_, crlf_line_));
}

bool StringSink::take(std::string_view line) {
  if (lines_ >= max_lines_) {
    return false;
  }
  text_.append(line);
  ++lines_;
  return true;
}

char* StringSink::room(std::size_t& bytes) {
  // An odd size, so that lines meet the end of the room at every offset.
  constexpr std::size_t kRoom = 1000;
  bytes = std::max(bytes, kRoom);
  room_.assign(bytes + 8, '\x7f');
  return room_.data();
}

bool StringSink::filled(std::size_t bytes) {
  for (std::size_t at = 0; at < bytes;) {
    const std::size_t end = room_.find('\n', at);
    if (end == std::string::npos || end >= bytes || !take(room_.substr(at, end + 1 - at))) {
      return false;
    }
    at = end + 1;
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
