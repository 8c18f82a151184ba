#ifndef GRAPHGEN_TESTS_SUPPORT_TEST_CASES_H_
#define GRAPHGEN_TESTS_SUPPORT_TEST_CASES_H_

// The documented cases and a strict reader of edge lines, shared by the unit
// and the end-to-end tests; not part of the program.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace graphgen {

/// The case 20 10 3: groups 1..5, 6..11 and 12..20 with 3, 4 and 3 edges.
inline constexpr std::string_view kTwentyTenThree =
    "20 10\n3 15\n4 3\n19 4\n20 8\n17 16\n8 2\n17 8\n18 1\n9 12\n5 1\n";

/// The case 10 5 1: one group of ten vertices.
inline constexpr std::string_view kTenFiveOne = "10 5\n6 4\n6 9\n3 4\n1 10\n3 8\n";

/// `text` with CR LF for each LF, as --eol=crlf writes it.
inline std::string with_crlf(std::string_view text) {
  std::string crlf;
  for (const char ch : text) {
    crlf += ch == '\n' ? "\r\n" : std::string(1, ch);
  }
  return crlf;
}

/// The lines of `text`, each without its "\n"; a last one that has none
/// too.
inline std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

using NumberPair = std::pair<std::int32_t, std::int32_t>;

/// The lines of `text`, each two decimal numbers without sign or leading
/// zero, one space and "\n"; nothing when any line is not so, or the last
/// one has no newline.
inline std::optional<std::vector<NumberPair>> parse_lines(std::string_view text) {
  std::vector<NumberPair> lines;
  std::size_t pos = 0;
  const auto number = [&](char end, std::int32_t& value) {
    const std::size_t start = pos;
    std::int64_t magnitude = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && magnitude <= INT32_MAX) {
      magnitude = magnitude * 10 + (text[pos++] - '0');
    }
    const bool digits = pos > start && (text[start] != '0' || pos - start == 1);
    value = static_cast<std::int32_t>(magnitude);
    return digits && magnitude <= INT32_MAX && pos < text.size() && text[pos++] == end;
  };
  while (pos < text.size()) {
    NumberPair line;
    if (!number(' ', line.first) || !number('\n', line.second)) {
      return std::nullopt;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace graphgen

#endif  // GRAPHGEN_TESTS_SUPPORT_TEST_CASES_H_
