// The built binary making something else of a case: a digest, a check of a
// file, a summary, CR LF line ends, and its self-test.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/test_cases.h"

namespace graphgen::e2e {
namespace {

// SHA-256 of the documented case 20 10 3 (kTwentyTenThree), as sha256sum
// prints it for standard input; and of 30000 1000000 1, both as the table
// of locked outputs holds them.
constexpr const char* kTwentyTenThreeDigest =
    "08bf0843bc8a45e515a154d0b481906100754324fc49bf8939c725359d54625b  -\n";
constexpr const char* kMillionLinesDigest =
    "5990e444c21830ccbb0da5f559a693f5122913c090d5dbadebd5958f8e06b779  -\n";

TEST(Products, DigestIsWhatSha256sumPrintsOfTheCase) {
  Finished f = run_with_args({"--digest", "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, kTwentyTenThreeDigest);
  EXPECT_EQ(f.err, "");
  f = run_with_pipes("20 10 3\n");
  expect_exit(f, 0);
  ASSERT_EQ(f.out, kTwentyTenThree);
  f = run_with_args({"--digest", "30000", "1000000", "1"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, kMillionLinesDigest);
}

TEST(Products, CheckSaysWhetherAFileIsTheCaseWithItsStatus) {
  const TempFile same{kTwentyTenThree};
  std::string changed(kTwentyTenThree);
  changed[changed.find("17 8")] = '7';  // line 8
  const TempFile other{changed};
  Finished f = run_with_args({"--check=" + same.path(), "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, same.path() + " is the case 20 10 3\n");
  EXPECT_EQ(f.err, "");
  f = run_with_args({"--check=" + other.path(), "20", "10", "3"});
  expect_exit(f, 1);
  EXPECT_EQ(f.out, other.path() + " differs at line 8: expected \"17 8\", found \"77 8\"\n");
  EXPECT_EQ(f.err, "");
  f = run_with_args({"--check=" + same.path()});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, "20 10 3\n");
  f = run_with_args({"--check=/nonexistent/case.in", "20", "10", "3"});
  expect_exit(f, 1);
  EXPECT_EQ(f.out, "");
  expect_message(f, {"/nonexistent/case.in"});
}

TEST(Products, CheckReadsAPipeOnceAsStandardInput) {
  // Past its first block the file is compared where the pipe stands: it
  // cannot be read again.
  const std::string big = run_with_args({"30000", "100000", "1", "9"}).out;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check=-", "--seeds=8..10"},
        std::vector<std::string>{"--check=-", "30000", "100000", "1", "9"}}) {
    e2e::Setup setup;
    setup.args = args;
    Child child = spawn(setup);
    write_all(child.stdin_write, big);
    close_if_open(child.stdin_write);
    const Finished f = finish(child);
    expect_exit(f, 0);
    EXPECT_EQ(f.out, args.size() == 2 ? "30000 100000 1 9\n"
                                      : "standard input is the case 30000 100000 1 9\n");
  }
}

TEST(Products, CheckAloneComparesEachCaseThatSharesTheFirstBlockInFull) {
  // 16151 13541 99 shares the first 76010 bytes with the case of 100
  // groups, and is tried first. A file is read again from where it began:
  // by name, and as standard input that starts past a line of its own.
  const std::string made = run_with_args({"16151", "13541", "100"}).out;
  const TempFile file{"skip\n" + made};
  const TempFile named{made};
  Finished f = run_with_args({"--check=" + named.path()});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, "16151 13541 100\n");
  const int input = open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  ASSERT_EQ(lseek(input, 5, SEEK_SET), 5);
  e2e::Setup setup;
  setup.stdin_fd = input;
  setup.args = {"--check=-"};
  Child child = spawn(setup);
  f = finish(child);
  close(input);
  expect_exit(f, 0);
  EXPECT_EQ(f.out, "16151 13541 100\n");
  EXPECT_EQ(f.err, "");
}

TEST(Products, CheckAloneSaysTheLineThatMakesACrLfFile) {
  const TempFile file{run_with_args({"--eol=crlf", "1000", "2000", "17"}).out};
  const Finished f = run_with_args({"--check=" + file.path()});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, "--eol=crlf 1000 2000 17\n");
}

TEST(Products, CrLfEndsTheLinesOfBothFiles) {
  const TempFile placeholder{""};
  const std::string out = placeholder.path() + ".in";
  const std::string groups = placeholder.path() + ".groups";
  const Finished f =
      run_with_args({"--eol=crlf", "-o", out, "--groups=" + groups, "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, "");
  EXPECT_EQ(file_content(out), with_crlf(kTwentyTenThree));
  EXPECT_EQ(file_content(groups),
            with_crlf("3 4 10 15 19\n2 8 11 16 17 20\n1 5 6 7 9 12 13 14 18\n"));
  unlink(out.c_str());
  unlink(groups.c_str());
}

TEST(Products, SelfTestAndStatsPrintTheirLines) {
  Finished f = run_with_args({"--self-test"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out.rfind("graphgen " GRAPHGEN_VERSION ": all ", 0), 0u) << f.out;
  EXPECT_NE(f.out.find(" cases match on this build\n"), std::string::npos) << f.out;
  f = run_with_args({"--stats", "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out.rfind("n 20\nm 10\nk 3\n", 0), 0u) << f.out;
  EXPECT_NE(f.out.find("\ncomponents 10\n"), std::string::npos) << f.out;
}

TEST(Products, ALongSearchEndsByAStopSignalWhileItWritesNothing) {
  // No seed past 102 makes 40 100 10 102 for a long way, and few fit
  // 40 50 10: each search runs on with nothing written, where a stop
  // signal ends the run at once.
  Finished made = run_with_args({"40", "100", "10", "102"});
  const TempFile file{made.out};
  for (const std::string range : {"--seeds=103..2000000000", "--fitting-seeds=0..2000000000"}) {
    e2e::Setup setup;
    setup.args = range[2] == 's' ? std::vector<std::string>{"--check=" + file.path(), range}
                                 : std::vector<std::string>{range, "40", "50", "10"};
    Child child = spawn(setup);
    usleep(300000);
    kill(child.pid, SIGTERM);
    const Finished f = finish(child);
    expect_killed_by(f, SIGTERM);
    EXPECT_EQ(f.err, "") << range;
  }
}

TEST(Products, InvalidPlantsItsFaultInTheFileAndLeavesTheGroupsValid) {
  const TempFile placeholder{""};
  const std::string out = placeholder.path() + ".in";
  const std::string groups = placeholder.path() + ".groups";
  Finished f = run_with_args({"--invalid=loop", "-o", out, "--groups=" + groups, "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, "");
  EXPECT_EQ(f.err, "");
  // One line of the case, and that one only, joins a vertex to itself.
  const auto lines = parse_lines(file_content(out));
  const auto valid = parse_lines(kTwentyTenThree);
  ASSERT_TRUE(lines && valid);
  ASSERT_EQ(lines->size(), valid->size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    if ((*lines)[i] != (*valid)[i]) {
      ++changed;
      EXPECT_EQ((*lines)[i].first, (*lines)[i].second);
    }
  }
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(file_content(groups), "3 4 10 15 19\n2 8 11 16 17 20\n1 5 6 7 9 12 13 14 18\n");
  // Standard input gives the same case; CR LF is a fault of its own there,
  // and the last line without its end another.
  Child child = spawn({.args = {"--invalid=crlf"}});
  write_all(child.stdin_write, "20 10 3\n");
  close_if_open(child.stdin_write);
  f = finish(child);
  expect_exit(f, 0);
  EXPECT_EQ(f.out, with_crlf(kTwentyTenThree));
  f = run_with_args({"--invalid=no-final-newline", "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, std::string(kTwentyTenThree).substr(0, kTwentyTenThree.size() - 1));
  unlink(out.c_str());
  unlink(groups.c_str());
}

TEST(Products, InvalidListPrintsEachKindOnALine) {
  const Finished f = run_with_args({"--invalid=list"});
  expect_exit(f, 0);
  EXPECT_EQ(f.err, "");
  EXPECT_EQ(f.out.rfind("loop ", 0), 0u) << f.out;
  EXPECT_NE(f.out.find("\nempty-last-line "), std::string::npos) << f.out;
  EXPECT_EQ(std::count(f.out.begin(), f.out.end(), '\n'), 17);
}

TEST(Products, ExportGoesToItsFileWhole) {
  const TempFile placeholder{""};
  const std::string out = placeholder.path() + ".json";
  const Finished f = run_with_args({"--export=json", "-o", out, "20", "10", "3"});
  expect_exit(f, 0);
  EXPECT_EQ(f.out, "");
  const std::string json = file_content(out);
  EXPECT_EQ(json.rfind("{\n  \"directed\": false,\n", 0), 0u) << json;
  EXPECT_EQ(json.substr(json.size() - 4), "]\n}\n");
  unlink(out.c_str());
}

TEST(Products, AFaultWithNoPlaceAndAnExportTooLargeAreRefusedWithNoFile) {
  const TempFile placeholder{""};
  const std::string out = placeholder.path() + ".in";
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--invalid=loop", "-o", out, "1", "0", "1"},
        {"--invalid=label-zero", "-o", out, "5", "0", "0"},
        {"--export=dot", "-o", out, "30000", "1000001", "1"}}) {
    const Finished f = run_with_args(words);
    expect_exit(f, 2);
    EXPECT_EQ(f.out, "");
    expect_message(f, {words[0].substr(0, words[0].find('='))});
    EXPECT_NE(access(out.c_str(), F_OK), 0) << words[0];
  }
}

TEST(Products, SearchesOnManyThreadsAnswerAsOnOne) {
  // Seeds that fit 40 100 10 are rare and spread over many blocks; the
  // file's seed is far into its range, and a thread of every block
  // before it has looked in vain.
  const Finished one = run_with_args({"--fitting-seeds=0..200000", "--jobs=1", "40", "100", "10"});
  expect_exit(one, 0);
  EXPECT_GT(std::count(one.out.begin(), one.out.end(), '\n'), 10);
  const Finished many = run_with_args({"--fitting-seeds=0..200000", "--jobs=5", "40", "100", "10"});
  expect_exit(many, 0);
  EXPECT_EQ(many.out, one.out);
  const TempFile file{run_with_args({"70", "100", "10", "45678"}).out};
  for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
    const Finished f = run_with_args({"--check=" + file.path(), "--seeds=0..50000", jobs});
    expect_exit(f, 0);
    EXPECT_EQ(f.out, "70 100 10 45678\n") << jobs;
  }
}

TEST(Products, OptionsThatDoNotGoTogetherAreRefusedWithNothingWritten) {
  const Finished f = run_with_args({"--digest", "--check=x", "20", "10", "3"});
  expect_exit(f, 2);
  EXPECT_EQ(f.out, "");
  expect_message(f, {"--digest", "--check"});
}

}  // namespace
}  // namespace graphgen::e2e
