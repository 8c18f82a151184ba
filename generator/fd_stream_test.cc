#include "generator/fd_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "generator/stop_signals.h"

namespace graphgen {
namespace {

// A stand-in for write(2) that lets a stop signal land at a chosen moment.
std::string written;
int calls = 0;

long half_then_signal(int, const char* data, std::size_t size) {
  ++calls;
  const std::size_t part = calls == 1 ? size / 2 : size;
  written.append(data, part);
  if (calls == 1) {
    std::raise(SIGTERM);  // lands while the line is partly out
  }
  return static_cast<long>(part);
}

long interrupted_before_any_byte(int, const char*, std::size_t) {
  ++calls;
  std::raise(SIGTERM);  // as when a blocked write is interrupted
  errno = EINTR;
  return -1;
}

/// Writes two lines through `write`, reports what happened on stderr for
/// EXPECT_EXIT to match, and ends as main() does.
void write_two_lines(FdSink::WriteCall write) {
  catch_stop_signals();
  FdSink sink(-1, write);  // not a pipe: the handler only notes the signal
  const bool first = sink.write_line("12345 6789\n");
  const bool second = sink.write_line("1 2\n");
  for (char& ch : written) {
    ch = ch == '\n' ? '/' : ch;
  }
  std::fprintf(stderr, "first %d second %d wrote [%s] in %d\n", first, second, written.c_str(),
               calls);
  end_by_signal(pending_stop_signal());
}

TEST(FdSinkDeathTest, LinePartlyOutIsFinishedAndTheNextIsNotStarted) {
  EXPECT_EXIT(write_two_lines(half_then_signal), testing::KilledBySignal(SIGTERM),
              "first 1 second 0 wrote \\[12345 6789/\\] in 2");
}

TEST(FdSinkDeathTest, WriteInterruptedBeforeAnyByteIsNotRetried) {
  EXPECT_EXIT(write_two_lines(interrupted_before_any_byte), testing::KilledBySignal(SIGTERM),
              "first 0 second 0 wrote \\[\\] in 1");
}

}  // namespace
}  // namespace graphgen
