// The built graphgen binary under real faults: non-blocking descriptors, a
// file-size limit, a full disk, stop signals and a typed line at a terminal.

#include <fcntl.h>
#include <linux/fs.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace graphgen::e2e {
namespace {

/// What a run writes when nothing goes wrong, to compare a faulty run with.
std::string full_output(std::string_view input) {
  const Finished f = run_with_pipes(input);
  EXPECT_EQ(f.err, "");
  return f.out;
}

/// `text` up to and including its last newline at or before `size` bytes.
std::string whole_lines_within(const std::string& text, std::size_t size) {
  const std::size_t last = text.rfind('\n', size - 1);
  return last == std::string::npos ? "" : text.substr(0, last + 1);
}

// ---- Non-blocking descriptors ----

class SlowReaderTest : public testing::TestWithParam<Form> {};

TEST_P(SlowReaderTest, NonBlockingOutputWaitsForIt) {
  // A one-page pipe that the test lets fill up before it reads: graphgen
  // meets EAGAIN again and again, and must wait each time.
  const std::string expected = full_output("30000 20000 1\n");
  Child child =
      spawn_in(GetParam(), "30000 20000 1", {.nonblocking_stdout = true, .stdout_pipe_size = 4096});
  wait_until_holding(child.stdout_read, 4096 - 24);
  wait_until_blocked(child.pid);
  const Finished f = finish(child);
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  EXPECT_TRUE(f.out == expected) << "the output differs from a blocking run's";
}

INSTANTIATE_TEST_SUITE_P(Forms, SlowReaderTest, testing::ValuesIn(kForms), form_name);

TEST(NonBlocking, InputWaitsForALateLine) {
  Child child = spawn({.nonblocking_stdin = true});
  wait_until_blocked(child.pid);
  write_all(child.stdin_write, "20 10 3\n");
  const Finished f = finish(child);
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  EXPECT_EQ(f.out, kTwentyTenThree);
}

// ---- A line that cannot be written whole into a regular file ----

// "2 100000 1" writes a 9-byte header and then 4-byte lines, so a limit of
// 3000 bytes falls inside a line: 9 + 4 * 747 = 2997.
constexpr std::string_view kSmallLines = "2 100000 1\n";
constexpr long kLimit = 3000;

// Each in both forms: a block cut short is cut back as a line is.
class CutLine : public testing::TestWithParam<Form> {
 protected:
  Finished run_into(const std::string& path, int flags, long limit) {
    const int out = open(path.c_str(), flags);
    EXPECT_GE(out, 0) << path;
    Child child = spawn_in(GetParam(), "2 100000 1", {.stdout_fd = out, .file_size_limit = limit});
    close(out);
    return finish(child);
  }
};

INSTANTIATE_TEST_SUITE_P(Forms, CutLine, testing::ValuesIn(kForms), form_name);

TEST_P(CutLine, FileSizeLimitIsAWriteErrorAndTheFileEndsWithAWholeLine) {
  const std::string expected = full_output(kSmallLines);
  const TempFile file("");
  const std::string& path = file.path();
  const Finished f = run_into(path, O_WRONLY | O_TRUNC, kLimit);
  expect_exit(f, 1);
  expect_message(f, {"write error", std::strerror(EFBIG)});
  const std::string written = file_content(path);
  EXPECT_EQ(written.size(), 2997u);
  EXPECT_TRUE(written == whole_lines_within(expected, kLimit)) << "not the case's first lines";
}

TEST_P(CutLine, FileThatGoesOnIsNotCutAndTheMessageSaysSo) {
  // As with "graphgen 1<>file": bytes that graphgen did not write follow.
  const std::string expected = full_output(kSmallLines);
  const TempFile file(std::string(5000, 'z'));
  const std::string& path = file.path();
  const Finished f = run_into(path, O_RDWR, kLimit);
  expect_exit(f, 1);
  expect_message(f, {"write error", std::strerror(EFBIG), "the last line is incomplete"});
  const std::string written = file_content(path);
  ASSERT_EQ(written.size(), 5000u);
  EXPECT_TRUE(written.substr(0, kLimit) == expected.substr(0, kLimit));
  EXPECT_EQ(written.substr(kLimit), std::string(5000 - kLimit, 'z'));
}

TEST_P(CutLine, LimitOnALineEndInAFileThatGoesOnCutsNothing) {
  // 2997 is where a line ends: the write that fails has nothing of its line
  // out, so nothing is incomplete and nothing may be cut.
  const std::string expected = full_output(kSmallLines);
  const TempFile file(std::string(5000, 'z'));
  const std::string& path = file.path();
  const Finished f = run_into(path, O_RDWR, 2997);
  expect_exit(f, 1);
  expect_message(f, {"write error", std::strerror(EFBIG)});
  const std::string written = file_content(path);
  ASSERT_EQ(written.size(), 5000u);
  EXPECT_TRUE(written.substr(0, 2997) == expected.substr(0, 2997));
  EXPECT_EQ(written.substr(2997), std::string(5000 - 2997, 'z'));
}

TEST_P(CutLine, FullDiskIsCutBackToTheLastWholeLine) {
  char dir[] = "/tmp/graphgen_tmpfs_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // 64 KiB: 9 + 4 * 16381 = 65533, so the disk fills inside a line.
  if (mount("tmpfs", dir, "tmpfs", 0, "size=64k") != 0) {
    const std::string reason = std::strerror(errno);
    rmdir(dir);
    GTEST_SKIP() << "mounting a small tmpfs needs root: " << reason;
  }
  const std::string expected = full_output(kSmallLines);
  const std::string path = std::string(dir) + "/out";
  const Finished f = run_into(path, O_WRONLY | O_CREAT | O_TRUNC, -1);
  expect_exit(f, 1);
  expect_message(f, {"write error", std::strerror(ENOSPC)});
  const std::string written = file_content(path);
  EXPECT_EQ(written.size(), 65533u);
  EXPECT_TRUE(written == whole_lines_within(expected, 65536)) << "not the case's first lines";
  unlink(path.c_str());
  umount(dir);
  rmdir(dir);
}

/// Sets or clears the append-only attribute (chattr +a) of the file at `path`.
/// Returns 0 or the errno of the failure.
int set_append_only(const std::string& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY);
  int flags = 0;
  int error = 0;
  if (fd < 0 || ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    error = errno;
  } else {
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    error = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 ? 0 : errno;
  }
  if (fd >= 0) {
    close(fd);
  }
  return error;
}

TEST_P(CutLine, FailedCutBackIsSaid) {
  // An append-only file takes writes at its end but cannot be cut.
  const TempFile file("");
  const std::string& path = file.path();
  if (const int error = set_append_only(path, true); error != 0) {
    GTEST_SKIP() << "an append-only file needs root and a file system that has them: "
                 << std::strerror(error);
  }
  // Cleared again before the file is removed, which it would forbid.
  const struct AppendOnlyUntilDone {
    const std::string& path;
    ~AppendOnlyUntilDone() { set_append_only(path, false); }
  } append_only{path};
  const Finished f = run_into(path, O_WRONLY | O_APPEND, kLimit);
  expect_exit(f, 1);
  expect_message(
      f, {"write error", std::strerror(EFBIG), "cutting the file back", std::strerror(EPERM)});
  EXPECT_EQ(file_content(path).size(), static_cast<std::size_t>(kLimit));
}

/// Under an address-space limit of 32 MiB, as `ulimit -v 32768` sets. Under
/// qemu-user, which needs more than that for itself, the emulated program
/// gets an address space of 64 MiB instead (qemu's reserved_va): there too
/// the 56 MB that the run asks for cannot be had.
void with_little_memory() {
  if (!std::string_view(GRAPHGEN_EMULATOR).empty()) {
    if (setenv("QEMU_RESERVED_VA", "64M", 1) != 0) {
      _exit(96);
    }
    return;
  }
  const rlimit limit{32 << 20, 32 << 20};
  if (setrlimit(RLIMIT_AS, &limit) != 0) {
    _exit(96);
  }
}

TEST(Memory, RunningOutIsOneMessageAndStatusOne) {
  if (GRAPHGEN_SANITIZED) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no start under a limit";
  }
  // --stats keeps a bit for each pair of vertices it has seen joined, 56
  // MB at n = 30000, where 8 bytes an edge would take more.
  Child child =
      spawn({.args = {"--stats", "30000", "10000000", "1"}, .in_child = with_little_memory});
  const Finished f = finish(child);
  expect_exit(f, 1);
  expect_message(f, {"out of memory"});
  EXPECT_EQ(f.out, "");
}

TEST(Memory, ShuffleThatCannotHoldItsEdgesWritesNothing) {
  if (GRAPHGEN_SANITIZED) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no start under a limit";
  }
  // 10^8 edges held at 4 bytes each are 400 MB, far more than the limit:
  // the run fails before its header line, into standard output in either
  // form (standard input's writes each line at once) or into a file.
  char dir[] = "/tmp/graphgen_memory_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/case.in";
  for (const Form& form : kForms) {
    for (const bool to_file : {false, true}) {
      e2e::Setup setup{.args = {"--shuffle"}, .in_child = with_little_memory};
      if (to_file) {
        setup.args.insert(setup.args.end(), {"-o", path});
      }
      Child child = spawn_in(form, "30000 100000000 1", setup);
      const Finished f = finish(child);
      expect_exit(f, 1);
      expect_message(f, {"out of memory"});
      EXPECT_EQ(f.out, "") << form.name;
      // Nothing is left in the folder, not even a temporary.
      EXPECT_EQ(rmdir(dir), 0) << (to_file ? "with -o: " : "") << std::strerror(errno);
      ASSERT_NE(mkdir(dir, 0700), -1);
    }
  }
  rmdir(dir);
}

// ---- Stop signals ----

class StopSignalTest : public testing::TestWithParam<int> {};

TEST_P(StopSignalTest, BlockedWriteEndsTheRunAtOnceByThatSignal) {
  // The reader never reads: graphgen blocks on a full one-page pipe, with
  // nothing of its next line out. The signal must not be answered by a retry.
  Child child = spawn({.stdout_pipe_size = 4096});
  write_all(child.stdin_write, "30000 2147483647 1\n");
  close_if_open(child.stdin_write);
  wait_until_holding(child.stdout_read, 4096 - 24);
  wait_until_blocked(child.pid);
  kill(child.pid, GetParam());
  const Finished f = finish(child);
  expect_killed_by(f, GetParam());
  EXPECT_EQ(f.err, "");
  ASSERT_FALSE(f.out.empty());
  EXPECT_EQ(f.out.back(), '\n');
}

TEST_P(StopSignalTest, WritingAFileEndsTheRunByThatSignalWithWholeLines) {
  // A regular file never blocks: the signal is only noted, and the run ends
  // by it once the line in hand is whole. Its errors go to a file too, where
  // a message would not end the run by the signal either.
  const TempFile file("");
  const TempFile errors("");
  const int out = open(file.path().c_str(), O_WRONLY | O_TRUNC);
  const int err = open(errors.path().c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(out, 0);
  ASSERT_GE(err, 0);
  Child child = spawn({.stdout_fd = out, .stderr_fd = err, .args = {"30000", "2147483647", "1"}});
  close(out);
  close(err);
  wait_until_file_holds(file.path(), 100000);
  kill(child.pid, GetParam());
  const Finished f = finish(child);
  expect_killed_by(f, GetParam());
  EXPECT_EQ(without_emulator_lines(file_content(errors.path())), "");
  const std::string content = file_content(file.path());
  ASSERT_EQ(content.rfind("30000 2147483647\n", 0), 0u);
  count_edge_lines(std::string_view(content).substr(17), 30000);
}

TEST_P(StopSignalTest, WaitingForInputEndsTheRunAtOnce) {
  Child child = spawn({});
  wait_until_blocked(child.pid);
  kill(child.pid, GetParam());
  const Finished f = finish(child);
  expect_killed_by(f, GetParam());
  EXPECT_EQ(f.out, "");
  EXPECT_EQ(f.err, "");
}

// SIGQUIT also stands for a default that dumps core; the others for those
// that only end the process.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM,
                                         SIGRTMIN),
                         [](const testing::TestParamInfo<int>& info) {
                           return "signal_" + std::to_string(info.param);
                         });

struct Filled {
  const char* name;
  bool terminal;  // a pty, or else a stream socket
};

class FilledPartWayTest : public testing::TestWithParam<Filled> {};

TEST_P(FilledPartWayTest, StopSignalLetsTheLineFinish) {
  // A non-blocking terminal or socket that nobody reads fills up; a stop
  // signal while the run waits must end it by that signal, with whole lines.
  // (Linux reports either writable only with room for far more than a line,
  // so the wait never starts with a line partly out here.)
  int ours = -1;
  int theirs = -1;
  if (GetParam().terminal) {
    ASSERT_EQ(openpty(&ours, &theirs, nullptr, nullptr, nullptr), 0);
    termios mode{};
    ASSERT_EQ(tcgetattr(theirs, &mode), 0);
    cfmakeraw(&mode);  // the bytes as written, without CR before each LF
    ASSERT_EQ(tcsetattr(theirs, TCSANOW, &mode), 0);
  } else {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ours = ends[0];
    theirs = ends[1];
  }
  Child child = spawn(
      {.stdout_fd = theirs, .nonblocking_stdout = true, .args = {"30000", "2147483647", "1"}});
  close(theirs);
  wait_until_blocked(child.pid);
  kill(child.pid, SIGTERM);
  // Until the child has gone: a pty's reader then sees EIO, a socket's the end.
  const std::string out = read_all(ours);
  close(ours);
  const Finished f = finish(child);
  expect_killed_by(f, SIGTERM);
  EXPECT_EQ(f.err, "");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  count_edge_lines(std::string_view(out).substr(out.find('\n') + 1), 30000);
}

INSTANTIATE_TEST_SUITE_P(NonBlocking, FilledPartWayTest,
                         testing::Values(Filled{"terminal", true}, Filled{"socket", false}),
                         [](const testing::TestParamInfo<Filled>& info) {
                           return std::string(info.param.name);
                         });

// ---- A stop signal at any moment of a run written in blocks ----

enum class Target { kFile, kPipe, kTerminal };

struct StopTarget {
  const char* name;
  Target target;
};

void PrintTo(const StopTarget& t, std::ostream* os) {
  *os << t.name;
}

/// Runs `graphgen 30000 2147483647 1` into `target`, read as fast as it
/// comes where it is a pipe or a terminal, and sends `signal` after `delay`.
/// Returns how the run ended and what it wrote.
Finished stop_after(Target target, int signal, std::chrono::microseconds delay) {
  const std::vector<std::string> args = {"30000", "2147483647", "1"};
  const TempFile file("");
  int ours = -1;
  Child child{};
  if (target == Target::kFile) {
    const int out = open(file.path().c_str(), O_WRONLY | O_TRUNC);
    child = spawn({.stdout_fd = out, .args = args});
    close(out);
  } else if (target == Target::kPipe) {
    child = spawn({.args = args});
    ours = child.stdout_read;
    child.stdout_read = -1;
  } else {
    int theirs = -1;
    EXPECT_EQ(openpty(&ours, &theirs, nullptr, nullptr, nullptr), 0);
    termios mode{};
    tcgetattr(theirs, &mode);
    cfmakeraw(&mode);  // the bytes as written
    tcsetattr(theirs, TCSANOW, &mode);
    child = spawn({.stdout_fd = theirs, .args = args});
    close(theirs);
  }
  std::string out;
  // Until the child has gone: a pipe's reader then sees the end, a pty's EIO.
  std::thread reader([&] {
    if (ours >= 0) {
      out = read_all(ours);
    }
  });
  std::this_thread::sleep_for(delay);
  kill(child.pid, signal);
  reader.join();
  if (ours >= 0) {
    close(ours);
  }
  Finished f = finish(child);
  f.out = target == Target::kFile ? file_content(file.path()) : out;
  return f;
}

class StopAtAnyMomentTest : public testing::TestWithParam<StopTarget> {};

TEST_P(StopAtAnyMomentTest, EveryStopSignalLeavesWholeLinesAndEndsTheRunByIt) {
  std::mt19937 moments(20261222);  // fixed, so that a failure can be repeated
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN}) {
    for (int trial = 0; trial < 3; ++trial) {
      const std::chrono::microseconds delay(moments() % 20000);
      SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(delay.count()) +
                   " us");
      const Finished f = stop_after(GetParam().target, signal, delay);
      expect_killed_by(f, signal);
      EXPECT_EQ(f.err, "");
      if (!f.out.empty()) {
        ASSERT_EQ(f.out.rfind("30000 2147483647\n", 0), 0u);
        count_edge_lines(std::string_view(f.out).substr(17), 30000);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, StopAtAnyMomentTest,
                         testing::Values(StopTarget{"file", Target::kFile},
                                         StopTarget{"pipe", Target::kPipe},
                                         StopTarget{"terminal", Target::kTerminal}),
                         [](const testing::TestParamInfo<StopTarget>& info) {
                           return std::string(info.param.name);
                         });

TEST(StopSignal, OneIgnoredAtStartStaysIgnored) {
  // As under nohup.
  Child child = spawn({.ignore_sighup = true});
  wait_until_blocked(child.pid);
  kill(child.pid, SIGHUP);
  write_all(child.stdin_write, "20 10 3\n");
  const Finished f = finish(child);
  expect_exit(f, 0);
  EXPECT_EQ(f.out, kTwentyTenThree);
}

// ---- The message, on a standard error that is slow to take it ----

/// A pipe whose one page is full, as when nobody reads a program's errors.
void fill_one_page_pipe(int (&ends)[2]) {
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETPIPE_SZ, 4096), 4096);
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  const std::string page(4096, 'x');
  while (write(ends[1], page.data(), page.size()) > 0) {
  }
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) & ~O_NONBLOCK);
}

TEST(Message, NonBlockingStandardErrorGetsItWhole) {
  int err[2];
  fill_one_page_pipe(err);
  Child child =
      spawn({.stderr_fd = err[1], .nonblocking_stderr = true, .args = {"20", "10", "250"}});
  close(err[1]);
  wait_until_blocked(child.pid);
  const std::string text = read_all(err[0]);
  close(err[0]);
  const Finished f = finish(child);
  expect_exit(f, 2);
  ASSERT_EQ(text.find_first_not_of('x'), 4096u);
  // The whole line, once there is room for it.
  expect_message({f.status, "", text.substr(4096)}, {"k must", "read 250"});
}

TEST(Message, StopSignalWhileItWaitsEndsTheRunByThatSignal) {
  // The output has begun, and failed: the message of a write error waits.
  int err[2];
  fill_one_page_pipe(err);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0) << "no /dev/full on this machine";
  Child child = spawn({.stdout_fd = full, .stderr_fd = err[1], .args = {"20", "10", "3"}});
  close(full);
  close(err[1]);
  wait_until_blocked(child.pid);
  kill(child.pid, SIGTERM);
  const Finished f = finish(child);
  expect_killed_by(f, SIGTERM);
  EXPECT_EQ(f.out, "");
  close(err[0]);
}

// ---- The rest of a typed line ----

struct Typed {
  std::string_view typed;  // what the user typed, line after line
  int status;
  std::string_view left;  // what the next program reads from the terminal
};

void PrintTo(const Typed& t, std::ostream* os) {
  *os << testing::PrintToString(t.typed);
}

class TypedLineTest : public testing::TestWithParam<Typed> {};

TEST_P(TypedLineTest, RestOfTheLineIsDroppedAndLaterLinesLeftAlone) {
  int terminal = -1;
  int line = -1;
  ASSERT_EQ(openpty(&terminal, &line, nullptr, nullptr, nullptr), 0);
  termios mode{};
  ASSERT_EQ(tcgetattr(line, &mode), 0);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);  // canonical, as a shell leaves it
  ASSERT_EQ(tcsetattr(line, TCSANOW, &mode), 0);
  write_all(terminal, GetParam().typed);
  Child child = spawn({.stdin_fd = line});
  const Finished f = finish(child);
  expect_exit(f, GetParam().status);
  // The next reader gets the next whole line, in canonical mode.
  char buffer[256];
  const ssize_t got = read(line, buffer, sizeof buffer);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string_view(buffer, static_cast<std::size_t>(got)), GetParam().left);
  close(line);
  close(terminal);
}

INSTANTIATE_TEST_SUITE_P(
    AtATerminal, TypedLineTest,
    testing::Values(Typed{"20 10 3 echo hi\nnext\n", 0, "next\n"},
                    Typed{"x rm -rf tests\nnext\n", 2, "next\n"},
                    // The newline ended the third number: nothing more is read.
                    Typed{"20 10 3\nleft alone\n", 0, "left alone\n"},
                    Typed{"20\n10\n3 more words\nnext\n", 0, "next\n"},
                    // A NUL ends the third number; the rest of its line still goes.
                    Typed{std::string_view("20 10 3\0 rest\nnext\n", 20), 0, "next\n"}));

}  // namespace
}  // namespace graphgen::e2e
