// Runs the built graphgen binary through real pipes and files.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/e2e/e2e_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace graphgen::e2e {
namespace {

TEST(EndToEnd, PipeInPipeOut) {
  const Finished f = run_with_pipes("20 10 3\n");
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  EXPECT_EQ(f.out, kTwentyTenThree);
}

TEST(EndToEnd, FileInFileOut) {
  const TempFile in("0x14\r\n0xA\r\n3\r\n");
  const TempFile out("old content that must go away\n");
  const int in_fd = open(in.path().c_str(), O_RDONLY);
  const int out_fd = open(out.path().c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(in_fd, 0);
  ASSERT_GE(out_fd, 0);
  Child child = spawn({in_fd, out_fd});
  close(in_fd);
  close(out_fd);
  const Finished f = finish(child);
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  EXPECT_EQ(file_content(out.path()), kTwentyTenThree);
}

TEST(EndToEnd, AnswersALineWhileTheInputStaysOpen) {
  // As when the line is typed at a terminal: the input is never closed.
  Child child = spawn({});
  write_all(child.stdin_write, "10 5 1\n");
  // finish() reads both outputs to their end before it closes the input.
  const Finished f = finish(child);
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  EXPECT_EQ(f.out, kTenFiveOne);
}

TEST(EndToEnd, RunsSharingOneInputEachTakeTheirOwnLine) {
  // As in: printf '20 10 3\n10 5 1\n' | { graphgen > 1.in; graphgen > 2.in; }
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  write_all(in[1], "20 10 3\n10 5 1\n");
  close(in[1]);
  for (const std::string_view expected : {kTwentyTenThree, kTenFiveOne}) {
    Child child = spawn({.stdin_fd = in[0]});
    const Finished f = finish(child);
    expect_exit(f, 0);
    EXPECT_EQ(f.out, expected);
  }
  close(in[0]);
}

TEST(EndToEnd, RunsSharingOneInputFileEachTakeTheirOwnLine) {
  // A file is read ahead in blocks: each run must give back what it did not
  // use, to the byte after its third number, for the next run to read.
  const TempFile input("20 10 3\n10 5 1\n");
  const int in = open(input.path().c_str(), O_RDONLY);
  ASSERT_GE(in, 0);
  for (const auto& [expected, offset] :
       {std::pair{kTwentyTenThree, 8}, std::pair{kTenFiveOne, 15}}) {
    Child child = spawn({.stdin_fd = in});
    const Finished f = finish(child);
    expect_exit(f, 0);
    EXPECT_EQ(f.out, expected);
    EXPECT_EQ(lseek(in, 0, SEEK_CUR), offset);
  }
  close(in);
}

struct Rejected {
  std::string_view input;
  std::vector<std::string_view> names;  // what the message names
};

void PrintTo(const Rejected& r, std::ostream* os) {
  *os << testing::PrintToString(r.input);
}

class RejectedTest : public testing::TestWithParam<Rejected> {};

TEST_P(RejectedTest, ExitsTwoWithOneLineAndNoOutput) {
  const Finished f = run_with_pipes(GetParam().input);
  expect_exit(f, 2);
  EXPECT_EQ(f.out, "");
  expect_message(f, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    EveryReason, RejectedTest,
    testing::Values(
        // Numbers that cannot be read.
        Rejected{"", {"n must", "read end of input"}},
        Rejected{"20 10\n", {"k must", "read end of input"}},
        Rejected{"20 ten 3\n", {"m must", "read 't'"}},
        Rejected{"20 1o 3\n", {"k must", "read 'o'"}},
        Rejected{"20 10 -\n", {"k must", "read a sign"}},
        Rejected{"0x 10 3\n", {"n must", "read '0x'"}},
        Rejected{"20 10\x1a 3\n", {"k must", "read end of input"}},
        Rejected{"\xef\xbb\xbf"
                 "20 10 3\n",
                 {"n must", "byte-order mark"}},
        // 99999999999 - 23 * 2^32 = 1215752191.
        Rejected{"99999999999 10 3\n", {"n must", "read 99999999999", "1215752191"}},
        // 4294967297 = 2^32 + 1: the message shows m's own literal.
        Rejected{"20 4294967297 3\n", {"m must", "read 4294967297"}},
        Rejected{"5 4294967297 0\n", {"m must", "read 4294967297"}},
        // Values outside the limits, parameter by parameter.
        Rejected{"20 10 250\n", {"k must", "read 250"}},
        Rejected{"20 10 -1\n", {"k must", "read -1"}}, Rejected{"0 10 0\n", {"n must", "read 0"}},
        // "08" reads as 0 and leaves the 8 unread: k is 0, and m must be too.
        Rejected{"20 10 08\n", {"m must", "read 10"}},
        Rejected{"30001 10 1\n", {"n must", "read 30001"}},
        Rejected{"20 -1 1\n", {"m must", "read -1"}}, Rejected{"1 1 1\n", {"n must", "read 1"}},
        Rejected{"20 3 3\n", {"m must", "read 3"}},
        Rejected{"20 32769 2\n", {"m must", "read 32769"}},
        Rejected{"4 10 2\n", {"n must", "read 4"}}, Rejected{"6 10 3\n", {"n must", "read 6"}},
        // Below the bound, the draws left no room for the third group.
        Rejected{"12 10 3\n", {"n is too small", "seed 2003", "read 12"}}));

TEST(EndToEnd, BelowTheBoundAcceptedBesideRejected) {
  // 13 10 3 finds room where 12 10 3 (above) does not.
  const Finished f = run_with_pipes("13 10 3\n");
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  EXPECT_EQ(std::count(f.out.begin(), f.out.end(), '\n'), 11);
}

TEST(EndToEnd, UnreadableInputIsAReadError) {
  const int directory = open("/", O_RDONLY);
  ASSERT_GE(directory, 0);
  Child child = spawn({.stdin_fd = directory});
  close(directory);
  const Finished f = finish(child);
  expect_exit(f, 1);
  EXPECT_EQ(f.out, "");
  expect_message(f, {"read error", std::strerror(EISDIR)});
}

TEST(EndToEnd, FullDiskIsAWriteError) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0) << "no /dev/full on this machine";
  Child child = spawn({-1, full});
  close(full);
  write_all(child.stdin_write, "20 10 3\n");
  const Finished f = finish(child);
  expect_exit(f, 1);
  expect_message(f, {"write error", std::strerror(ENOSPC)});
}

/// Starts a run far too long to finish, reads its first line, then closes
/// the reading end.
Child start_and_close_after_first_line(bool ignore_sigpipe) {
  Child child = spawn({-1, -1, ignore_sigpipe});
  write_all(child.stdin_write, "30000 2147483647 1\n");
  close_if_open(child.stdin_write);
  std::string first;
  char ch = 0;
  while (first.find('\n') == std::string::npos && read(child.stdout_read, &ch, 1) == 1) {
    first += ch;
  }
  EXPECT_EQ(first, "30000 2147483647\n");
  close_if_open(child.stdout_read);
  return child;
}

TEST(EndToEnd, ReaderThatClosesEarlyEndsTheRunQuietly) {
  // As in "graphgen < in | head -1": the default SIGPIPE ends the run.
  Child child = start_and_close_after_first_line(false);
  const Finished f = finish(child);
  ASSERT_TRUE(WIFSIGNALED(f.status)) << "status " << f.status;
  EXPECT_EQ(WTERMSIG(f.status), SIGPIPE);
  EXPECT_EQ(f.err, "");
}

TEST(EndToEnd, ClosedPipeWithSigpipeIgnoredIsAWriteError) {
  Child child = start_and_close_after_first_line(true);
  const Finished f = finish(child);
  expect_exit(f, 1);
  expect_message(f, {"write error", std::strerror(EPIPE)});
}

TEST(EndToEnd, KilledRunLeavesWholeLines) {
  Child child = spawn({});
  write_all(child.stdin_write, "30000 2147483647 1\n");
  close_if_open(child.stdin_write);
  std::string out;
  char buffer[1000];
  while (out.size() < 100000) {
    const ssize_t got = read(child.stdout_read, buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    out.append(buffer, static_cast<std::size_t>(got));
  }
  kill(child.pid, SIGKILL);
  out += finish(child).out;
  // Every line after the header is "a b" with both labels in 1..30000.
  count_edge_lines(std::string_view(out).substr(out.find('\n') + 1), 30000);
}

}  // namespace
}  // namespace graphgen::e2e
