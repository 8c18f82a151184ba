// What a run makes of a case instead of writing it (--digest, --stats,
// --check), the line ends it is written with (--eol), and --self-test.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "generator/outcome.h"
#include "inspect/sha256.h"
#include "program/job.h"
#include "program/self_testing.h"
#include "tests/support/test_cases.h"
#include "tests/support/test_streams.h"

namespace graphgen {
namespace {

Outcome run(std::vector<std::string_view> words, MemoryStreams& streams) {
  static Tables tables;
  return carry_out(read_command_line(words), streams, tables);
}

std::string sha256(std::string_view bytes) {
  Sha256 sha;
  sha.update(bytes);
  return sha.hex_digest();
}

/// The groups of 20 10 3 (see the labelling of 20 10 3).
constexpr std::string_view kGroups = "3 4 10 15 19\n2 8 11 16 17 20\n1 5 6 7 9 12 13 14 18\n";

TEST(Digest, IsTheSha256OfTheCaseAsItWouldBeWrittenInEitherForm) {
  const std::string digest = sha256(kTwentyTenThree) + "  -\n";
  MemoryStreams arguments;
  ASSERT_TRUE(run({"--digest", "20", "10", "3"}, arguments).ok());
  EXPECT_EQ(arguments.output_text(), digest);
  MemoryStreams input("20 10 3\n");
  ASSERT_TRUE(run({"--digest"}, input).ok());
  EXPECT_EQ(input.output_text(), digest);
  MemoryStreams crlf;
  ASSERT_TRUE(run({"--digest", "--eol=crlf", "20", "10", "3", "2003"}, crlf).ok());
  EXPECT_EQ(crlf.output_text(), sha256(with_crlf(kTwentyTenThree)) + "  -\n");
}

TEST(Digest, AndStatsGoWhereOTellsAndTheGroupsAreWrittenToo) {
  for (const std::string_view option : {"--digest", "--stats"}) {
    MemoryStreams streams;
    ASSERT_TRUE(run({option, "-o", "out", "--groups=g", "20", "10", "3"}, streams).ok());
    EXPECT_EQ(streams.output_text(), "");
    EXPECT_EQ(streams.files.at("g"), kGroups);
    const std::string& out = streams.files.at("out");
    EXPECT_EQ(out.substr(0, option == "--digest" ? 64 : 5),
              option == "--digest" ? sha256(kTwentyTenThree) : "n 20\n");
  }
}

TEST(LineEnds, TheSummaryAndTheGroupsTakeThemTheDigestLineNot) {
  // --eol is asked for: the summary's lines and the groups' end with it. The
  // digest line stays as sha256sum prints it, with the system's line end
  // (LF here), so that sha256sum -c reads it; the digest is of the CR LF case.
  MemoryStreams stats;
  ASSERT_TRUE(
      run({"--stats", "--eol=crlf", "-o", "out", "--groups=g", "20", "10", "3"}, stats).ok());
  EXPECT_EQ(stats.files.at("g"), with_crlf(kGroups));
  EXPECT_EQ(stats.files.at("out").substr(0, 12), "n 20\r\nm 10\r\n");
  MemoryStreams digest;
  ASSERT_TRUE(run({"--digest", "--eol=crlf", "20", "10", "3"}, digest).ok());
  EXPECT_EQ(digest.output_text(), sha256(with_crlf(kTwentyTenThree)) + "  -\n");
}

TEST(LineEnds, CrLfEndsEveryLineOfTheCaseAndTheGroups) {
  MemoryStreams streams;
  ASSERT_TRUE(run({"--eol=crlf", "-o", "case", "--groups=g", "20", "10", "3"}, streams).ok());
  EXPECT_EQ(streams.files.at("case"), with_crlf(kTwentyTenThree));
  EXPECT_EQ(streams.files.at("g"), with_crlf(kGroups));
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--eol=crlf", "20", "10", "3"}, {"--eol=crlf"}}) {
    MemoryStreams out("20 10 3\n");
    ASSERT_TRUE(run(words, out).ok());
    EXPECT_EQ(out.output_text(), with_crlf(kTwentyTenThree)) << words.size();
  }
  MemoryStreams lf;
  ASSERT_TRUE(run({"--eol=lf", "20", "10", "3"}, lf).ok());
  EXPECT_EQ(lf.output_text(), kTwentyTenThree);
}

struct CheckRow {
  std::vector<std::string_view> words;
  std::string file;  // what "f" holds
  ExitStatus status;
  std::string said;  // on standard output
};

TEST(Check, SaysWhetherTheFileIsTheCaseAndWhereItDiffers) {
  std::string changed(kTwentyTenThree);
  changed[changed.find("20 8")] = '4';  // line 5
  const CheckRow rows[] = {
      {{"--check=f", "20", "10", "3"},
       std::string(kTwentyTenThree),
       ExitStatus::kSuccess,
       "f is the case 20 10 3\n"},
      {{"--check=f", "20", "10", "3", "2003"},
       std::string(kTwentyTenThree),
       ExitStatus::kSuccess,
       "f is the case 20 10 3 2003\n"},
      {{"--check=f", "20", "10", "3"},
       changed,
       ExitStatus::kMismatch,
       "f differs at line 5: expected \"20 8\", found \"40 8\"\n"},
      {{"--check=f", "20", "10", "3"},
       with_crlf(kTwentyTenThree),
       ExitStatus::kMismatch,
       "f differs only in its line ends: CR LF where the case 20 10 3 has LF\n"},
      {{"--check=f", "--eol=crlf", "20", "10", "3"},
       with_crlf(kTwentyTenThree),
       ExitStatus::kSuccess,
       "f is the case 20 10 3\n"},
      {{"--check=f", "20", "10", "3"},
       "20 10\n3 15\n4 3\n19 4\n",
       ExitStatus::kMismatch,
       "f is shorter than the case 20 10 3: it ends after line 4\n"},
      {{"--check=f", "20", "10", "3"},
       std::string(kTwentyTenThree) + "\n",
       ExitStatus::kMismatch,
       "f is longer than the case 20 10 3: it goes on after line 11, the case's last\n"},
  };
  for (const CheckRow& row : rows) {
    MemoryStreams streams;
    streams.files["f"] = row.file;
    const Outcome outcome = run(row.words, streams);
    EXPECT_EQ(outcome.status, row.status) << row.said;
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(streams.output_text(), row.said);
    EXPECT_EQ(streams.files.size(), 1u);  // nothing written
  }
  MemoryStreams piped(kTwentyTenThree);
  EXPECT_TRUE(run({"--check=-", "20", "10", "3"}, piped).ok());
  EXPECT_EQ(piped.output_text(), "standard input is the case 20 10 3\n");
  MemoryStreams missing;
  const Outcome outcome = run({"--check=nowhere", "20", "10", "3"}, missing);
  EXPECT_EQ(outcome.status, ExitStatus::kIoError);
  EXPECT_EQ(outcome.message, "cannot read nowhere: No such file or directory");
  EXPECT_EQ(missing.output_text(), "");
}

/// The case `words` makes, as text.
std::string made(std::vector<std::string_view> words) {
  MemoryStreams streams;
  EXPECT_TRUE(run(std::move(words), streams).ok());
  return streams.output_text();
}

/// The words of `line`, split at its spaces, without its newline.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size() && line[at] != '\n') {
    const std::size_t end = std::min(line.find_first_of(" \n", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end + (end < line.size() && line[end] == ' ' ? 1 : 0);
  }
  return words;
}

TEST(Size, IsWhatWcCountsWithEitherLineEndAndGoesWhereOTells) {
  // The documented 20 10 3 is 54 bytes: its 11 lines, 6 + 5 + 4 + 5 + 5 + 6
  // + 4 + 5 + 5 + 5 + 4; with CR LF, 11 more.
  const struct {
    std::vector<std::string_view> words;
    std::string said;
  } rows[] = {
      {{"--size", "20", "10", "3"}, "54\n"},
      {{"--size", "--eol=crlf", "20", "10", "3"}, "65\r\n"},  // said with its line end too
      {{"--size", "5", "0", "0"}, "4\n"},
  };
  for (const auto& row : rows) {
    MemoryStreams streams;
    ASSERT_TRUE(run(row.words, streams).ok());
    EXPECT_EQ(streams.output_text(), row.said);
  }
  MemoryStreams to_file;
  ASSERT_TRUE(run({"--size", "-o", "n", "--groups=g", "20", "10", "3"}, to_file).ok());
  EXPECT_EQ(to_file.output_text(), "");
  EXPECT_EQ(to_file.files["n"], "54\n");
  EXPECT_EQ(to_file.files["g"], "3 4 10 15 19\n2 8 11 16 17 20\n1 5 6 7 9 12 13 14 18\n");
}

TEST(FitNext, DigestStatsAndCheckTakeTheSeedItFindsAsTheCaseDoes) {
  // Seeds 3 and 4 do not fit 12 10 3, and 5 does.
  const std::string fitted = made({"12", "10", "3", "5"});
  EXPECT_EQ(made({"--fit=next", "12", "10", "3", "3"}), fitted);
  for (const std::string_view product : {"--digest", "--stats"}) {
    MemoryStreams fit;
    MemoryStreams plain;
    ASSERT_TRUE(run({product, "--fit=next", "12", "10", "3", "4"}, fit).ok());
    ASSERT_TRUE(run({product, "12", "10", "3", "5"}, plain).ok());
    EXPECT_EQ(fit.output_text(), plain.output_text()) << product;
  }
  MemoryStreams check;
  check.files["f"] = fitted;
  EXPECT_TRUE(run({"--check=f", "--fit=next", "12", "10", "3", "3"}, check).ok())
      << check.error_text();
  // The verdict names the line that makes the case, --fit=next with it.
  EXPECT_EQ(check.output_text(), "f is the case --fit=next 12 10 3 3\n");
}

/// 20 10 3 with --shuffle: the documented case put in the order that the
/// manual page defines, by tests/shuffle_model.py, a second implementation
/// of it. Its first stream is the documented case's; its lines are the
/// same ten, four of them turned round (9 12, 18 1, 8 2, 17 16).
constexpr std::string_view kTwentyTenThreeShuffled =
    "20 10\n12 9\n20 8\n2 8\n1 18\n1 5\n19 4\n17 8\n15 3\n4 3\n16 17\n";

TEST(Shuffle, WritesTheDocumentedCaseInItsDefinedOrderInEitherForm) {
  EXPECT_EQ(made({"--shuffle", "20", "10", "3"}), kTwentyTenThreeShuffled);
  EXPECT_EQ(made({"--shuffle", "20", "10", "3", "2003"}), kTwentyTenThreeShuffled);
  MemoryStreams input("20 10 3\n");
  ASSERT_TRUE(run({"--shuffle"}, input).ok());
  EXPECT_EQ(input.output_text(), kTwentyTenThreeShuffled);
  MemoryStreams crlf;
  ASSERT_TRUE(run({"--shuffle", "--eol=crlf", "20", "10", "3"}, crlf).ok());
  EXPECT_EQ(crlf.output_text(), with_crlf(kTwentyTenThreeShuffled));
  // Another seed, another case, another order; the groups stay the case's.
  EXPECT_NE(made({"--shuffle", "20", "10", "3", "7"}), made({"20", "10", "3", "7"}));
  MemoryStreams groups;
  ASSERT_TRUE(run({"--shuffle", "--groups=g", "20", "10", "3"}, groups).ok());
  EXPECT_EQ(groups.files.at("g"), kGroups);
}

TEST(Shuffle, DigestStatsSizeAndCheckTakeTheShuffledCase) {
  MemoryStreams digest;
  ASSERT_TRUE(run({"--digest", "--shuffle", "20", "10", "3"}, digest).ok());
  EXPECT_EQ(digest.output_text(), sha256(kTwentyTenThreeShuffled) + "  -\n");
  // The same lines, so the same summary and size as without.
  for (const std::string_view product : {"--stats", "--size"}) {
    MemoryStreams shuffled;
    MemoryStreams drawn;
    ASSERT_TRUE(run({product, "--shuffle", "20", "10", "3"}, shuffled).ok());
    ASSERT_TRUE(run({product, "20", "10", "3"}, drawn).ok());
    EXPECT_EQ(shuffled.output_text(), drawn.output_text()) << product;
  }
  MemoryStreams check;
  check.files["shuffled"] = kTwentyTenThreeShuffled;
  check.files["drawn"] = kTwentyTenThree;
  EXPECT_TRUE(run({"--check=shuffled", "--shuffle", "20", "10", "3"}, check).ok());
  EXPECT_EQ(check.output_text(), "shuffled is the case --shuffle 20 10 3\n");
  EXPECT_EQ(run({"--check=drawn", "--shuffle", "20", "10", "3"}, check).status,
            ExitStatus::kMismatch);
  EXPECT_EQ(run({"--check=shuffled", "20", "10", "3"}, check).status, ExitStatus::kMismatch);
}

TEST(Shuffle, TakesTheSeedThatFitNextFinds) {
  // Seeds 3 and 4 do not fit 12 10 3, and 5 does: the shuffle's stream is
  // that of the line that makes the case.
  EXPECT_EQ(made({"--shuffle", "--fit=next", "12", "10", "3", "3"}),
            made({"--shuffle", "12", "10", "3", "5"}));
}

TEST(Shuffle, RefusesMoreLinesThanItHoldsBeforeWritingAnything) {
  MemoryStreams streams;
  const Outcome refused =
      run({"--shuffle", "-o", "out", "--groups=g", "30000", "134217729", "1"}, streams);
  EXPECT_EQ(refused.status, ExitStatus::kRejected);
  EXPECT_EQ(refused.message,
            "--shuffle holds the edge lines in memory, 4 bytes each, and takes at most 134217728 "
            "(2^27), not 134217729");
  EXPECT_TRUE(streams.files.empty());
  EXPECT_EQ(streams.output_text(), "");
  MemoryStreams size;
  EXPECT_EQ(run({"--size", "--shuffle", "30000", "134217729", "1"}, size).status,
            ExitStatus::kRejected);
}

TEST(Check, AloneFindsTheParameterLineThatMakesTheFile) {
  const struct {
    std::string file;
    std::vector<std::string_view> words;
    std::string said;
  } rows[] = {
      {std::string(kTwentyTenThree), {"--check=f"}, "20 10 3\n"},
      {made({"5", "0", "0"}), {"--check=f"}, "5 0 0\n"},
      // The line ends are part of the line that makes the file.
      {made({"--eol=crlf", "60", "300", "10"}), {"--check=f"}, "--eol=crlf 60 300 10\n"},
      {made({"--eol=crlf", "1000", "2000", "17", "5"}),
       {"--check=f", "--seeds=0..9"},
       "--eol=crlf 1000 2000 17 5\n"},
      {made({"40", "100", "10", "102"}), {"--check=f", "--seeds=0..1000"}, "40 100 10 102\n"},
      // k = 200, in many blocks: matched past the first bytes too.
      {made({"30000", "32768", "200", "7"}), {"--check=f", "--seeds=3..9"}, "30000 32768 200 7\n"},
      {made({"30000", "100000", "1", "2147483647"}),
       {"--check=f", "--seeds=2147483640..2147483647"},
       "30000 100000 1 2147483647\n"},
      // 16151 13541 99 has the same first 76010 bytes as the case with 100
      // groups, and is tried first; with 99 itself, 100 is not reached.
      {made({"16151", "13541", "100"}), {"--check=f"}, "16151 13541 100\n"},
      {made({"16151", "13541", "99"}), {"--check=f"}, "16151 13541 99\n"},
      // --fit=next makes the case of the seed it found, which is what is found.
      {made({"--fit=next", "12", "10", "3", "3"}), {"--check=f", "--seeds=0..9"}, "12 10 3 5\n"},
  };
  for (const auto& row : rows) {
    // The file by name, which is read again for each full comparison, and
    // through a pipe, which is kept as it is read.
    for (const bool piped : {false, true}) {
      MemoryStreams streams(piped ? std::string_view(row.file) : std::string_view());
      streams.files["f"] = row.file;
      std::vector<std::string_view> words = row.words;
      if (piped) {
        words[0] = "--check=-";
      }
      const Outcome outcome = run(words, streams);
      EXPECT_TRUE(outcome.ok()) << row.said << outcome.message;
      EXPECT_EQ(streams.output_text(), row.said) << (piped ? "piped" : "by name");
    }
    // The line said makes the file again.
    const std::vector<std::string> said = words_of(row.said);
    EXPECT_EQ(made(std::vector<std::string_view>(said.begin(), said.end())), row.file) << row.said;
  }
}

/// Memory streams that keep what a check found, and that can ask for a stop.
class FindingStreams : public MemoryStreams {
 public:
  void take(const Finding& finding) override { findings.push_back(finding); }
  bool cancelled() const override { return cancel; }
  std::vector<Finding> findings;
  bool cancel = false;
};

TEST(Check, HandsOnWhatItFoundAsAValueWithTheLinePrinted) {
  std::string changed(kTwentyTenThree);
  changed[changed.find("20 8")] = '4';  // line 5
  const struct {
    std::vector<std::string_view> words;
    std::string file;
    Match match;
    std::uint64_t line;
    std::string expected, found, parameters;
  } rows[] = {
      {{"--check=f", "20", "10", "3", "2003"},
       std::string(kTwentyTenThree),
       Match::kSame,
       0,
       "",
       "",
       "20 10 3 2003"},
      {{"--check=f", "20", "10", "3"}, changed, Match::kDiffers, 5, "20 8", "40 8", "20 10 3"},
      // Four whole lines, so it ends before the fifth; the case's last is line 11.
      {{"--check=f", "20", "10", "3"},
       "20 10\n3 15\n4 3\n19 4\n",
       Match::kShorter,
       5,
       "",
       "",
       "20 10 3"},
      {{"--check=f", "20", "10", "3"},
       std::string(kTwentyTenThree) + "\n",
       Match::kLonger,
       12,
       "",
       "",
       "20 10 3"},
      {{"--check=f", "20", "10", "3"},
       with_crlf(kTwentyTenThree),
       Match::kOnlyLineEnds,
       0,
       "",
       "",
       "20 10 3"},
      // Identification: the line found, or none.
      {{"--check=f"}, std::string(kTwentyTenThree), Match::kSame, 0, "", "", "20 10 3"},
      {{"--check=f"}, changed, Match::kDiffers, 0, "", "", ""},
      {{"--check=f"}, "hello\n", Match::kDiffers, 0, "", "", ""},
  };
  for (const auto& row : rows) {
    FindingStreams streams;
    streams.files["f"] = row.file;
    (void)run(row.words, streams);
    ASSERT_EQ(streams.findings.size(), 1u) << row.parameters;
    const Finding& finding = streams.findings[0];
    EXPECT_EQ(finding.match, row.match) << finding.verdict;
    EXPECT_EQ(finding.line, row.line) << finding.verdict;
    EXPECT_EQ(finding.expected, row.expected) << finding.verdict;
    EXPECT_EQ(finding.found, row.found) << finding.verdict;
    EXPECT_EQ(finding.parameters, row.parameters) << finding.verdict;
    EXPECT_EQ(finding.verdict + "\n", streams.output_text());
  }
}

TEST(Check, AloneAndTheFittingSeedsStopBetweenBlocksWhenAskedTo) {
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--check=f", "--seeds=0..2000000"},
        std::vector<std::string_view>{"--fitting-seeds=0..2000000000", "12", "10", "3"}}) {
    FindingStreams streams;
    streams.files["f"] = made({"40", "100", "10", "102"});
    streams.cancel = true;
    const Outcome outcome = run(words, streams);
    EXPECT_EQ(outcome.status, ExitStatus::kIoError) << words[0];
    EXPECT_EQ(outcome.message, "stopped") << words[0];
    EXPECT_EQ(streams.output_text(), "") << words[0];
  }
}

TEST(Check, AloneRefusesAFileThatNoParameterLineMakes) {
  std::string late(made({"30000", "32768", "200", "7"}));
  late[late.size() - 3] = late[late.size() - 3] == '1' ? '2' : '1';  // past the first block
  const struct {
    std::string file;
    std::vector<std::string_view> words;
    std::string said;
  } rows[] = {
      {made({"40", "100", "10", "102"}),
       {"--check=f"},
       "no parameter line makes f: tried 40 100 K for K = 0..200 with the default seed "
       "(--seeds=A..B tries others); shuffled cases are not searched (--shuffle N M K [SEED] "
       "checks one)"
       "\n"},
      {late,
       {"--check=f", "--seeds=6..8"},
       "no parameter line makes f: tried 30000 32768 K for K = 0..200 with the seeds 6..8; "
       "shuffled cases are not searched (--shuffle N M K [SEED] checks one)\n"},
      {"20 10\n3 15\n4 3\n19 4\n",
       {"--check=f"},
       "no parameter line makes f: tried 20 10 K for K = 0..200 with the default seed "
       "(--seeds=A..B tries others); shuffled cases are not searched (--shuffle N M K [SEED] "
       "checks one)"
       "\n"},
      {"hello\n",
       {"--check=f"},
       "f is not a graphgen case: its first line is not \"N M\" with N in 1..30000 and M in "
       "0..2147483647\n"},
      {"",
       {"--check=f"},
       "f is not a graphgen case: its first line is not \"N M\" with N in 1..30000 and M in "
       "0..2147483647\n"},
  };
  for (const auto& row : rows) {
    MemoryStreams streams;
    streams.files["f"] = row.file;
    const Outcome outcome = run(row.words, streams);
    EXPECT_EQ(outcome.status, ExitStatus::kMismatch) << row.said;
    EXPECT_EQ(streams.output_text(), row.said);
  }
}

TEST(Check, AloneEndsOnEveryOddFileWithATrueVerdict) {
  // Files that the search must neither hang on nor misjudge, and reads
  // that come a byte at a time or fail part way.
  const std::string big = made({"30000", "100000", "1"});
  const std::string no_line =
      "no parameter line makes f: tried %s K for K = 0..200 with the default seed "
      "(--seeds=A..B tries others); shuffled cases are not searched (--shuffle N M K [SEED] "
      "checks one)\n";
  const auto tried = [&no_line](const char* n_m) {
    std::string said = no_line;
    return said.replace(said.find("%s"), 2, n_m);
  };
  const struct {
    const char* name;
    std::string file;
    MemoryStreams::ReadFaults faults;
    ExitStatus status;
    std::string said;     // on standard output
    std::string message;  // of a failure
  } rows[] = {
      {"empty",
       "",
       {},
       ExitStatus::kMismatch,
       "f is not a graphgen case: its first line is not \"N M\" with N in 1..30000 and M in "
       "0..2147483647\n",
       ""},
      {"header_then_bytes", "20 0\nmore\n", {}, ExitStatus::kMismatch, tried("20 0"), ""},
      {"one_vertex_with_edges",
       "1 3\n1 1\n1 1\n1 1\n",
       {},
       ExitStatus::kMismatch,
       tried("1 3"),
       ""},
      {"a_byte_a_read",
       std::string(kTwentyTenThree),
       {.byte_at_a_time = true},
       ExitStatus::kSuccess,
       "20 10 3\n",
       ""},
      {"big_a_byte_a_read",
       big,
       {.byte_at_a_time = true},
       ExitStatus::kSuccess,
       "30000 100000 1\n",
       ""},
      // Past the first block, in the comparison of all of it with k = 1.
      {"read_error_past_the_first_block",
       big,
       {.fails_after = 70000},
       ExitStatus::kIoError,
       "",
       "cannot read f: read refused"},
      {"read_error_in_the_first_block",
       big,
       {.fails_after = 100},
       ExitStatus::kIoError,
       "",
       "cannot read f: read refused"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryStreams streams;
    streams.files["f"] = row.file;
    streams.fail_reading("f", row.faults);
    const Outcome outcome = run({"--check=f"}, streams);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.message, row.message);
    EXPECT_EQ(streams.output_text(), row.said);
  }
}

TEST(SelfTest, PassesOnThisBuildAndNamesACaseThatDiffers) {
  MemoryStreams streams;
  static Tables tables;
  ASSERT_TRUE(self_test(streams, tables).ok());
  EXPECT_EQ(streams.output_text(), "graphgen " GRAPHGEN_VERSION ": all " +
                                       std::to_string(kBuiltInCaseCount) +
                                       " cases match on this build\n");
  // A digest that is not the case's: the case is named, and nothing said.
  const BuiltInCase wrong[] = {
      kBuiltInCases[0],
      {false, "20 10 3 2004", kBuiltInCases[0].sha256},
  };
  MemoryStreams failing;
  const Outcome outcome = self_test(failing, tables, wrong, 2);
  EXPECT_EQ(outcome.status, ExitStatus::kMismatch);
  EXPECT_NE(outcome.message.find("'graphgen 20 10 3 2004'"), std::string::npos) << outcome.message;
  EXPECT_EQ(failing.output_text(), "");
  // A case this build refuses says why.
  const BuiltInCase refused[] = {{false, "12 10 3", kBuiltInCases[0].sha256}};
  MemoryStreams refusing;
  const Outcome said = self_test(refusing, tables, refused, 1);
  EXPECT_EQ(said.status, ExitStatus::kMismatch);
  EXPECT_NE(said.message.find("refused: n is too small for 3 groups"), std::string::npos)
      << said.message;
}

TEST(SelfTest, EveryBuiltInDigestIsTheCaseInBothForms) {
  static Tables tables;
  for (std::size_t i = 0; i < kBuiltInCaseCount; ++i) {
    for (const bool in_blocks : {false, true}) {
      std::string refusal;
      EXPECT_EQ(built_in_digest(kBuiltInCases[i], in_blocks, tables, refusal),
                kBuiltInCases[i].sha256)
          << kBuiltInCases[i].text << (in_blocks ? " in blocks" : " line by line") << refusal;
    }
  }
  // The first row is the documented case: its digest is that text's.
  EXPECT_EQ(std::string(kBuiltInCases[0].sha256), sha256(kTwentyTenThree));
}

}  // namespace
}  // namespace graphgen
