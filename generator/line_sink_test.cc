#include "generator/line_sink.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace graphgen {
namespace {

/// Records what is handed on, one entry a call; refuses from call
/// `fails_at` (counted from 1) on.
class Recorder : public LineGatherer {
 public:
  Recorder(std::string_view line_end, std::size_t block_bytes, std::size_t fails_at = 0)
      : LineGatherer(line_end, block_bytes), fails_at_(fails_at) {}
  std::string error_message() const override { return "refused"; }
  using LineGatherer::set_block_bytes;

  std::vector<std::string> handed;

 private:
  bool hand_on(std::string_view lines) override {
    if (fails_at_ != 0 && handed.size() + 1 >= fails_at_) {
      return false;
    }
    handed.emplace_back(lines);
    return true;
  }
  std::size_t fails_at_;
};

/// Writes `lines` into room(), all of them at once.
bool write_in_room(LineSink& sink, const std::string& lines) {
  std::size_t bytes = lines.size();
  char* const at = sink.room(bytes);
  if (at == nullptr) {
    return false;
  }
  EXPECT_GE(bytes, lines.size());
  std::memcpy(at, lines.data(), lines.size());
  return sink.filled(lines.size());
}

TEST(LineGatherer, HandsOnWholeLinesABlockAtATime) {
  struct Row {
    std::string_view line_end;
    std::size_t block_bytes;
    std::vector<std::string> handed;
  };
  // Lines of 4, 6 and 13 bytes: "1 2", "10 20", "30000 29999"; with CR LF one more each.
  const std::vector<Row> rows = {
      {kLf, 10, {"1 2\n10 20\n", "30000 29999\n", "1 2\n"}},
      {kLf, 16, {"1 2\n10 20\n", "30000 29999\n1 2\n"}},
      // One byte short of the second line: it goes into a block of its own.
      {kLf, 9, {"1 2\n", "10 20\n", "30000 29999\n", "1 2\n"}},
      {kCrLf, 12, {"1 2\r\n10 20\r\n", "30000 29999\r\n", "1 2\r\n"}},
      // No block: each line by itself, as it comes.
      {kLf, 0, {"1 2\n", "10 20\n", "30000 29999\n", "1 2\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.block_bytes << (row.line_end == kCrLf ? " CR LF" : ""));
    Recorder sink(row.line_end, row.block_bytes);
    for (std::string_view line : {"1 2\n", "10 20\n", "30000 29999\n", "1 2\n"}) {
      ASSERT_TRUE(sink.write_line(line));
    }
    ASSERT_TRUE(sink.flush());
    EXPECT_EQ(sink.handed, row.handed);
    EXPECT_TRUE(sink.flush());  // nothing left: nothing more handed on
    EXPECT_EQ(sink.handed.size(), row.handed.size());
  }
}

TEST(LineGatherer, RoomIsTheRestOfTheBlockAndWithoutOneAFewLinesHandedOnTogether) {
  Recorder blocks(kLf, 16);
  ASSERT_TRUE(blocks.write_line("1 2\n"));
  std::size_t bytes = 4;
  ASSERT_NE(blocks.room(bytes), nullptr);
  EXPECT_EQ(bytes, 12u);  // what the first line left
  ASSERT_TRUE(write_in_room(blocks, "10 20\n3 4\n"));
  bytes = 8;
  ASSERT_NE(blocks.room(bytes), nullptr);  // no longer fits: the block goes first
  EXPECT_EQ(blocks.handed, std::vector<std::string>{"1 2\n10 20\n3 4\n"});
  EXPECT_EQ(bytes, 16u);

  Recorder lines(kLf, 0);
  bytes = 1;
  ASSERT_NE(lines.room(bytes), nullptr);
  EXPECT_GE(bytes, 1024u);  // room for a few lines, however little was asked
  ASSERT_TRUE(write_in_room(lines, "1 2\n3 4\n"));
  EXPECT_EQ(lines.handed, std::vector<std::string>{"1 2\n3 4\n"});
}

TEST(LineGatherer, LineLongerThanTheBlockGoesByItselfAfterWhatWasGathered) {
  Recorder sink(kLf, 8);
  const std::string long_line = "1 2 3 4 5 6 7 8 9\n";
  ASSERT_TRUE(sink.write_line("1 2\n"));
  ASSERT_TRUE(sink.write_line(long_line));
  ASSERT_TRUE(sink.write_line("3 4\n"));
  ASSERT_TRUE(sink.flush());
  EXPECT_EQ(sink.handed, (std::vector<std::string>{"1 2\n", long_line, "3 4\n"}));
}

TEST(LineGatherer, BlockSizeHoldsOnceTheBlockIsMade) {
  Recorder sink(kLf, 64);
  sink.set_block_bytes(8);  // before the first line: taken
  ASSERT_TRUE(sink.write_line("1 2\n"));
  sink.set_block_bytes(64);  // the block is made: ignored
  ASSERT_TRUE(sink.write_line("3 4\n"));
  ASSERT_TRUE(sink.write_line("5 6\n"));
  ASSERT_TRUE(sink.flush());
  EXPECT_EQ(sink.handed, (std::vector<std::string>{"1 2\n3 4\n", "5 6\n"}));
}

TEST(LineGatherer, RefusedHandOnFailsTheLineThatNeededIt) {
  Recorder blocks(kLf, 8, 1);
  ASSERT_TRUE(blocks.write_line("1 2\n"));
  ASSERT_TRUE(blocks.write_line("3 4\n"));
  EXPECT_FALSE(blocks.write_line("5 6\n"));  // the full block could not go
  std::size_t bytes = 8;
  Recorder room(kLf, 8, 1);
  ASSERT_TRUE(room.write_line("1 2\n"));
  EXPECT_EQ(room.room(bytes), nullptr);
  Recorder lines(kLf, 0, 1);
  EXPECT_FALSE(lines.write_line("1 2\n"));
  EXPECT_FALSE(write_in_room(lines, "1 2\n"));
}

}  // namespace
}  // namespace graphgen
