/*
 * Runs the 20 10 3 case, as generate makes it, through CompareSink and PrefixSink against files
 * held in strings or made to fail partway, and checks what the sinks conclude. compare() does one
 * such comparison and copies the findings out, and a table of CheckRow gives the files with the
 * answers due. read_header is tested on its own, on headers it must take or refuse. The sinks keep
 * their place in the file, so each comparison makes a new one.
 */
#include "inspect/compare_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "generator/byte_source.h"
#include "generator/input_format.h"
#include "generator/line_sink.h"
#include "generator/run.h"
#include "tests/support/test_cases.h"

namespace graphgen {
namespace {

/// A file that fails after its first `good` bytes.
class FailingSource : public ByteSource {
 public:
  // `good` must be at most bytes.size(), since next() tests only against good_. The bytes are
  // viewed, not copied, so they must outlive the source.
  FailingSource(std::string_view bytes, std::size_t good) : bytes_(bytes), good_(good) {}
  int next() override { return at_ < good_ ? static_cast<unsigned char>(bytes_[at_++]) : kError; }
  std::string error_message() const override { return "Input/output error"; }

 private:
  std::string_view bytes_;
  std::size_t good_;
  std::size_t at_ = 0;
};

// Holds copies of the strings, since the sink they come from is gone when compare() returns.
struct Compared {
  Match match;
  std::uint64_t line;
  bool inside;
  std::string expected;
  std::string found;
};

/// 20 10 3 with `line_end`, compared with `file` in blocks of `block`.
Compared compare(ByteSource& file, std::string_view line_end, std::size_t block) {
  static Tables tables;
  CompareSink sink(file, line_end, block);
  (void)generate({20, 10, 3}, sink, tables);
  // Asked before the getters below, since it may read on past the case and settle the result. The
  // status of generate is dropped because a difference, which stops the run early, is a result
  // here.
  const Match match = sink.verdict();
  return {match, sink.line(), sink.ends_inside_line(), sink.expected(), sink.found()};
}

struct CheckRow {
  const char* what;
  std::string file;
  std::string_view case_line_end;
  Match match;
  std::uint64_t line;
  const char* expected = "";
  const char* found = "";
  bool inside = false;  // for kShorter: the file ends inside the line
};

// gtest finds this by argument lookup and prints a failing row by its `what`, not as a dump of
// bytes.
void PrintTo(const CheckRow& row, std::ostream* os) {
  *os << row.what;
}

class CompareSinkTest : public testing::TestWithParam<CheckRow> {};

// The case is kTwentyTenThree: "20 10\n3 15\n4 3\n19 4\n20 8\n17 16\n...".
TEST_P(CompareSinkTest, FindsTheFirstDifferenceWhateverTheBlocks) {
  const CheckRow& row = GetParam();
  // The answer must not depend on how the case is cut: 0 hands over one line a call, 13 is far
  // less than its 54 bytes, and 65536 holds all of it.
  for (const std::size_t block : {std::size_t{0}, std::size_t{13}, std::size_t{65536}}) {
    StringSource file(row.file);
    const Compared got = compare(file, row.case_line_end, block);
    EXPECT_EQ(got.match, row.match) << "blocks of " << block;
    EXPECT_EQ(got.line, row.line) << "blocks of " << block;
    EXPECT_EQ(got.inside, row.match == Match::kShorter && row.inside) << "blocks of " << block;
    EXPECT_EQ(got.expected, row.expected) << "blocks of " << block;
    EXPECT_EQ(got.found, row.found) << "blocks of " << block;
  }
}

const std::string kCase(kTwentyTenThree);

INSTANTIATE_TEST_SUITE_P(
    Files, CompareSinkTest,
    testing::Values(
        CheckRow{"the same", kCase, kLf, Match::kSame, 12},
        CheckRow{"the same, CR LF", with_crlf(kCase), kCrLf, Match::kSame, 12},
        CheckRow{"a digit changed in line 5", "20 10\n3 15\n4 3\n19 4\n20 9\n17 16\n", kLf,
                 Match::kDiffers, 5, "20 8", "20 9"},
        CheckRow{"line 1 changed", "21 10\n", kLf, Match::kDiffers, 1, "20 10", "21 10"},
        CheckRow{"a line longer", "20 10\n3 150\n", kLf, Match::kDiffers, 2, "3 15", "3 150"},
        CheckRow{"a CR inside a line", "20 10\r3 15\n", kLf, Match::kDiffers, 1, "20 10",
                 "20 10\r3 15"},
        CheckRow{"CR LF for LF", with_crlf(kCase), kLf, Match::kOnlyLineEnds, 12},
        CheckRow{"LF for CR LF", kCase, kCrLf, Match::kOnlyLineEnds, 12},
        CheckRow{"CR LF, then a changed line", with_crlf("20 10\n3 15\n4 4\n"), kLf,
                 Match::kDiffers, 3, "4 3", "4 4"},
        CheckRow{"shorter, at a line's end", "20 10\n3 15\n", kLf, Match::kShorter, 3},
        CheckRow{"shorter, inside a line", "20 10\n3 1", kLf, Match::kShorter, 2, "", "", true},
        CheckRow{"no line end at the end", kCase.substr(0, kCase.size() - 1), kLf, Match::kShorter,
                 11, "", "", true},
        CheckRow{"empty", "", kLf, Match::kShorter, 1},
        CheckRow{"longer", kCase + "1 2\n", kLf, Match::kLonger, 12}));

TEST(CompareSink, AFileThatFailsIsUnreadableAndSaysWhy) {
  for (const std::size_t good : {std::size_t{0}, std::size_t{7}, kTwentyTenThree.size()}) {
    FailingSource file(kTwentyTenThree, good);
    static Tables tables;
    CompareSink sink(file, kLf, 65536);
    (void)generate({20, 10, 3}, sink, tables);
    EXPECT_EQ(sink.verdict(), Match::kUnreadable) << good;
    EXPECT_EQ(sink.error_message(), "Input/output error");
  }
}

TEST(CompareSink, AFoundLineIsCutShort) {
  const std::string bytes = "20 10\n" + std::string(1000, '7') + "\n";
  StringSource file(bytes);
  const Compared got = compare(file, kLf, 65536);
  EXPECT_EQ(got.match, Match::kDiffers);
  EXPECT_EQ(got.found, std::string(64, '7'));
}

TEST(ReadHeader, TakesTheHeaderLineAsACaseWritesIt) {
  // 2147483648 has no more than the ten digits allowed and is refused by its range instead. "20
  // 10" and "20 10\r" fail because neither line end follows M.
  const struct {
    std::string_view bytes;
    bool header;
    std::int32_t n, m;
    std::string_view line_end;
  } rows[] = {
      {"20 10\n3 15\n", true, 20, 10, kLf},
      {"20 10\r\n", true, 20, 10, kCrLf},
      {"30000 2147483647\n", true, 30000, INT32_MAX, kLf},
      {"1 0\n", true, 1, 0, kLf},
      {"30001 10\n", false, 0, 0, kLf},
      {"0 0\n", false, 0, 0, kLf},
      {"20 2147483648\n", false, 0, 0, kLf},
      {"020 10\n", false, 0, 0, kLf},
      {"20  10\n", false, 0, 0, kLf},
      {"20 10", false, 0, 0, kLf},
      {"20 10 \n", false, 0, 0, kLf},
      {"+20 10\n", false, 0, 0, kLf},
      {"20 10\r", false, 0, 0, kLf},
      {"", false, 0, 0, kLf},
  };
  for (const auto& row : rows) {
    std::int32_t n = 0;
    std::int32_t m = 0;
    std::string_view line_end;
    ASSERT_EQ(read_header(row.bytes, n, m, line_end), row.header) << row.bytes;
    // After a refusal the outputs mean nothing: "30001 10\n" sets line_end before n is found too
    // large.
    if (row.header) {
      EXPECT_EQ(n, row.n);
      EXPECT_EQ(m, row.m);
      EXPECT_EQ(line_end, row.line_end);
    }
  }
}

TEST(PrefixSink, MatchesAFilesFirstBytesOrAllOfThem) {
  const std::string_view text = kTwentyTenThree;
  // A partial prefix matches once its bytes are used up; as a whole file, the same 20 bytes fail
  // when the next line finds none left. The last row agrees with the case throughout but has 4
  // bytes over.
  const struct {
    std::string_view prefix;
    bool whole;
    bool matched;
  } rows[] = {
      {text, true, true},
      {text.substr(0, 20), false, true},  // ends inside a line
      {text.substr(0, 11), false, true},  // ends at a line's end
      {text.substr(0, 20), true, false},  // the whole file, but shorter than the case
      {"20 10\n3 15\n4 4\n", false, false},
      {std::string_view("20 10\n3 15\n4 3\n19 4\n20 8\n17 16\n8 2\n17 8\n18 1\n9 12\n5 1\n1 2\n"),
       true, false},  // longer
  };
  for (const auto& row : rows) {
    static Tables tables;
    PrefixSink sink(row.prefix, row.whole, kLf);
    (void)generate({20, 10, 3}, sink, tables);
    EXPECT_EQ(sink.matched(), row.matched) << row.prefix.size() << (row.whole ? " whole" : "");
  }
}

}  // namespace
}  // namespace graphgen
