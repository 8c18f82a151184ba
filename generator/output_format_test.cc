#include "generator/output_format.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace graphgen {
namespace {

struct Formatted {
  std::int32_t first, second;
  std::string_view text;
};

void PrintTo(const Formatted& c, std::ostream* os) {
  *os << c.first << ' ' << c.second;
}

class LineTest : public testing::TestWithParam<Formatted> {};

TEST_P(LineTest, PlainDecimalWithOneSpaceAndNewline) {
  const Formatted& c = GetParam();
  EXPECT_EQ(Line(c.first, c.second).view(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LineTest,
    testing::Values(Formatted{20, 10, "20 10\n"}, Formatted{0, 0, "0 0\n"},
                    Formatted{1, 30000, "1 30000\n"}, Formatted{-3, 7, "-3 7\n"},
                    Formatted{1000000, 10, "1000000 10\n"},
                    Formatted{INT32_MAX, INT32_MIN, "2147483647 -2147483648\n"},
                    Formatted{INT32_MIN, INT32_MIN, "-2147483648 -2147483648\n"}));

/// "first second\n" as std::to_chars writes the two numbers.
std::string by_to_chars(std::int32_t first, std::int32_t second) {
  std::array<char, 12> digits{};
  std::string text(digits.data(), std::to_chars(digits.begin(), digits.end(), first).ptr);
  text += ' ';
  text.append(digits.data(), std::to_chars(digits.begin(), digits.end(), second).ptr);
  return text + '\n';
}

TEST(Line, AgreesWithToCharsOverAWideRange) {
  // Every value up to six digits, each side of every power of ten, and a
  // spread over the whole 32-bit range.
  std::vector<std::int32_t> values;
  for (std::int32_t v = -100000; v <= 1000000; ++v) {
    values.push_back(v);
  }
  for (std::int64_t power = 10; power <= 1000000000; power *= 10) {
    for (const std::int64_t v : {power - 1, power, power + 1, -power - 1, -power, -power + 1}) {
      values.push_back(static_cast<std::int32_t>(v));
    }
  }
  for (std::uint64_t bits = 1; bits <= 0xFFFFFFFFu; bits += 65521u) {
    values.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
  }
  values.push_back(INT32_MIN);
  values.push_back(INT32_MAX);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::int32_t first = values[i];
    const std::int32_t second = values[values.size() - 1 - i];
    const std::string expected = by_to_chars(first, second);
    if (Line(first, second).view() != expected) {
      FAIL() << "Line(" << first << ", " << second << ") is " << Line(first, second).view()
             << ", not " << expected;
    }
  }
}

}  // namespace
}  // namespace graphgen
