#include "generator/fd_stream.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "generator/stop_signals.h"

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
void write_two_lines(FdSink::WriteCall write) {
  // SIGQUIT would leave a core file.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // A test run in the background of a shell without job control starts with
  // SIGINT and SIGQUIT ignored, which graphgen would keep.
  std::signal(signal_to_raise, SIG_DFL);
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

// Every signal whose default action would end the process, cutting the line.
class StopSignalDeathTest : public testing::TestWithParam<int> {};

TEST_P(StopSignalDeathTest, LinePartlyOutIsFinishedAndTheNextIsNotStarted) {
  signal_to_raise = GetParam();
  EXPECT_EXIT(write_two_lines(half_then_signal), testing::KilledBySignal(GetParam()),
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
  EXPECT_EXIT(write_two_lines(two_signals_part_way), testing::KilledBySignal(SIGTERM), "^$");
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
                FdSink sink(fd, signal_inside);
                (void)sink.write_line("1 2\n");
              }),
              testing::KilledBySignal(SIGTERM), "^$");
}

TEST(FdSinkDeathTest, SignalBetweenLinesOnAPipeWaitsForTheNextLine) {
  EXPECT_EXIT(on_a_pipe([](int fd) {
                FdSink sink(fd, says_it_writes);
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
  FdSink sink(fd, says_it_started);
  mark_output_begun();
  stop_detail::pending = SIGTERM;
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

TEST(FdSinkDeathTest, WriteInterruptedBeforeAnyByteIsNotRetried) {
  EXPECT_EXIT(write_two_lines(interrupted_before_any_byte), testing::KilledBySignal(SIGTERM),
              "first 0 second 0 wrote \\[\\] in 1");
}

}  // namespace
}  // namespace graphgen
