#include "system/fd_stream.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "generator/line_sink.h"
#include "system/stop_signals.h"

namespace graphgen {
namespace {

// A stand-in for write(2) that lets a stop signal land at a chosen moment.
std::string written;
int calls = 0;
int signal_to_raise = SIGTERM;

long half_then_signal(int, const char* data, std::size_t size) {
  ++calls;
  const std::size_t part = calls == 1 ? size / 2 : size;
  written.append(data, part);
  if (calls == 1) {
    std::raise(signal_to_raise);  // lands while the line is partly out
  }
  return static_cast<long>(part);
}

long interrupted_before_any_byte(int, const char*, std::size_t) {
  ++calls;
  std::raise(SIGTERM);  // as when a blocked write is interrupted
  errno = EINTR;
  return -1;
}

long signal_inside(int, const char* data, std::size_t size) {
  ++calls;
  written.append(data, size);
  std::raise(SIGTERM);  // lands inside the call
  return static_cast<long>(size);
}

long two_signals_part_way(int, const char* data, std::size_t size) {
  ++calls;
  written.append(data, size / 2);
  std::raise(SIGTERM);  // noted: the line is partly out
  std::raise(SIGTERM);  // a second one ends the run at once
  return static_cast<long>(size / 2);
}

long says_it_writes(int, const char*, std::size_t size) {
  ++calls;
  std::fprintf(stderr, "write %d\n", calls);
  return static_cast<long>(size);
}

long says_it_started(int, const char*, std::size_t size) {
  std::fputs("the write started\n", stderr);
  return static_cast<long>(size);
}

/// Writes two lines through `write`, reports what happened on stderr for
/// EXPECT_EXIT to match, and ends as main() does.
void write_two_lines(SinkCalls stand_ins) {
  // SIGQUIT would leave a core file.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // A test run in the background of a shell without job control starts with
  // SIGINT and SIGQUIT ignored, which graphgen would keep.
  std::signal(signal_to_raise, SIG_DFL);
  catch_stop_signals();
  FdSink sink(-1, stand_ins);  // not a pipe: the handler only notes the signal
  const bool first = sink.write_line("12345 6789\n");
  const bool second = sink.write_line("1 2\n");
  for (char& ch : written) {
    ch = ch == '\n' ? '/' : ch;
  }
  std::fprintf(stderr, "first %d second %d wrote [%s] in %d\n", first, second, written.c_str(),
               calls);
  end_by_signal(pending_stop_signal());
}

// Every signal whose default action would end the process, cutting the line.
class StopSignalDeathTest : public testing::TestWithParam<int> {};

TEST_P(StopSignalDeathTest, LinePartlyOutIsFinishedAndTheNextIsNotStarted) {
  signal_to_raise = GetParam();
  EXPECT_EXIT(write_two_lines({.write = half_then_signal}), testing::KilledBySignal(GetParam()),
              "first 1 second 0 wrote \\[12345 6789/\\] in 2");
}

std::vector<int> every_stop_signal() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM,  SIGUSR1,
                              SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,  SIGXCPU,
                              SIGPOLL, SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1};
#ifndef GRAPHGEN_EMULATED
  // qemu-user keeps the last real-time signal for itself.
  signals.push_back(SIGRTMAX);
#endif
  return signals;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalDeathTest, testing::ValuesIn(every_stop_signal()),
                         [](const testing::TestParamInfo<int>& info) {
                           return "signal_" + std::to_string(info.param);
                         });

TEST(FdSinkDeathTest, SecondSignalPartWayThroughALineEndsTheRunAtOnce) {
  EXPECT_EXIT(write_two_lines({.write = two_signals_part_way}), testing::KilledBySignal(SIGTERM),
              "^$");
}

/// Runs `body` with the stop signals caught and a one-page pipe as output.
template <typename Body>
void on_a_pipe(Body body) {
  catch_stop_signals();
  int ends[2];
  if (pipe(ends) != 0) {
    std::exit(3);
  }
  body(ends[1]);
  std::fputs("the run went on\n", stderr);
  std::exit(0);
}

TEST(FdSinkDeathTest, SignalInsideAPipeWriteEndsTheRunInThatCall) {
  // A pipe takes a line whole or not at all, so no line can be cut there.
  EXPECT_EXIT(on_a_pipe([](int fd) {
                FdSink sink(fd, {.write = signal_inside});
                (void)sink.write_line("1 2\n");
              }),
              testing::KilledBySignal(SIGTERM), "^$");
}

TEST(FdSinkDeathTest, SignalBetweenLinesOnAPipeWaitsForTheNextLine) {
  EXPECT_EXIT(on_a_pipe([](int fd) {
                FdSink sink(fd, {.write = says_it_writes});
                (void)sink.write_line("1 2\n");
                std::raise(SIGTERM);
                std::fputs("between\n", stderr);
                (void)sink.write_line("3 4\n");
              }),
              testing::KilledBySignal(SIGTERM), "^write 1\nbetween\n$");
}

/// A stop signal that was only noted, as when it lands right after the
/// writer's last look at it, before a write that can block on `fd`: the run
/// must end by it there, without starting the write.
void note_a_signal_then_write_to(int fd) {
  catch_stop_signals();
  FdSink sink(fd, {.write = says_it_started});
  mark_output_begun();
  take_stop_signal(SIGTERM);
  (void)sink.write_line("1 2\n");
  std::fputs("the run went on\n", stderr);
  std::exit(0);
}

TEST(FdSinkDeathTest, SignalNotedBeforeAPipeWriteEndsTheRunThere) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EXIT(note_a_signal_then_write_to(ends[1]), testing::KilledBySignal(SIGTERM), "^$");
  close(ends[0]);
  close(ends[1]);
}

TEST(FdSinkDeathTest, SignalNotedBeforeATerminalWriteEndsTheRunThere) {
  int terminal = -1;
  int line = -1;
  ASSERT_EQ(openpty(&terminal, &line, nullptr, nullptr, nullptr), 0);
  EXPECT_EXIT(note_a_signal_then_write_to(line), testing::KilledBySignal(SIGTERM), "^$");
  close(line);
  close(terminal);
}

long part_of_a_long_line_then_signal(int, const char* data, std::size_t size) {
  ++calls;
  const std::size_t part = calls == 1 ? 4096 : size;
  written.append(data, part);
  if (calls == 1) {
    std::raise(SIGTERM);  // lands with 4096 of the line's bytes out
  }
  return static_cast<long>(part);
}

TEST(FdSinkDeathTest, LineLongerThanPipeBufOnAPipeIsFinishedBeforeASignalEndsTheRun) {
  // A pipe takes a write of at most PIPE_BUF whole or not at all, not more:
  // a long line can be cut there, and must be finished like any other.
  EXPECT_EXIT(on_a_pipe([](int fd) {
                FdSink sink(fd, {.write = part_of_a_long_line_then_signal});
                (void)sink.write_line(std::string(4999, 'x') + "\n");
                std::fprintf(stderr, "wrote %zu in %d\n", written.size(), calls);
                end_by_signal(pending_stop_signal());
              }),
              testing::KilledBySignal(SIGTERM), "^wrote 5000 in 2\n$");
}

// ---- Waiting for room ----

int waits = 0;

long five_bytes_then_would_block(int, const char* data, std::size_t size) {
  ++calls;
  if (calls == 2) {
    errno = EAGAIN;
    return -1;
  }
  const std::size_t part = calls == 1 ? 5 : size;
  written.append(data, part);
  return static_cast<long>(part);
}

int signal_during_the_first_wait(int, bool) {
  if (++waits == 1) {
    std::raise(SIGTERM);
    return EINTR;
  }
  return 0;
}

TEST(FdSinkDeathTest, SignalWhileWaitingForRoomPartWayThroughALineLetsItFinish) {
  signal_to_raise = SIGTERM;
  EXPECT_EXIT(
      write_two_lines({.write = five_bytes_then_would_block, .wait = signal_during_the_first_wait}),
      testing::KilledBySignal(SIGTERM), "first 1 second 0 wrote \\[12345 6789/\\] in 3");
}

long would_block_the_first_time(int, const char* data, std::size_t size) {
  if (++calls == 1) {
    errno = EAGAIN;
    return -1;
  }
  written.append(data, size);
  return static_cast<long>(size);
}

/// A pipe write that has to wait: a signal that lands as the write is tried
/// again, with nothing of the line out, ends the run inside that call.
long would_block_then_signal_at_the_retry(int fd, const char* data, std::size_t size) {
  if (calls == 1) {
    std::raise(SIGTERM);
  }
  const long put = would_block_the_first_time(fd, data, size);
  if (put > 0) {
    std::fputs("the retry wrote the line\n", stderr);
  }
  return put;
}

int room_at_once(int, bool) {
  return 0;
}

TEST(FdSinkDeathTest, SignalAsAPipeWriteIsRetriedEndsTheRunWithNothingMoreOut) {
  EXPECT_EXIT(on_a_pipe([](int fd) {
                FdSink sink(fd,
                            {.write = would_block_then_signal_at_the_retry, .wait = room_at_once});
                (void)sink.write_line("1 2\n");
              }),
              testing::KilledBySignal(SIGTERM), "^$");
}

/// A pipe write that takes the first of two whole lines; a signal lands as
/// the second is tried, with nothing of it out.
long first_line_then_signal_at_the_retry(int, const char*, std::size_t size) {
  if (++calls == 1) {
    return 4;  // "1 2\n"
  }
  std::raise(SIGTERM);
  std::fputs("the retry wrote the rest\n", stderr);
  return static_cast<long>(size);
}

TEST(FdSinkDeathTest, SignalAsTheRestOfABlockIsRetriedEndsTheRunWithNothingMoreOut) {
  EXPECT_EXIT(on_a_pipe([](int fd) {
                FdSink sink(fd, {.write = first_line_then_signal_at_the_retry}, Buffering::kBlocks);
                (void)sink.write_line("1 2\n");
                (void)sink.write_line("3 4\n");
                (void)sink.flush();
              }),
              testing::KilledBySignal(SIGTERM), "^$");
}

int wait_fails_the_first_time(int, bool) {
  return ++waits == 1 ? ENOMEM : 0;
}

/// For the sink tests that run in the test process itself: the stand-ins
/// start afresh, and the process is left as if no line had been written, as
/// the signal tests that follow expect.
class FdSinkInProcess : public testing::Test {
 protected:
  void SetUp() override {
    calls = 0;
    waits = 0;
    written.clear();
  }
  void TearDown() override {
    reset_stop_state();
    SetUp();
  }
};

TEST_F(FdSinkInProcess, FailedWaitForRoomIsAWriteError) {
  FdSink sink(-1, {.write = would_block_the_first_time, .wait = wait_fails_the_first_time});
  EXPECT_FALSE(sink.write_line("20 10\n"));
  EXPECT_EQ(sink.error_message(), std::strerror(ENOMEM));
  // Given up on, not waited on again, and nothing written.
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(written, "");
}

// ---- Cutting a regular file back ----

/// A write of a regular file that takes at most `kFirst` bytes, then fails
/// as a file size limit would.
template <std::size_t kFirst>
long bytes_then_too_large(int fd, const char* data, std::size_t size) {
  if (++calls == 1) {
    return static_cast<long>(write(fd, data, std::min(size, kFirst)));
  }
  errno = EFBIG;
  return -1;
}

std::int64_t position_fails(int) {
  errno = EIO;
  return -1;
}

TEST_F(FdSinkInProcess, FileThatCannotBeCutBackIsSaidToEndInAnIncompleteLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  FdSink sink(fileno(file), {.write = bytes_then_too_large<5>, .position = position_fails});
  EXPECT_FALSE(sink.write_line("12345 6789\n"));
  EXPECT_EQ(sink.error_message(), std::string(std::strerror(EFBIG)) +
                                      "; the last line is incomplete: " + std::strerror(EIO));
  std::fclose(file);
}

// ---- Reading ----

int reads = 0;

long counted_read(int fd, unsigned char* buffer, std::size_t size) {
  ++reads;
  return static_cast<long>(read(fd, buffer, size));
}

TEST(FdSource, RegularFileIsReadInBlocks) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string input = std::string(10000, ' ') + "20 10 3\nrest";
  ASSERT_EQ(std::fwrite(input.data(), 1, input.size(), file), input.size());
  std::rewind(file);
  reads = 0;
  FdSource source(fileno(file), counted_read);
  std::string taken;
  while (taken.empty() || taken.back() != '\n') {
    const int byte = source.next();
    ASSERT_GE(byte, 0);
    taken += static_cast<char>(byte);
  }
  source.finish();
  EXPECT_EQ(taken, input.substr(0, 10008));
  // 10012 bytes in blocks of 4096; a byte at a time would be 10008 reads.
  EXPECT_EQ(reads, 3);
  // What was read ahead is given back: the file stands just after the
  // newline that ended the 3.
  EXPECT_EQ(lseek(fileno(file), 0, SEEK_CUR), 10008);
  std::fclose(file);
}

TEST(FdSinkDeathTest, WriteInterruptedBeforeAnyByteIsNotRetried) {
  EXPECT_EXIT(write_two_lines({.write = interrupted_before_any_byte}),
              testing::KilledBySignal(SIGTERM), "first 0 second 0 wrote \\[\\] in 1");
}

// ---- Blocks ----

std::vector<std::string> writes;

long records_each_write(int, const char* data, std::size_t size) {
  writes.emplace_back(data, size);
  return static_cast<long>(size);
}

struct BlockTarget {
  const char* name;
  bool pipe;
  std::size_t block;  // the largest write expected
};

void PrintTo(const BlockTarget& target, std::ostream* os) {
  *os << target.name;
}

class FdSinkBlockTest : public FdSinkInProcess, public testing::WithParamInterface<BlockTarget> {};

TEST_P(FdSinkBlockTest, BlocksHoldWholeLinesAsManyAsFit) {
  int ends[2] = {-1, -1};
  if (GetParam().pipe) {
    ASSERT_EQ(pipe(ends), 0);
  }
  writes.clear();
  std::vector<std::string> lines;
  std::string all;
  {
    FdSink sink(ends[1], {.write = records_each_write}, Buffering::kBlocks);
    // Lines of 4 to 12 bytes, so that most blocks would end inside a line.
    for (int i = 1; i <= 30000; ++i) {
      lines.push_back(std::to_string(i) + " " + std::to_string(i * 7 % 30011) + "\n");
      all += lines.back();
      ASSERT_TRUE(sink.write_line(lines.back()));
    }
    ASSERT_TRUE(sink.flush());
  }
  ASSERT_GT(writes.size(), 2u);
  std::string joined;
  std::size_t lines_before = 0;
  for (std::size_t w = 0; w < writes.size(); ++w) {
    const std::string& block = writes[w];
    joined += block;
    EXPECT_LE(block.size(), GetParam().block);
    EXPECT_EQ(block.back(), '\n') << "write " << w;
    lines_before += static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
    if (w + 1 < writes.size()) {
      // Full: the next line would not have fitted.
      EXPECT_GT(block.size() + lines[lines_before].size(), GetParam().block) << "write " << w;
    }
  }
  EXPECT_TRUE(joined == all);
  if (GetParam().pipe) {
    close(ends[0]);
    close(ends[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FdSinkBlockTest,
                         testing::Values(BlockTarget{"pipe", true, PIPE_BUF},
                                         BlockTarget{"other", false, 65536}),
                         [](const testing::TestParamInfo<BlockTarget>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FdSinkInProcess, LineLongerThanABlockGoesOutByItselfInOrder) {
  // A line of --groups can hold thousands of labels: past a pipe's block
  // it goes out whole by itself, after the lines gathered before it.
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe(ends), 0);
  writes.clear();
  const std::string long_line = std::string(PIPE_BUF + 100, '7') + "\n";
  {
    FdSink sink(ends[1], {.write = records_each_write}, Buffering::kBlocks);
    ASSERT_TRUE(sink.write_line("1 2\n"));
    ASSERT_TRUE(sink.write_line(long_line));
    ASSERT_TRUE(sink.write_line("3 4\n"));
    ASSERT_TRUE(sink.flush());
  }
  EXPECT_EQ(writes, (std::vector<std::string>{"1 2\n", long_line, "3 4\n"}));
  close(ends[0]);
  close(ends[1]);
}

long writes_nothing(int, const char*, std::size_t) {
  ++calls;
  return 0;
}

TEST_F(FdSinkInProcess, WriteThatTakesNothingIsAnIoErrorNotARetry) {
  // write(2) returning 0 for a non-empty write makes no progress: retried,
  // it would loop for ever.
  for (const Buffering buffering : {Buffering::kLines, Buffering::kBlocks}) {
    calls = 0;
    FdSink sink(-1, {.write = writes_nothing}, buffering);
    EXPECT_FALSE(sink.write_line("20 10\n") && sink.flush());
    EXPECT_EQ(sink.error_message(), std::strerror(EIO));
    EXPECT_EQ(calls, 1);
  }
}

// ---- Room in line mode ----

/// Puts `lines` into the sink's room and hands them over, as the edge lines
/// are written.
bool fill_room(FdSink& sink, std::string_view lines) {
  std::size_t bytes = lines.size();
  char* const at = sink.room(bytes);
  if (at == nullptr || bytes < lines.size()) {
    return false;
  }
  std::memcpy(at, lines.data(), lines.size());
  return sink.filled(lines.size());
}

long fails_at_the_second_write(int, const char* data, std::size_t size) {
  if (++calls == 2) {
    errno = EIO;
    return -1;
  }
  writes.emplace_back(data, size);
  return static_cast<long>(size);
}

TEST_F(FdSinkInProcess, RoomInLineModeGoesOutALineAWrite) {
  writes.clear();
  for (const std::string_view line_end : {kLf, kCrLf}) {
    SCOPED_TRACE(line_end.size());
    writes.clear();
    FdSink sink(-1, {.write = records_each_write}, Buffering::kLines, line_end);
    EXPECT_TRUE(sink.offers_room());
    const std::string end(line_end);
    ASSERT_TRUE(fill_room(sink, "12345 6789" + end + "1 2" + end));
    ASSERT_TRUE(fill_room(sink, "3 4" + end));
    EXPECT_EQ(writes, (std::vector<std::string>{"12345 6789" + end, "1 2" + end, "3 4" + end}));
  }
}

TEST_F(FdSinkInProcess, RoomInLineModeStopsAtTheFirstFailedLine) {
  writes.clear();
  FdSink sink(-1, {.write = fails_at_the_second_write});
  EXPECT_FALSE(fill_room(sink, "12345 6789\n1 2\n3 4\n"));
  EXPECT_EQ(sink.error_message(), std::strerror(EIO));
  // The third line was never tried.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(writes, std::vector<std::string>{"12345 6789\n"});
}

/// Writes three lines through the room of a sink in line mode, reports on
/// stderr as write_two_lines() does, and ends as main() does.
void fill_room_in_line_mode(SinkCalls stand_ins) {
  std::signal(SIGTERM, SIG_DFL);
  catch_stop_signals();
  FdSink sink(-1, stand_ins);  // not a pipe: the handler only notes the signal
  const bool filled = fill_room(sink, "12345 6789\n1 2\n3 4\n");
  for (char& ch : written) {
    ch = ch == '\n' ? '/' : ch;
  }
  std::fprintf(stderr, "filled %d wrote [%s] in %d\n", filled, written.c_str(), calls);
  end_by_signal(pending_stop_signal());
}

TEST(FdSinkDeathTest, SignalPartWayThroughALineOfRoomFinishesItAndStartsNoOther) {
  signal_to_raise = SIGTERM;
  EXPECT_EXIT(fill_room_in_line_mode({.write = half_then_signal}), testing::KilledBySignal(SIGTERM),
              "filled 0 wrote \\[12345 6789/\\] in 2");
}

/// Writes three lines in block mode through `write`, reports on stderr as
/// write_two_lines() does, and ends as main() does.
void write_a_block(SinkCalls stand_ins) {
  std::signal(SIGTERM, SIG_DFL);
  catch_stop_signals();
  FdSink sink(-1, stand_ins, Buffering::kBlocks);  // not a pipe: the handler only notes
  const bool gathered =
      sink.write_line("12345 6789\n") && sink.write_line("1 2\n") && sink.write_line("3 4\n");
  const bool flushed = sink.flush();
  for (char& ch : written) {
    ch = ch == '\n' ? '/' : ch;
  }
  std::fprintf(stderr, "gathered %d flushed %d wrote [%s] in %d\n", gathered, flushed,
               written.c_str(), calls);
  end_by_signal(pending_stop_signal());
}

TEST(FdSinkDeathTest, SignalPartWayThroughABlockFinishesOnlyTheLineInHand) {
  signal_to_raise = SIGTERM;
  // The first write takes 9 of the block's 19 bytes, and the signal lands.
  EXPECT_EXIT(write_a_block({.write = half_then_signal}), testing::KilledBySignal(SIGTERM),
              "gathered 1 flushed 0 wrote \\[12345 6789/\\] in 2");
}

TEST_F(FdSinkInProcess, BlockCutShortInAFileIsCutBackToItsLastWholeLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    FdSink sink(fileno(file), {.write = bytes_then_too_large<13>}, Buffering::kBlocks);
    ASSERT_TRUE(sink.write_line("12345 6789\n"));
    ASSERT_TRUE(sink.write_line("1 2\n"));
    EXPECT_FALSE(sink.flush());
    EXPECT_EQ(sink.error_message(), std::strerror(EFBIG));
  }
  // 13 bytes went out: the first line and "1 ", which is cut off again.
  std::rewind(file);
  std::array<char, 64> content{};
  const std::size_t size = std::fread(content.data(), 1, content.size(), file);
  EXPECT_EQ(std::string(content.data(), size), "12345 6789\n");
  std::fclose(file);
}

}  // namespace
}  // namespace graphgen
