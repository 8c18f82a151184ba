// The built graphgen binary with its parameters on the command line.

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace graphgen::e2e {
namespace {

struct Invocation {
  std::vector<std::string> args;
  int status;
  std::string_view out;
  std::vector<std::string_view> names = {};  // what the message names, when one is due
};

void PrintTo(const Invocation& c, std::ostream* os) {
  for (const std::string& arg : c.args) {
    *os << testing::PrintToString(arg) << ' ';
  }
}

class InvocationTest : public testing::TestWithParam<Invocation> {};

TEST_P(InvocationTest, GivesTheStatusAndBytesExpected) {
  const Invocation& c = GetParam();
  const Finished f = run_with_args(c.args);
  expect_exit(f, c.status);
  EXPECT_EQ(f.out, c.out);
  if (c.status == 0) {
    EXPECT_EQ(f.err, "");
  } else {
    expect_message(f, c.names);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvocationTest,
    testing::Values(
        // The documented cases, as on standard input; seed 2003 is the default.
        Invocation{{"20", "10", "3"}, 0, kTwentyTenThree},
        Invocation{{"0x14", "0xA", "+3"}, 0, kTwentyTenThree},
        Invocation{{"20", "10", "3", "2003"}, 0, kTwentyTenThree},
        Invocation{{"20", "10", "3", "0x7D3"}, 0, kTwentyTenThree},
        Invocation{{"10", "5", "1"}, 0, kTenFiveOne},
        // k = 2, m = 3, n = 7 leaves one choice for every cut point, whatever
        // the seed; the labels still follow the stream.
        Invocation{{"7", "3", "2"}, 0, "7 3\n1 4\n1 4\n5 3\n"},
        Invocation{{"20", "0", "0", "12345"}, 0, "20 0\n"},
        Invocation{{"--version"}, 0, "graphgen " GRAPHGEN_VERSION "\n"},
        // Refusals: status 2, one line, nothing on standard output.
        Invocation{{"20", "10", "08"}, 2, "", {"k must", "\"08\"", "write 8"}},
        Invocation{{"020", "10", "3"}, 2, "", {"n must", "\"020\"", "write 16"}},
        Invocation{{"20", "10", "3", "-1"}, 2, "", {"seed must", "read -1"}},
        Invocation{{"99999999999", "10", "3"}, 2, "", {"n must", "read 99999999999"}},
        Invocation{{"20", "10", "250"}, 2, "", {"k must", "read 250", "n=20 m=10 k=250"}},
        Invocation{{"3", "10", "20"}, 2, "", {"n must", "read 3", "n=3 m=10 k=20"}},
        Invocation{{"20,10,3"}, 2, "", {"1 argument", "commas"}},

        // The seed that decided is named: 12 10 3 5 fits.
        Invocation{{"12", "10", "3"}, 2, "", {"3 groups", "seed 2003", "read 12"}},
        Invocation{{"12", "10", "3", "7"}, 2, "", {"3 groups", "seed 7", "read 12"}},
        Invocation{{"20", "10"}, 2, "", {"2 arguments", "--help"}},
        Invocation{{"-x"}, 2, "", {"'-x'", "--help"}}));

TEST(CommandLine, HelpStandsAlone) {
  // The usage, every option, the limits and the exit statuses, without
  // needing the manual page; -h is --help.
  for (const char* option : {"--help", "-h"}) {
    const Finished f = run_with_args({option});
    expect_exit(f, 0);
    EXPECT_EQ(f.err, "");
    EXPECT_EQ(f.out.rfind("Usage: graphgen [OPTION]... N M K [SEED]\n"
                          "       graphgen [OPTION]... < FILE",
                          0),
              0u)
        << f.out;
    for (const char* part :
         {"-o, --output=FILE", "--groups=FILE", "--line-buffered", "-h, --help", "--version",
          "1 <= N <= 30000, 0 <= K <= 200", "K+1 <= M <= 32768", "N >= 4K-1", "7K-7",
          "--fitting-seeds=A..B", "Exit status: 0", "128+S", "man graphgen"}) {
      EXPECT_NE(f.out.find(part), std::string::npos) << part;
    }
  }
}

TEST(CommandLine, WhatPrintsInsteadOfTheCaseThatCannotBeWrittenIsAWriteError) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"--digest", "20", "10", "3"},
                                               {"--stats", "20", "10", "3"},
                                               {"--fitting-seeds=0..9", "20", "10", "3"}}) {
    SCOPED_TRACE(args[0]);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0) << "no /dev/full on this machine";
    Child child = spawn({.stdout_fd = full, .args = args});
    close(full);
    const Finished f = finish(child);
    expect_exit(f, 1);
    expect_message(f, {"write error", std::strerror(ENOSPC)});
  }
}

TEST(CommandLine, HelpUnderAFileSizeLimitIsCutToWholeLines) {
  // One line per write: the limit refuses the first line that does not fit
  // whole, and nothing of it is left in the file.
  const std::string help = run_with_args({"--help"}).out;
  constexpr long kLimit = 300;
  ASSERT_GT(help.size(), static_cast<std::size_t>(kLimit));
  const TempFile file("");
  const int out = open(file.path().c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(out, 0);
  Child child = spawn({.stdout_fd = out, .file_size_limit = kLimit, .args = {"--help"}});
  close(out);
  const Finished f = finish(child);
  expect_exit(f, 1);
  expect_message(f, {"write error", std::strerror(EFBIG)});
  const std::size_t last_newline = help.rfind('\n', kLimit - 1);
  EXPECT_EQ(file_content(file.path()), help.substr(0, last_newline + 1));
}

/// What graphgen writes into a new regular file for `args`.
std::string written_to_a_file(const std::vector<std::string>& args) {
  const TempFile file("");
  const int out = open(file.path().c_str(), O_WRONLY | O_TRUNC);
  EXPECT_GE(out, 0);
  Child child = spawn({.stdout_fd = out, .args = args});
  close(out);
  expect_exit(finish(child), 0);
  return file_content(file.path());
}

TEST(CommandLine, SameBytesInEveryFormAndMode) {
  // Blocks of 4096 bytes on a pipe and of 64 KiB in a file, lines on
  // standard input and with --line-buffered: the same bytes. The first two
  // cases cross many block ends that would fall inside a line.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"30000", "100000", "1"},
                                             {"30000", "32768", "200"},
                                             {"60", "300", "10"},
                                             {"13", "10", "3"}}) {
    const std::string case_name = args[0] + " " + args[1] + " " + args[2];
    const Finished from_stdin = run_with_pipes(case_name + "\n");
    expect_exit(from_stdin, 0);
    std::vector<std::string> line_buffered = args;
    line_buffered.insert(line_buffered.begin(), "--line-buffered");
    for (const Finished& f : {run_with_args(args), run_with_args(line_buffered)}) {
      expect_exit(f, 0);
      EXPECT_EQ(f.err, "");
      EXPECT_TRUE(f.out == from_stdin.out) << case_name;
    }
    EXPECT_TRUE(written_to_a_file(args) == from_stdin.out) << case_name << ", into a file";
  }
}

struct Writes {
  const char* name;
  std::vector<std::string> args;  // none: n m k on standard input
  bool in_blocks;
};

void PrintTo(const Writes& w, std::ostream* os) {
  *os << w.name;
}

class WritesTest : public testing::TestWithParam<Writes> {};

TEST_P(WritesTest, EachWriteHoldsWholeLinesOneOrABlock) {
  // A datagram socket keeps the bounds of every write: each read returns
  // what one write(2) gave, whole.
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  const int size = 1 << 20;
  setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
  Child child = spawn({.stdout_fd = ends[1], .args = GetParam().args});
  close(ends[1]);
  if (GetParam().args.empty()) {
    write_all(child.stdin_write, "30000 100000 1\n");
    close_if_open(child.stdin_write);
  }
  std::vector<char> packet(1 << 17);
  std::string out;
  std::size_t packets = 0;
  std::size_t largest = 0;
  for (ssize_t got = 0; (got = recv(ends[0], packet.data(), packet.size(), 0)) > 0; ++packets) {
    const std::string_view lines(packet.data(), static_cast<std::size_t>(got));
    ASSERT_EQ(lines.back(), '\n') << "write " << packets;
    const auto line_ends = std::count(lines.begin(), lines.end(), '\n');
    if (!GetParam().in_blocks) {
      ASSERT_EQ(line_ends, 1) << "write " << packets;
    }
    largest = std::max(largest, lines.size());
    out.append(lines);
  }
  close(ends[0]);
  expect_exit(finish(child), 0);
  EXPECT_TRUE(out == run_with_pipes("30000 100000 1\n").out);
  if (GetParam().in_blocks) {
    EXPECT_LE(largest, 65536u);
    EXPECT_GT(largest, 65536u - 12);  // a full block: the next line would not fit
    EXPECT_LT(packets, 20u);
  } else {
    EXPECT_EQ(packets, 100001u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, WritesTest,
    testing::Values(Writes{"arguments", {"30000", "100000", "1"}, true},
                    Writes{"line_buffered", {"--line-buffered", "30000", "100000", "1"}, false},
                    Writes{"standard_input", {}, false}),
    [](const testing::TestParamInfo<Writes>& info) { return std::string(info.param.name); });

TEST(CommandLine, ReaderThatClosesEarlyEndsTheRunAtOnce) {
  // graphgen 30000 100000000 1 | head -c 100: about a gigabyte that nobody
  // wants. The first write after the reader has gone ends the run by SIGPIPE.
  Child child = spawn({.args = {"30000", "100000000", "1"}});
  std::string first(100, '\0');
  std::size_t got = 0;
  while (got < first.size()) {
    const ssize_t part = read(child.stdout_read, first.data() + got, first.size() - got);
    ASSERT_GT(part, 0);
    got += static_cast<std::size_t>(part);
  }
  EXPECT_EQ(first.rfind("30000 100000000\n", 0), 0u);
  close_if_open(child.stdout_read);
  const auto started = std::chrono::steady_clock::now();
  const Finished f = finish(child);
  expect_killed_by(f, SIGPIPE);
  // Not a timed assertion of speed: the guard against a run that goes on
  // writing into nothing for minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(CommandLine, EachSeedItsOwnValidCase) {
  const Finished seven = run_with_args({"30000", "32768", "200", "7"});
  const Finished eight = run_with_args({"30000", "32768", "200", "8"});
  const Finished plain = run_with_args({"30000", "32768", "200"});
  for (const Finished* f : {&seven, &eight}) {
    expect_exit(*f, 0);
    EXPECT_EQ(f->err, "");
    ASSERT_EQ(f->out.rfind("30000 32768\n", 0), 0u);
    EXPECT_EQ(count_edge_lines(std::string_view(f->out).substr(12), 30000), 32768u);
  }
  EXPECT_NE(seven.out, eight.out);
  EXPECT_NE(seven.out, plain.out);
}

TEST(CommandLine, LeavesStandardInputAlone) {
  // Standard input is a pipe that stays open and already holds a line: the
  // run neither waits for it nor takes a byte of it.
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  write_all(in[1], "10 5 1\n");
  Child child = spawn({.stdin_fd = in[0], .args = {"20", "10", "3"}});
  const Finished f = finish(child);
  expect_exit(f, 0);
  EXPECT_EQ(f.out, kTwentyTenThree);
  int held = 0;
  ASSERT_EQ(ioctl(in[0], FIONREAD, &held), 0);
  EXPECT_EQ(held, 7);
  close(in[0]);
  close(in[1]);
}

}  // namespace
}  // namespace graphgen::e2e
