#include "generator/output_format.h"
#include "generator/line_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// ---- Edge lines from the labels: LabelText's table and LabelDigits ----

/// Labels at positions 1..30000: 1..30000 themselves, then at the first
/// positions, each length's first and last value and the largest label.
std::vector<std::int16_t> sample_labels() {
  std::vector<std::int16_t> x(30001);
  for (std::size_t position = 1; position < x.size(); ++position) {
    x[position] = static_cast<std::int16_t>(position);
  }
  const std::array<std::int16_t, 12> edges = {1,    9,    10,    99,    100,   999,
                                              1000, 9999, 10000, 29999, 30000, 32767};
  std::copy(edges.begin(), edges.end(), x.begin() + 1);
  return x;
}

/// Checks that `put_line(at, a, b)` writes the line of the labels of `a` and
/// `b` with `line_end`, as std::to_chars spells them, and stores at most 8
/// bytes past its end, for every pair of the first 40 positions and for
/// every position with another across the table.
template <typename PutLine>
void expect_label_lines(const std::vector<std::int16_t>& x, std::string_view line_end,
                        const PutLine& put_line) {
  const auto check = [&](std::int32_t a, std::int32_t b) -> bool {
    std::array<char, 40> buffer{};
    buffer.fill('#');
    const char* const end = put_line(buffer.data(), a, b);
    std::string expected =
        by_to_chars(x[static_cast<std::size_t>(a)], x[static_cast<std::size_t>(b)]);
    expected.replace(expected.size() - 1, 1, line_end);
    const auto size = static_cast<std::size_t>(end - buffer.data());
    const std::string_view after(end + 8, buffer.size() - size - 8);
    if (std::string_view(buffer.data(), size) != expected ||
        after.find_first_not_of('#') != std::string_view::npos) {
      ADD_FAILURE() << "positions " << a << ' ' << b << ": "
                    << std::string_view(buffer.data(), size) << " instead of " << expected;
      return false;
    }
    return true;
  };
  for (std::int32_t a = 1; a <= 40; ++a) {
    for (std::int32_t b = 1; b <= 40; ++b) {
      if (!check(a, b)) {
        return;
      }
    }
  }
  for (std::int32_t a = 1; a <= 30000 && check(a, 30001 - a); ++a) {
  }
}

TEST(LabelDigits, DigitsOfEveryValueBelow100000AreItsDecimal) {
  for (std::uint32_t value = 0; value < 100000; ++value) {
    std::uint32_t size = 0;
    std::array<char, 8> stored{};
    label_detail::store_bytes(stored.data(), label_detail::digits_of(value, size));
    const std::string expected = std::to_string(value);
    if (std::string_view(stored.data(), size) != expected ||
        stored[size] != '\0') {  // nothing else in the number
      FAIL() << value << " gave "
             << std::string_view(stored.data(), std::min<std::size_t>(size, 8));
    }
  }
}

class LabelLinesTest : public testing::TestWithParam<std::string_view> {};

TEST_P(LabelLinesTest, TableWritesTheLabelsAsToCharsDoes) {
  const std::vector<std::int16_t> x = sample_labels();
  static LabelText text;  // too large for the stack
  text.prepare(30000, x.data(), GetParam());
  expect_label_lines(x, GetParam(), [](char* at, std::int32_t a, std::int32_t b) {
    return text.put_line(at, a, b);
  });
}

TEST_P(LabelLinesTest, DigitsWriteTheLabelsAsToCharsDoes) {
  const std::vector<std::int16_t> x = sample_labels();
  const LabelDigits digits(x.data(), GetParam());
  expect_label_lines(x, GetParam(), [&digits](char* at, std::int32_t a, std::int32_t b) {
    return digits.put_line(at, a, b);
  });
}

INSTANTIATE_TEST_SUITE_P(LineEnds, LabelLinesTest, testing::Values(kLf, kCrLf),
                         [](const testing::TestParamInfo<std::string_view>& info) {
                           return info.param.size() == 1 ? "lf" : "crlf";
                         });

}  // namespace
}  // namespace graphgen
