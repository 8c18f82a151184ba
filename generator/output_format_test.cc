#include "generator/output_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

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

}  // namespace
}  // namespace graphgen
