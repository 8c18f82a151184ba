#include "generator/input_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include "generator/byte_source.h"
#include "generator/outcome.h"
#include "tests/support/test_support.h"

namespace graphgen {
namespace {

ParameterRead read_from(std::string_view text) {
  StringSource source(text);
  return read_parameters(source);
}

struct Notation {
  std::string_view text;
  std::int32_t n, m, k;
};

void PrintTo(const Notation& c, std::ostream* os) {
  *os << testing::PrintToString(c.text);
}

class NotationTest : public testing::TestWithParam<Notation> {};

TEST_P(NotationTest, ReadsTheExpectedValues) {
  const Notation& c = GetParam();
  const ParameterRead read = read_from(c.text);
  ASSERT_EQ(read.outcome.status, ExitStatus::kSuccess) << read.outcome.message;
  EXPECT_EQ(read.params.n, c.n);
  EXPECT_EQ(read.params.m, c.m);
  EXPECT_EQ(read.params.k, c.k);
}

// Every one of these is the case 20 10 3.
INSTANTIATE_TEST_SUITE_P(
    SameCase, NotationTest,
    testing::Values(Notation{"20 10 3", 20, 10, 3}, Notation{"20\n10\n3\n", 20, 10, 3},
                    Notation{"\t 20\r\n10\v\f3\r\n", 20, 10, 3}, Notation{"+20 +10 +3", 20, 10, 3},
                    Notation{"0x14 0xA 3", 20, 10, 3}, Notation{"0X14 0xa 0x3", 20, 10, 3},
                    Notation{"024 012 03", 20, 10, 3},
                    // 2^32 + 20 wraps to 20.
                    Notation{"4294967316 10 3", 20, 10, 3},
                    // 0xFFFFFFEC is -20 in 32 bits; negated, 20.
                    Notation{"-4294967276 10 3", 20, 10, 3},
                    Notation{"20 10 3 trailing words", 20, 10, 3},
                    Notation{"20 10 3abc", 20, 10, 3}, Notation{"20 10 3\x1a", 20, 10, 3},
                    // Hexadecimal digits may start with 0.
                    Notation{"0x0014 0x00A 0x03", 20, 10, 3}));

// These read differently from how they may look, on purpose.
INSTANTIATE_TEST_SUITE_P(
    DifferentOnPurpose, NotationTest,
    testing::Values(Notation{"010 5 1", 8, 5, 1}, Notation{"0x0 0X00 0x0", 0, 0, 0},
                    // "0" then a byte that is not octal ends the number at 0.
                    Notation{"08 5 1", 0, 8, 5}, Notation{"0020 10 3", 16, 10, 3},
                    // Octal digits stop at 8, which begins the next number.
                    Notation{"0178 2", 15, 8, 2},
                    // A sign or a hex prefix glued to the previous number starts the next one.
                    Notation{"20-10+3", 20, -10, 3}, Notation{"-0x14 -010 -0", -20, -8, 0},
                    Notation{"2147483647 2147483648 4294967295", 2147483647, INT32_MIN, -1},
                    Notation{"-2147483648 0xFFFFFFFFF 99999999999", INT32_MIN, -1, 1215752191}));

struct Wrapped {
  std::string_view text;
  WrappedLiterals literals;
};

void PrintTo(const Wrapped& c, std::ostream* os) {
  *os << testing::PrintToString(c.text);
}

class WrappedTest : public testing::TestWithParam<Wrapped> {};

TEST_P(WrappedTest, KeepsTheLiteralOfEachValueThatWrapped) {
  const ParameterRead read = read_from(GetParam().text);
  ASSERT_EQ(read.outcome.status, ExitStatus::kSuccess) << read.outcome.message;
  EXPECT_EQ(read.wrapped, GetParam().literals);
}

// A value wraps when the literal lies outside -2^31..2^31-1, whether its
// digits overflow 32 bits or only the sign bit.
INSTANTIATE_TEST_SUITE_P(Literals, WrappedTest,
                         testing::Values(Wrapped{"2147483647 -2147483648 0x7fffffff", {"", "", ""}},
                                         Wrapped{"2147483648 -2147483649 4294967295",
                                                 {"2147483648", "-2147483649", "4294967295"}},
                                         Wrapped{"4294967316 +0xFFFFFFFFF 037777777777",
                                                 {"4294967316", "+0xFFFFFFFFF", "037777777777"}},
                                         // A long literal is cut after 32 characters.
                                         Wrapped{"1000000000000000000000000000000000000000 1 1",
                                                 {"10000000000000000000000000000000...", "", ""}}));

struct Malformed {
  std::string_view text;
  std::string_view message;
};

void PrintTo(const Malformed& c, std::ostream* os) {
  *os << testing::PrintToString(c.text);
}

class MalformedTest : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedTest, NamesTheNumberAndShowsWhatCameBefore) {
  const Malformed& c = GetParam();
  const ParameterRead read = read_from(c.text);
  EXPECT_EQ(read.outcome.status, ExitStatus::kRejected);
  EXPECT_EQ(read.outcome.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MalformedTest,
    testing::Values(
        Malformed{"", "n must be an integer, read end of input"},
        Malformed{" \r\n\t", "n must be an integer, read end of input, after \" \\r\\n\\t\""},
        Malformed{"20 10", "k must be an integer, read end of input, after \"20 10\""},
        // Ctrl-Z ends the input even when more bytes follow.
        Malformed{"20 10\x1a 3", "k must be an integer, read end of input, after \"20 10\""},
        Malformed{"abc", "n must be an integer, read 'a'"},
        Malformed{"20 x", "m must be an integer, read 'x', after \"20 \""},
        // The typo is in m, which reads as 1; what came before shows it.
        Malformed{"20 1o 3", "k must be an integer, read 'o', after \"20 1\""},
        Malformed{"20\r\n1o", "k must be an integer, read 'o', after \"20\\r\\n1\""},
        // Only the last 24 bytes read are shown.
        Malformed{"12345678901234567890 98765 x",
                  "k must be an integer, read 'x', after \"...45678901234567890 98765 \""},
        Malformed{"20 10 \x01", "k must be an integer, read byte 0x01, after \"20 10 \""},
        // A NUL byte is a byte like any other, not the end of the input.
        Malformed{std::string_view("20 \0 3", 6),
                  "m must be an integer, read byte 0x00, after \"20 \""},
        // Punctuation next to the digits in ASCII ends a number, as any other byte.
        Malformed{"20 1: 3", "k must be an integer, read ':', after \"20 1\""},
        Malformed{"20 1/ 3", "k must be an integer, read '/', after \"20 1\""},
        // The edges of printable ASCII.
        Malformed{"20 10 !", "k must be an integer, read '!', after \"20 10 \""},
        Malformed{"20 10 ~", "k must be an integer, read '~', after \"20 10 \""},
        Malformed{"20 10 \x7f", "k must be an integer, read byte 0x7f, after \"20 10 \""},
        // Every escape of the context, and its length: 24 bytes whole, 25 cut.
        Malformed{"20\t\v\f\r\n1o", "k must be an integer, read 'o', after \"20\\t\\v\\f\\r\\n1\""},
        Malformed{"20                      x",
                  "m must be an integer, read 'x', after \"20                      \""},
        Malformed{"20                       x",
                  "m must be an integer, read 'x', after \"...0                       \""},
        Malformed{"20 10 \xff", "k must be an integer, read byte 0xff, after \"20 10 \""},
        Malformed{"- 5 1 1",
                  "n must be an integer, read a sign followed by byte 0x20, after \"-\""},
        Malformed{"20 10 +",
                  "k must be an integer, read a sign followed by end of input, after \"20 10 +\""},
        Malformed{"20 0x 3",
                  "m must be an integer, read '0x' followed by byte 0x20, after \"20 0x\""},
        Malformed{"20 10 0X",
                  "k must be an integer, read '0X' followed by end of input, after \"20 10 0X\""},
        Malformed{"0x1g 1", "m must be an integer, read 'g', after \"0x1\""},
        Malformed{"0xg 1 1", "n must be an integer, read '0x' followed by 'g', after \"0x\""},
        // A byte-order mark is named only where an editor puts it: first.
        Malformed{"\xef\xbb\xbf"
                  "20 10 3",
                  "n must be an integer, read a UTF-8 byte-order mark (bytes 0xef 0xbb 0xbf) at "
                  "the start of the input"},
        Malformed{"\xef\xbb"
                  "20 10 3",
                  "n must be an integer, read byte 0xef"},
        Malformed{" \xef\xbb\xbf"
                  "20 10 3",
                  "n must be an integer, read byte 0xef, after \" \""}));

TEST(InputFormat, ReadsNothingAfterTheThirdNumber) {
  // The byte after "3" must be looked at to know the number ended; nothing
  // beyond it.
  StringSource source("20 10 3\nmore input");
  ASSERT_EQ(read_parameters(source).outcome.status, ExitStatus::kSuccess);
  EXPECT_EQ(source.consumed(), 8u);
}

TEST(InputFormat, ReadsNothingAfterCtrlZ) {
  StringSource source("20 10\x1a 3");
  (void)read_parameters(source);
  EXPECT_EQ(source.consumed(), 6u);
}

/// A source that fails once its bytes are used up, like a disk error mid-read.
class FailingSource : public ByteSource {
 public:
  explicit FailingSource(std::string_view prefix) : prefix_(prefix) {}
  int next() override {
    const int byte = prefix_.next();
    return byte == kEnd ? kError : byte;
  }
  std::string error_message() const override { return "Input/output error"; }

 private:
  StringSource prefix_;
};

TEST(InputFormat, ReadErrorIsNotTakenForEndOfInput) {
  // Including right after a complete-looking third number: whether it ended
  // is only known from the byte after it.
  for (std::string_view prefix : {"", "20 1", "20 10 3", "20 -", "0x", "0"}) {
    FailingSource source(prefix);
    const ParameterRead read = read_parameters(source);
    EXPECT_EQ(read.outcome.status, ExitStatus::kIoError) << prefix;
    EXPECT_EQ(read.outcome.message, "read error: Input/output error") << prefix;
  }
}

struct Argument {
  std::string_view text;
  std::int64_t value;        // when accepted
  std::string_view refusal;  // empty when accepted
};

void PrintTo(const Argument& c, std::ostream* os) {
  *os << testing::PrintToString(c.text);
}

class ArgumentTest : public testing::TestWithParam<Argument> {};

TEST_P(ArgumentTest, TakesOneWholeLiteral) {
  const Argument& c = GetParam();
  const ArgumentNumber number = read_argument(c.text, "m");
  EXPECT_EQ(number.refusal, c.refusal);
  if (c.refusal.empty()) {
    EXPECT_EQ(number.value, c.value);
  }
}

constexpr std::int64_t kTooLarge = INT64_MAX;

// The notations of standard input, with exact values: nothing wraps.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ArgumentTest,
    testing::Values(Argument{"20", 20, ""}, Argument{"+20", 20, ""}, Argument{"-5", -5, ""},
                    Argument{"0x14", 20, ""}, Argument{"0XaB", 171, ""}, Argument{"0x0014", 20, ""},
                    Argument{"0", 0, ""}, Argument{"-0", 0, ""}, Argument{"+0", 0, ""},
                    Argument{"4294967295", 4294967295, ""},
                    Argument{"-4294967295", -4294967295, ""},
                    Argument{"0xFFFFFFFF", 4294967295, ""},
                    // Past 32 bits: an extreme that no range takes, never a wrapped value.
                    Argument{"4294967296", kTooLarge, ""}, Argument{"99999999999", kTooLarge, ""},
                    Argument{"-4294967296", INT64_MIN, ""}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ArgumentTest,
    testing::Values(
        Argument{"", 0, "m must be an integer, read an empty argument"},
        // A leading 0 would read as octal: refused, with the decimal to write.
        Argument{"024", 0,
                 "m must not start with 0, read \"024\": a leading 0 reads as octal, so this is "
                 "20; write 20, or 24 for decimal"},
        Argument{"-010", 0,
                 "m must not start with 0, read \"-010\": a leading 0 reads as octal, so this is "
                 "-8; write -8, or -10 for decimal"},
        Argument{"00", 0,
                 "m must not start with 0, read \"00\": a leading 0 reads as octal; write 0"},
        // The octal value 0 has no sign, though the decimal one keeps it.
        Argument{"-00", 0,
                 "m must not start with 0, read \"-00\": a leading 0 reads as octal, so this is "
                 "0; write 0, or -0 for decimal"},
        Argument{"08", 0,
                 "m must not start with 0, read \"08\": a leading 0 reads as octal, which has no "
                 "digit 8; write 8 for decimal"},
        Argument{"-019", 0,
                 "m must not start with 0, read \"-019\": a leading 0 reads as octal, which has "
                 "no digit 9; write -19 for decimal"},
        Argument{"0000000000000000000000001", 0,
                 "m must not start with 0, read \"0000000000000000000000001\": a leading 0 reads "
                 "as octal; write 1"},
        Argument{"01234567012345670123456", 0,
                 "m must not start with 0, read \"01234567012345670123456\": a leading 0 reads "
                 "as octal; write 1234567012345670123456 for decimal"},
        // Anything after the digits is what is refused then.
        Argument{"08x", 0,
                 "m must be an integer, read \"08x\": a leading 0 starts an octal number, which "
                 "has no digit 8"},
        Argument{"20x", 0, "m must be an integer, read \"20x\": the number ends at 'x'"},
        Argument{"1e5", 0, "m must be an integer, read \"1e5\": the number ends at 'e'"},
        Argument{"0x1g", 0, "m must be an integer, read \"0x1g\": the number ends at 'g'"},
        // What ends standard input is only a stray byte in an argument.
        Argument{"20\x1a", 0,
                 "m must be an integer, read \"20\\x1a\": the number ends at byte 0x1a"},
        Argument{"20 ", 0, "m must be an integer, read \"20 \": the number ends at byte 0x20"},
        Argument{" 20", 0, "m must be an integer, read \" 20\""},
        Argument{"\t20", 0, "m must be an integer, read \"\\t20\""},
        Argument{"ten", 0, "m must be an integer, read \"ten\""},
        Argument{"+", 0, "m must be an integer, read \"+\""},
        Argument{"0x", 0, "m must be an integer, read \"0x\""},
        Argument{"\"\\\xc3\xa9", 0, "m must be an integer, read \"\\\"\\\\\\xc3\\xa9\""},
        // A long argument is cut short.
        Argument{"1234567890123456789012345678901234567890z", 0,
                 "m must be an integer, read \"12345678901234567890123456789012...\": the number "
                 "ends at 'z'"}));

TEST(Escaped, DoublesABackslashUnlessItSeparatesFolders) {
  EXPECT_EQ(escaped("a\\b\n", 16), "a\\\\b\\n");
  EXPECT_EQ(escaped("C:\\tests\\07.in\t", 32, true), "C:\\tests\\07.in\\t");
}

}  // namespace
}  // namespace graphgen
