/*
 * Runs whole command lines against in-memory streams and checks what reached the named files,
 * standard output and the returned Outcome. Most tests go through carry_out_words(), which parses
 * the words and carries them out, while the MemoryStreams they pass in keeps the texts, buffering
 * mode and counts to be checked afterwards. Each such run gets a fresh MemoryStreams, but the
 * Tables are static and reused, so a run must not depend on what an earlier one, refused or
 * failed, left in them. finish(), prepare() and shown_path() are also called directly.
 */
#include "program/job.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "generator/outcome.h"
#include "program/options.h"
#include "tests/support/test_cases.h"
#include "tests/support/test_streams.h"

namespace graphgen {
namespace {

/// The command line `words`, carried out through `streams`, which
/// `prepare` is given first, to set their faults.
template <typename Prepare>
Outcome carry_out_words(std::vector<std::string_view> words, MemoryStreams& streams,
                        Prepare prepare) {
  // One object per instantiation of the template: calls without faults share one, and each test
  // passing its own lambda gets another.
  static Tables tables;
  // Faults have to be set before carry_out(), which creates, writes and commits within the one
  // call.
  prepare(streams);
  return carry_out(read_command_line(words), streams, tables);
}

// The words are views, so a caller that builds one from a std::string must keep that string alive
// until the call returns.
Outcome carry_out_words(std::vector<std::string_view> words, MemoryStreams& streams) {
  return carry_out_words(std::move(words), streams, [](MemoryStreams&) {});
}

/// The groups of 20 10 3: positions 1..5, 6..11 and 12..20 (see the
/// labelling of 20 10 3), each line sorted.
constexpr std::string_view kTwentyTenThreeGroups =
    "3 4 10 15 19\n2 8 11 16 17 20\n1 5 6 7 9 12 13 14 18\n";

// ---- Reading n m k ----

struct FromInput {
  std::string_view input;
  std::string_view output;  // empty for a refused input
};

class StandardInputTest : public testing::TestWithParam<FromInput> {};

// With no words on the command line the numbers come from the input text. An empty expected output
// selects the refusal checks, which also demand a message and that nothing was written.
TEST_P(StandardInputTest, ReadsTheNumbersThereAndWritesLineByLine) {
  MemoryStreams streams(GetParam().input);
  const Outcome outcome = carry_out_words({}, streams);
  EXPECT_TRUE(streams.input_read);
  EXPECT_EQ(streams.output_text(), GetParam().output);
  if (GetParam().output.empty()) {
    EXPECT_EQ(outcome.status, ExitStatus::kRejected);
    EXPECT_NE(outcome.message, "");
  } else {
    EXPECT_TRUE(outcome.ok()) << outcome.message;
    EXPECT_EQ(streams.output_buffering, Buffering::kLines);
  }
}

// Numbers follow C notation: 0x14 is 20 and 0xA is 10, so that case equals 20 10 3, while the
// leading zero makes 010 octal, which gives n = 8 and, with m = 0, the single line "8 0".
INSTANTIATE_TEST_SUITE_P(
    Notations, StandardInputTest,
    testing::Values(FromInput{"20 10 3", kTwentyTenThree},
                    FromInput{"0x14 0xA 3\n", kTwentyTenThree}, FromInput{"010 0 1", "8 0\n"},
                    // Refused while reading, and refused by a draw: nothing out.
                    FromInput{"", ""}, FromInput{"20 10", ""}, FromInput{"x", ""},
                    FromInput{"12 10 3", ""}));

TEST(Job, NumbersAsArgumentsLeaveStandardInputAloneAndWriteInBlocks) {
  // The input holds a different valid case, so reading it by mistake would show in the output as
  // well as in input_read.
  MemoryStreams streams("10 5 1");
  const Outcome outcome = carry_out_words({"20", "10", "3"}, streams);
  EXPECT_TRUE(outcome.ok()) << outcome.message;
  EXPECT_FALSE(streams.input_read);
  EXPECT_EQ(streams.output_text(), kTwentyTenThree);
  EXPECT_EQ(streams.output_buffering, Buffering::kBlocks);

  MemoryStreams line_buffered;
  EXPECT_TRUE(carry_out_words({"--line-buffered", "20", "10", "3"}, line_buffered).ok());
  EXPECT_EQ(line_buffered.output_buffering, Buffering::kLines);
}

TEST(Job, HelpAndVersionGoToStandardOutput) {
  MemoryStreams help;
  EXPECT_TRUE(carry_out_words({"--help"}, help).ok());
  EXPECT_EQ(help.output_text(), usage_text());
  MemoryStreams version;
  EXPECT_TRUE(carry_out_words({"--version"}, version).ok());
  EXPECT_EQ(version.output_text(), version_text());
}

// ---- Seeds that fit ----

TEST(Job, FittingSeedsAreExactlyTheSeedsThatAreNotRefused) {
  // Below 7k-7 the seed decides; the list must agree with the runs.
  for (const std::vector<std::string_view>& numbers :
       {std::vector<std::string_view>{"12", "10", "3"}, {"40", "100", "10"}}) {
    MemoryStreams listed;
    std::vector<std::string_view> words = {"--fitting-seeds=0..200"};
    words.insert(words.end(), numbers.begin(), numbers.end());
    ASSERT_TRUE(carry_out_words(words, listed).ok());
    std::string expected;
    for (int seed = 0; seed <= 200; ++seed) {
      // Named rather than passed as a temporary because `run` keeps only a view of it.
      const std::string text = std::to_string(seed);
      std::vector<std::string_view> run = numbers;
      run.push_back(text);
      MemoryStreams streams;
      if (carry_out_words(run, streams).ok()) {
        expected += text + "\n";
      }
    }
    EXPECT_EQ(listed.output_text(), expected) << numbers[0];
    // Two empty lists would agree without proving anything. Both cases lie below the bound (12 <
    // 14 for k = 3, 40 < 63 for k = 10), and 0..200 holds a fit for each: seed 5 for the first,
    // 102 for the second.
    EXPECT_NE(expected, "") << numbers[0];
  }
}

TEST(Job, SeedsOfTheDocumentedSmallCasesFit) {
  // The README and the examples name these: 12 10 3 fits with seed 5, and
  // not with the default 2003; 40 100 10 fits first with seed 102.
  MemoryStreams fits;
  EXPECT_TRUE(carry_out_words({"12", "10", "3", "5"}, fits).ok());
  MemoryStreams refused;
  EXPECT_EQ(carry_out_words({"12", "10", "3"}, refused).status, ExitStatus::kRejected);
  // examples/bapctools/README.md names 40 100 10 102, the first of 0..1000.
  MemoryStreams listed;
  // Both ends of the range count: 102 is listed although it is the upper end, and its being the
  // only line shows that none of 0..101 fits.
  ASSERT_TRUE(carry_out_words({"--fitting-seeds=0..102", "40", "100", "10"}, listed).ok());
  EXPECT_EQ(listed.output_text(), "102\n");
}

// ---- The files of -o and --groups ----

TEST(Job, BothFilesAppearWholeAndStandardOutputStaysEmpty) {
  MemoryStreams streams;
  const Outcome outcome =
      carry_out_words({"-o", "case.in", "--groups=g", "20", "10", "3"}, streams);
  EXPECT_TRUE(outcome.ok()) << outcome.message;
  EXPECT_EQ(streams.files["case.in"], kTwentyTenThree);
  EXPECT_EQ(streams.files["g"], kTwentyTenThreeGroups);
  EXPECT_EQ(streams.output_text(), "");
  // Zero here means that no file is still waiting to be committed or dropped.
  EXPECT_EQ(streams.pending, 0u);
}

TEST(Job, RefusedCaseCreatesNoFile) {
  // Refused by the command line, while reading standard input, and by the
  // draws of the vertex cut points.
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"-o", "case.in", "--groups=g", "20", "10", "250"},
        {"-o", "case.in", "--groups=g"},
        {"-o", "case.in", "--groups=g", "12", "10", "3"}}) {
    // Only the second command line reads this input, which lacks k.
    MemoryStreams streams("20 10");
    const Outcome outcome = carry_out_words(words, streams);
    EXPECT_EQ(outcome.status, ExitStatus::kRejected) << words.size();
    // Stronger than finding no file afterwards: every refusal, even one by the draws, has to come
    // before the first create().
    EXPECT_EQ(streams.creates, 0u) << outcome.message;
    EXPECT_TRUE(streams.files.empty());
    EXPECT_EQ(streams.output_text(), "");
  }
}

struct FileFault {
  // Becomes the test name's suffix, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string_view path;  // the file that fails
  MemoryStreams::Faults faults;
  std::string_view message;
};

// GoogleTest finds this by the argument's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const FileFault& f, std::ostream* os) {
  *os << f.name;
}

class FileFaultTest : public testing::TestWithParam<FileFault> {};

// The fault is set on one path only and the other file works, so the checks also cover what
// happens to the healthy file when its partner fails.
TEST_P(FileFaultTest, FailureNamesItsFileAndLeavesNothingHalfMade) {
  const FileFault& fault = GetParam();
  MemoryStreams streams;
  const Outcome outcome =
      carry_out_words({"-o", "case.in", "--groups=g", "20", "10", "3"}, streams,
                      [&](MemoryStreams& s) { s.fail(std::string(fault.path), fault.faults); });
  EXPECT_EQ(outcome.status, ExitStatus::kIoError);
  EXPECT_EQ(outcome.message, fault.message);
  EXPECT_EQ(streams.pending, 0u);
  EXPECT_EQ(streams.output_text(), "");
  // A file is put in place only once both are whole; the groups go first.
  if (fault.path == "case.in" && fault.faults.commit_fails) {
    // By then the groups file may already be in place, so only the absence of case.in is required.
    // In the other cases nothing has been committed yet.
    EXPECT_EQ(streams.files.count("case.in"), 0u);
  } else {
    EXPECT_TRUE(streams.files.empty());
  }
}

// The line limits fall inside the files, 3 of the case's 11 lines and 2 of the groups' 3, so those
// failures come after part of the text was accepted. Running out of memory gives the same status
// as a write error, but its message names no file.
INSTANTIATE_TEST_SUITE_P(
    Faults, FileFaultTest,
    testing::Values(
        FileFault{"case_create",
                  "case.in",
                  {.create_fails = true},
                  "cannot write case.in: create refused"},
        FileFault{"groups_create", "g", {.create_fails = true}, "cannot write g: create refused"},
        FileFault{"case_write",
                  "case.in",
                  {.lines_before_failure = 3},
                  "write error on case.in: line limit reached"},
        FileFault{"groups_write",
                  "g",
                  {.lines_before_failure = 2},
                  "write error on g: line limit reached"},
        // Anywhere in a run, as --stats under a memory limit met it.
        FileFault{"out_of_memory",
                  "case.in",
                  {.lines_before_failure = 3, .out_of_memory = true},
                  "out of memory: this run may not allocate what it needs"},
        FileFault{"groups_commit", "g", {.commit_fails = true}, "cannot write g: commit refused"},
        FileFault{"case_commit",
                  "case.in",
                  {.commit_fails = true},
                  "cannot write case.in: commit refused"}),
    [](const testing::TestParamInfo<FileFault>& info) { return info.param.name; });

TEST(Job, FileNamesInMessagesAreOneLineAndShort) {
  // A newline or an ESC in a name must not break the message line or reach
  // the terminal; a long name is cut to its end.
  for (const std::string& path :
       {std::string("a\nb\x1b[2J.in"), std::string(300, 'd') + "/end.in"}) {
    MemoryStreams streams;
    const Outcome outcome =
        carry_out_words({"-o", path, "20", "10", "3"}, streams,
                        [&](MemoryStreams& s) { s.fail(path, {.create_fails = true}); });
    EXPECT_EQ(outcome.message.find_first_of("\n\x1b"), std::string::npos) << outcome.message;
    // The long path is shown as "..." and its last 96 bytes, so its message comes to 13 + 99 + 16
    // = 128 bytes.
    EXPECT_LT(outcome.message.size(), 160u) << outcome.message;
    EXPECT_NE(outcome.message.find(path.size() > 100 ? "end.in" : "a\\nb\\x1b"), std::string::npos)
        << outcome.message;
  }
}

TEST(Job, WriteErrorOnStandardOutputNamesNoFile) {
  // The case goes to standard output here, and the 4 limits its lines. The groups file must not
  // appear either, although nothing went wrong with it.
  MemoryStreams streams({}, 4);
  const Outcome outcome = carry_out_words({"--groups=g", "20", "10", "3"}, streams);
  EXPECT_EQ(outcome.status, ExitStatus::kIoError);
  EXPECT_EQ(outcome.message, "write error: line limit reached");
  EXPECT_TRUE(streams.files.empty());
  EXPECT_EQ(streams.pending, 0u);
}

// ---- The message line ----

TEST(Job, FinishWritesTheMessageAsOneLineAndReturnsTheStatus) {
  MemoryStreams streams;
  EXPECT_EQ(finish(Outcome::rejected("n is refused"), streams), 2);
  EXPECT_EQ(streams.error_text(), "graphgen: n is refused\n");
  MemoryStreams quiet;
  // An empty message writes nothing at all, not even the "graphgen: " prefix, yet the status is
  // still returned.
  EXPECT_EQ(finish(Outcome::io_error(""), quiet), 1);
  EXPECT_EQ(quiet.error_text(), "");
  EXPECT_EQ(finish(Outcome::success(), quiet), 0);
  EXPECT_EQ(quiet.error_text(), "");
}

TEST(FittingSeeds, AreTheSeedsWhoseCaseIsMadeIntoAFileOrStandardOutput) {
  // Jumped over the labelling, the seeds listed are those that prepare(),
  // which makes it, accepts.
  static Tables tables;
  for (const CaseParameters params : {CaseParameters{12, 10, 3}, CaseParameters{40, 100, 10}}) {
    std::string expected;
    for (std::uint32_t seed = 0; seed <= 300; ++seed) {
      if (prepare(params, tables, seed).ok()) {
        expected += std::to_string(seed) + "\n";
      }
    }
    // The numbers need named strings, since the word lists below hold views of them.
    const std::string n = std::to_string(params.n), m = std::to_string(params.m),
                      k = std::to_string(params.k);
    MemoryStreams printed;
    EXPECT_TRUE(carry_out_words({"--fitting-seeds=0..300", n, m, k}, printed).ok());
    EXPECT_EQ(printed.output_text(), expected);
    MemoryStreams filed;
    EXPECT_TRUE(carry_out_words({"--fitting-seeds=0..300", "-o", "s", n, m, k}, filed).ok());
    // at() throws if the file is missing, where [] would quietly insert an empty one.
    EXPECT_EQ(filed.files.at("s"), expected);
    EXPECT_EQ(filed.output_text(), "");
  }
}

TEST(FittingSeeds, NoneFoundIsSaidWithHowOftenOneFits) {
  MemoryStreams streams;
  const Outcome outcome = carry_out_words({"--fitting-seeds=0..99", "799", "1000", "200"}, streams);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.message,
            "none of the 100 seeds 0..99 fits 200 groups in 799 vertices; practically no seed "
            "fits them (under 1 in 10^9), and n >= 1393 fits them with every seed");
  EXPECT_EQ(streams.output_text(), "");
}

// The limit applies to the part kept: 96 bytes pass unchanged, while 97 lose their first byte and
// gain three dots, giving 99. A newline becomes a backslash and an n.
TEST(ShownPath, LongOneIsCutToTheEndThatNamesTheFile) {
  const std::string tail = "x" + std::string(95, 'a');  // 96 bytes, shown whole
  EXPECT_EQ(shown_path(tail), tail);
  EXPECT_EQ(shown_path("y" + tail), "..." + tail);
  EXPECT_EQ(shown_path("dir/\n"), "dir/\\n");
}

}  // namespace
}  // namespace graphgen
