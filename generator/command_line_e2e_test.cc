// The built graphgen binary with its parameters on the command line.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "generator/e2e_support.h"

namespace graphgen::e2e {
namespace {

// One row of the table: args go to run_with_args(), and the other fields are compared whole with
// what comes back. The two views own nothing, so they must refer to text that outlives the
// registered row, such as string literals; a view of a temporary string would dangle by the time
// the test runs.
struct Invocation {
  std::vector<std::string> args;
  int status;
  std::string_view out;
  std::string_view err;
};

// Found by GoogleTest through argument-dependent lookup when it prints the parameter. Each
// argument is quoted, so an empty one or one holding a space stays visible.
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
  EXPECT_EQ(f.err, c.err);
}

// Rows are numbered in order in the test names, so inserting one renumbers those after it. The
// second and fourth rows give the same numbers in other notations: 0x14 = 20, 012 = 10 in octal,
// and 0x7D3 = 1792 + 208 + 3 = 2003.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvocationTest,
    testing::Values(
        // The documented cases, as on standard input; seed 2003 is the default.
        Invocation{{"20", "10", "3"}, 0, kTwentyTenThree, ""},
        Invocation{{"0x14", "012", "+3"}, 0, kTwentyTenThree, ""},
        Invocation{{"20", "10", "3", "2003"}, 0, kTwentyTenThree, ""},
        Invocation{{"20", "10", "3", "0x7D3"}, 0, kTwentyTenThree, ""},
        Invocation{{"10", "5", "1"}, 0, kTenFiveOne, ""},
        // k = 2, m = 3, n = 7 leaves one choice for every cut point, whatever
        // the seed; the labels still follow the stream.
        Invocation{{"7", "3", "2"}, 0, "7 3\n1 4\n1 4\n5 3\n", ""},
        Invocation{{"20", "0", "0", "12345"}, 0, "20 0\n", ""},
        Invocation{{"--version"}, 0, "graphgen " GRAPHGEN_VERSION "\n", ""},
        // Refusals: status 2, one line, nothing on standard output.
        Invocation{{"20", "10", "08"},
                   2,
                   "",
                   "graphgen: k must be an integer, read \"08\": a leading 0 starts an octal "
                   "number, which has no digit 8\n"},
        Invocation{{"20", "10", "3", "-1"},
                   2,
                   "",
                   "graphgen: seed must be between 0 and 2147483647, read -1\n"},
        Invocation{{"99999999999", "10", "3"},
                   2,
                   "",
                   "graphgen: n must be between -2147483648 and 2147483647, read 99999999999\n"},
        Invocation{{"20", "10", "250"}, 2, "", "graphgen: k must be between 0 and 200, read 250\n"},
        Invocation{{"12", "10", "3"},
                   2,
                   "",
                   "graphgen: n leaves no room for vertex cut point 2 of 2 when k is 3, read 12; "
                   "n >= 7k-7 = 14 always works\n"},
        Invocation{{"20", "10"},
                   2,
                   "",
                   "graphgen: expected N M K or N M K SEED, read 2 arguments; try 'graphgen "
                   "--help'\n"},
        Invocation{{"-x"}, 2, "", "graphgen: unknown option '-x'; try 'graphgen --help'\n"}));

TEST(CommandLine, HelpShowsBothFormsAndTheSeed) {
  const Finished f = run_with_args({"--help"});
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  // Searching backwards from position 0 can match only at the very start, so the result is 0 or
  // npos.
  EXPECT_EQ(f.out.rfind("Usage: graphgen N M K [SEED]\n       graphgen < FILE", 0), 0u) << f.out;
  EXPECT_NE(f.out.find("man graphgen"), std::string::npos);
}

TEST(CommandLine, HelpThatCannotBeWrittenIsAWriteError) {
  // Every write to this device fails with ENOSPC, which makes the failure repeatable without
  // filling a disk.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0) << "no /dev/full on this machine";
  Child child = spawn({.stdout_fd = full, .args = {"--help"}});
  close(full);
  const Finished f = finish(child);
  expect_exit(f, 1);
  EXPECT_EQ(f.err, "graphgen: write error: No space left on device\n");
}

TEST(CommandLine, HelpUnderAFileSizeLimitIsCutToWholeLines) {
  // One line per write: the limit refuses the first line that does not fit
  // whole, and nothing of it is left in the file.
  const std::string help = run_with_args({"--help"}).out;
  constexpr long kLimit = 300;
  // With a shorter help text the limit would never be reached and the run would succeed.
  ASSERT_GT(help.size(), static_cast<std::size_t>(kLimit));
  const TempFile file("");
  const int out = open(file.path().c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(out, 0);
  Child child = spawn({.stdout_fd = out, .file_size_limit = kLimit, .args = {"--help"}});
  close(out);
  const Finished f = finish(child);
  // Exceeding a file size limit also raises SIGXFSZ, whose default action kills the process, so an
  // ordinary exit with status 1 shows that the signal did not end the run.
  expect_exit(f, 1);
  EXPECT_EQ(f.err, "graphgen: write error: File too large\n");
  // A newline at index 299 ends a prefix of exactly 300 bytes, which still fits; one at index 300
  // would need 301. If no newline is found, npos + 1 wraps to 0 and an empty file is expected.
  const std::size_t last_newline = help.rfind('\n', kLimit - 1);
  EXPECT_EQ(file_content(file.path()), help.substr(0, last_newline + 1));
}

TEST(CommandLine, SameBytesAsStandardInput) {
  // With k = 3, n = 13 lies between the refused 12 and the 14 that always works. The row 60 300
  // has five edges a vertex, enough for emit_edges() to format from its table; the other rows have
  // fewer than four.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"30000", "1000", "1"},
                                             {"60", "300", "10"},
                                             {"13", "10", "3"},
                                             {"30000", "32768", "200"}}) {
    const Finished from_args = run_with_args(args);
    const Finished from_stdin = run_with_pipes(args[0] + " " + args[1] + " " + args[2] + "\n");
    expect_exit(from_args, 0);
    EXPECT_EQ(from_args.err, "");
    // Compared inside EXPECT_TRUE so that a mismatch prints the three parameters instead of two
    // outputs of up to 32768 edge lines.
    EXPECT_TRUE(from_args.out == from_stdin.out) << args[0] << " " << args[1] << " " << args[2];
  }
}

TEST(CommandLine, EachSeedItsOwnValidCase) {
  const Finished seven = run_with_args({"30000", "32768", "200", "7"});
  const Finished eight = run_with_args({"30000", "32768", "200", "8"});
  const Finished plain = run_with_args({"30000", "32768", "200"});
  for (const Finished* f : {&seven, &eight}) {
    expect_exit(*f, 0);
    EXPECT_EQ(f->err, "");
    // Must be fatal: the next check skips this header by its length, 5 + 1 + 5 + 1 = 12 bytes, and
    // substr() throws on a shorter output.
    ASSERT_EQ(f->out.rfind("30000 32768\n", 0), 0u);
    EXPECT_EQ(count_edge_lines(std::string_view(f->out).substr(12), 30000), 32768u);
  }
  EXPECT_NE(seven.out, eight.out);
  // Catches a seed argument that is accepted but ignored in favour of the default.
  EXPECT_NE(seven.out, plain.out);
}

TEST(CommandLine, LeavesStandardInputAlone) {
  // Standard input is a pipe that stays open and already holds a line: the
  // run neither waits for it nor takes a byte of it.
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  write_all(in[1], "10 5 1\n");
  Child child = spawn({.stdin_fd = in[0], .args = {"20", "10", "3"}});
  // The write end is still open here, so a run that read on to end of input would never finish.
  const Finished f = finish(child);
  expect_exit(f, 0);
  EXPECT_EQ(f.out, kTwentyTenThree);
  int held = 0;
  ASSERT_EQ(ioctl(in[0], FIONREAD, &held), 0);
  // All 7 bytes of "10 5 1\n" are still unread. The count is taken through the parent's own read
  // end, which therefore has to stay open until here.
  EXPECT_EQ(held, 7);
  close(in[0]);
  close(in[1]);
}

}  // namespace
}  // namespace graphgen::e2e
