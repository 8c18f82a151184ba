/*
 * Feeds argument lists to read_command_line and compares the CommandLine it returns, refusals down
 * to their exact text. The table of Arguments rows covers the action, the message, where the
 * output goes and, for a case given by numbers, its parameters and random state. The plain tests
 * after it run smaller tables of their own for fields those rows have no place for, such as the
 * product, the seed range, the jobs and the line end. Each call stands alone, so the rows share no
 * state and their order does not matter. File names in the rows are only words: nothing here
 * creates or opens them.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace graphgen {
namespace {

// One row of the table: the words typed and what reading them must give. Rows are filled by
// position, so a new member belongs at the end, with a default, or the existing rows shift. The
// words are views that own nothing; the rows use string literals, which outlive the tests, and a
// row built from a temporary string would dangle by the time its test runs.
struct Arguments {
  std::vector<std::string_view> words;
  Action action;
  // Compared only when the action is kGenerate. The --fitting-seeds row fills it in too, but its
  // values are not looked at there; FittingSeedsTakeARangeOfSeedsAndTheCase checks the case of
  // that form.
  CaseParameters params;  // for kGenerate
  // Where no seed is typed, the rows expect 2003, the default. A typed seed is expected here
  // unchanged, so 5 gives 5 and 0x7FFFFFFF gives 2147483647.
  std::uint32_t state;    // for kGenerate
  // Compared in each row, not just the refused ones: an accepted command must leave its message
  // empty.
  std::string_view message;
  // From here on the members have defaults, so a row that needs no option can stop at its message.
  // A row that wants `output` must still write `false` here first, since members cannot be
  // skipped.
  bool line_buffered = false;
  // Empty stands for standard output. That is why the row with "-o" and "-" leaves it out: the
  // dash is expected to come back as an empty name, not as a file called "-".
  std::string_view output = {};
  std::string_view groups = {};
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Arguments. Without it a failing row would be shown as raw bytes.
void PrintTo(const Arguments& c, std::ostream* os) {
  // PrintToString quotes and escapes each word, so an empty argument or a DEL byte can be seen in
  // the name of a failing row, and {"20", ""} does not look like {"20"}.
  for (const std::string_view word : c.words) {
    *os << testing::PrintToString(word) << ' ';
  }
}

/// A row whose arguments are refused with `message`.
Arguments refused(std::vector<std::string_view> words, std::string_view message) {
  // The members left out take their defaults, so such a row also expects `output` and `groups` to
  // be empty: {"-o", "x", "--groups=x", ...} must come back refused with neither name kept. The
  // line_buffered flag is different, as a refusal still reports it; a refused row with
  // --line-buffered therefore has to be written out in full with `true`. The zeros for the
  // parameters and the state are not compared.
  return Arguments{std::move(words), Action::kRefuse, {}, 0, message};
}

// Adds nothing to the base class; it ties the row type to the suite name that the TEST_P and its
// three instantiations share.
class CommandLineTest : public testing::TestWithParam<Arguments> {};

// Runs once for each row of Generate, Options and Refused, so a row added to one of them needs no
// further code.
TEST_P(CommandLineTest, ReadsWhatTheArgumentsAskFor) {
  const Arguments& c = GetParam();
  const CommandLine command = read_command_line(c.words);
  // Stops the row here if the action is wrong, as the remaining fields would then differ for the
  // same reason. The message is streamed so that an unexpected refusal explains itself.
  ASSERT_EQ(command.action, c.action) << command.message;
  EXPECT_EQ(command.message, c.message);
  EXPECT_EQ(command.line_buffered, c.line_buffered);
  EXPECT_EQ(command.output, c.output);
  EXPECT_EQ(command.groups, c.groups);
  // The other actions promise nothing about the parameters and the state, so comparing them would
  // tie the test to values no caller may rely on.
  if (c.action == Action::kGenerate) {
    // Both sides are turned into text such as "20 10 3", so one comparison covers the three
    // numbers and a failure shows them readably.
    EXPECT_EQ(spelled(command.params, "", " ", " "), spelled(c.params, "", " ", " "));
    EXPECT_EQ(command.state, c.state);
  }
}

// Checks the parts of --fitting-seeds that a row of Arguments cannot hold: both ends of the range,
// together with the case. The value is given once after "=" and once as a word of its own, and the
// last seed once in hexadecimal and once in decimal, 0x7FFFFFFF being 2147483647; the two lists
// must read alike.
TEST(CommandLine, FittingSeedsTakeARangeOfSeedsAndTheCase) {
  // The first element spells out its type because the element type of the braced list is deduced
  // from it; the plain braces after it then convert to the same vector type.
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--fitting-seeds=7..0x7FFFFFFF", "12", "10", "3"},
        {"--fitting-seeds", "7..2147483647", "12", "10", "3"}}) {
    const CommandLine command = read_command_line(words);
    // A refusal would leave nothing worth comparing below, so the test ends here and shows the
    // reason.
    ASSERT_EQ(command.action, Action::kFittingSeeds) << command.message;
    EXPECT_EQ(spelled(command.params, "", " ", " "), "12 10 3");
    EXPECT_EQ(command.first_seed, 7u);
    EXPECT_EQ(command.last_seed, 2147483647u);
  }
}

// Commands that give a case by numbers, or nothing at all. 0x14, 0xA and +3 must read as 20, 10
// and 3, so hexadecimal and a plus sign are accepted. The row with seed 0 keeps a typed zero apart
// from a missing seed, which would give 2003. 65536 needs a seventeenth bit, so it fails if the
// state is cut to 16 bits, and 2147483647 is the largest seed accepted.
INSTANTIATE_TEST_SUITE_P(
    Generate, CommandLineTest,
    testing::Values(
        Arguments{{}, Action::kReadStandardInput, {}, 0, ""},
        Arguments{{"20", "10", "3"}, Action::kGenerate, {20, 10, 3}, 2003, ""},
        Arguments{{"0x14", "0xA", "+3"}, Action::kGenerate, {20, 10, 3}, 2003, ""},
        // The seed is the stream's whole 32-bit state.
        Arguments{{"20", "10", "3", "0"}, Action::kGenerate, {20, 10, 3}, 0, ""},
        Arguments{{"20", "10", "3", "65536"}, Action::kGenerate, {20, 10, 3}, 65536, ""},
        Arguments{{"20", "10", "3", "2147483647"}, Action::kGenerate, {20, 10, 3}, 0x7FFFFFFFu, ""},
        Arguments{
            {"20", "10", "3", "0x7FFFFFFF"}, Action::kGenerate, {20, 10, 3}, 0x7FFFFFFFu, ""}));

// Options alone, mixed with numbers and misused. An option that needs a FILE takes the next word
// whatever it looks like: in {"--groups", "20", "10", "3"} the 20 becomes the name and two numbers
// are left, which the message explains. After "--" the word "-o" counts as a number, so {"--",
// "-o", "10", "3"} passes the count of three and fails on n instead. A dash is accepted for -o but
// refused for --groups, because standard output already carries the case.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    testing::Values(
        Arguments{{"--help"}, Action::kHelp, {}, 0, ""},
        Arguments{{"--version"}, Action::kVersion, {}, 0, ""},
        Arguments{{"--fitting-seeds=0..0x7FFFFFFF", "12", "10", "3"},
                  Action::kFittingSeeds,
                  {12, 10, 3},
                  2003,
                  ""},
        // The first option decides, wherever it stands.
        Arguments{{"20", "10", "3", "--help"}, Action::kHelp, {}, 0, ""},
        Arguments{{"--version", "--help"}, Action::kVersion, {}, 0, ""},
        // --line-buffered goes with the numbers, wherever it stands.
        Arguments{
            {"--line-buffered", "20", "10", "3"}, Action::kGenerate, {20, 10, 3}, 2003, "", true},
        Arguments{
            {"20", "10", "--line-buffered", "3", "5"}, Action::kGenerate, {20, 10, 3}, 5, "", true},
        Arguments{{"--line-buffered"}, Action::kReadStandardInput, {}, 0, "", true},
        Arguments{{"--line-buffered", "20", "10"},
                  Action::kRefuse,
                  {},
                  0,
                  "expected N M K or N M K SEED, read 2 arguments; try 'graphgen --help'",
                  true},
        Arguments{{"-h"}, Action::kHelp, {}, 0, ""},
        // "--" ends the options: what follows is numbers.
        Arguments{{"--"}, Action::kReadStandardInput, {}, 0, ""},
        Arguments{{"--", "20", "10", "3"}, Action::kGenerate, {20, 10, 3}, 2003, ""},
        refused({"--", "-o", "10", "3"}, "n must be an integer, read \"-o\""),
        // A number taken for a FILE leaves the count short, and is named.
        refused({"--groups", "20", "10", "3"},
                "expected N M K or N M K SEED, read 2 arguments: --groups took 20 as its FILE "
                "(write --groups=FILE); try 'graphgen --help'"),
        refused({"-o", "20", "10"},
                "expected N M K or N M K SEED, read 1 argument: -o took 20 as its FILE (write "
                "--output=FILE); try 'graphgen --help'"),
        // Where the case and the groups go, in every spelling.
        Arguments{{"-o", "case.in", "20", "10", "3"},
                  Action::kGenerate,
                  {20, 10, 3},
                  2003,
                  "",
                  false,
                  "case.in"},
        Arguments{{"20", "10", "3", "-ocase.in"},
                  Action::kGenerate,
                  {20, 10, 3},
                  2003,
                  "",
                  false,
                  "case.in"},
        Arguments{{"--output=case.in", "--groups=case.groups"},
                  Action::kReadStandardInput,
                  {},
                  0,
                  "",
                  false,
                  "case.in",
                  "case.groups"},
        Arguments{{"--output", "case.in", "--groups", "g", "20", "10", "3"},
                  Action::kGenerate,
                  {20, 10, 3},
                  2003,
                  "",
                  false,
                  "case.in",
                  "g"},
        Arguments{{"-o", "-", "20", "10", "3"}, Action::kGenerate, {20, 10, 3}, 2003, ""},
        refused({"20", "10", "3", "-o"}, "option '-o' needs a FILE; try 'graphgen --help'"),
        refused({"--groups=", "20", "10", "3"},
                "option '--groups' needs a FILE, read an empty one; try 'graphgen --help'"),
        refused({"--groups=-", "20", "10", "3"},
                "--groups needs a file: standard output holds the case; try 'graphgen --help'"),
        refused({"-o", "x", "--groups=x", "20", "10", "3"},
                "-o and --groups name the same file, x; try 'graphgen --help'"),
        refused({"--outputs=x"}, "unknown option '--outputs=x'; try 'graphgen --help'"),
        refused({"20", "10", "3", "--seed=4"}, "unknown option '--seed=4'; try 'graphgen --help'"),
        refused({"-"}, "unknown option '-'; try 'graphgen --help'"),
        refused({"---"}, "unknown option '---'; try 'graphgen --help'")));

// Refusals of numbers and seed ranges. The limits depend on k: with k = 20, n starts at 4*20-1 =
// 79, any seed fits from 7*20-7 = 133, and m starts at 21. When k itself is out of range, "when k
// is" drops out of the message, as for k = 250. Numbers that fit 32 bits are repeated as "read as
// n=..."; wider ones are not. 4294967316 is 2^32 + 20, so cutting it to 32 bits would quietly give
// 20.
INSTANTIATE_TEST_SUITE_P(
    Refused, CommandLineTest,
    testing::Values(
        refused({"20"}, "expected N M K or N M K SEED, read 1 argument; try 'graphgen --help'"),
        refused({"20", "10"},
                "expected N M K or N M K SEED, read 2 arguments; try 'graphgen --help'"),
        // Commas: the numbers are separated with spaces.
        refused({"20,10,3"},
                "expected N M K or N M K SEED, read 1 argument; separate the numbers with "
                "spaces, not commas"),
        refused({"20,", "10,", "3"},
                "n must be an integer, read \"20,\": the number ends at ','; separate the "
                "numbers with spaces, not commas"),
        // Out of the limits: how the numbers were read, and their order.
        // n and m are both wrong: the first in N M K order is named.
        refused({"3", "10", "20"},
                "n must be at least 4k-1 = 79 when k is 20, read 3: no seed fits 20 groups in "
                "fewer vertices, and n >= 7k-7 = 133 fits them with every seed; read as n=3 "
                "m=10 k=20; the order is N M K [SEED]"),
        refused({"100", "10", "20"},
                "m must be between k+1 = 21 and 32768 when k is 20, read 10; read as n=100 m=10 "
                "k=20; the order is N M K [SEED]"),
        // "-" before a digit is a number, not an option.
        refused({"20", "-5", "1"},
                "m must be at least 0 when k is 1, read -5; read as n=20 m=-5 k=1; the order is "
                "N M K [SEED]"),
        refused({"-2147483648", "2147483647", "-1"},
                "n must be between 1 and 30000, read -2147483648; read as n=-2147483648 "
                "m=2147483647 k=-1; the order is N M K [SEED]"),
        refused({"20", "-5", "250"},
                "m must be at least 0, read -5; read as n=20 m=-5 k=250; the order is N M K "
                "[SEED]"),
        refused({"20", "10", "250"},
                "k must be between 0 and 200, read 250; read as n=20 m=10 k=250; the order is N "
                "M K [SEED]"),
        // A leading 0 would be octal: 020 is 16, not 20.
        refused({"020", "10", "3"},
                "n must not start with 0, read \"020\": a leading 0 reads as octal, so this is "
                "16; write 16, or 20 for decimal"),
        refused({"20", "10", "3", "010"},
                "seed must not start with 0, read \"010\": a leading 0 reads as octal, so this "
                "is 8; write 8, or 10 for decimal"),
        refused({"20", "10", "3", "1", "2"},
                "expected N M K or N M K SEED, read 5 arguments; try 'graphgen --help'"),
        // Each number is named; the first refused one is reported.
        refused({"20", "1o", "3x"}, "m must be an integer, read \"1o\": the number ends at 'o'"),
        refused({"20", "10", "08"},
                "k must not start with 0, read \"08\": a leading 0 reads as octal, which has no "
                "digit 8; write 8 for decimal"),
        refused({"20", "10", "3", ""}, "seed must be an integer, read an empty argument"),
        // DEL is no printable character: it is shown escaped, never as it is.
        refused({"20", "1\x7f", "3"},
                "m must be an integer, read \"1\\x7f\": the number ends at byte 0x7f"),
        refused({"-\x7f"}, "unknown option '-\\x7f'; try 'graphgen --help'"),
        // At most 32 bytes of an argument are shown: 32 digits whole, 33 cut
        // short.
        refused({"12345678901234567890123456789012", "10", "3"},
                "n must be between 1 and 30000, read 12345678901234567890123456789012"),
        refused({"123456789012345678901234567890123", "10", "3"},
                "n must be between 1 and 30000, read 12345678901234567890123456789012..."),
        // Standard input would wrap these; the command line refuses them.
        refused({"4294967316", "10", "3"}, "n must be between 1 and 30000, read 4294967316"),
        // Past 32 bits: m's bound for any k.
        refused({"20", "2147483648", "1"}, "m is at most 2147483647, read 2147483648"),
        refused({"20", "-2147483649", "1"}, "m must be between 0 and 2147483647, read -2147483649"),
        refused({"20", "10", "-2147483649"}, "k must be between 0 and 200, read -2147483649"),
        refused({"20", "10", "3", "-1"}, "seed must be between 0 and 2147483647, read -1"),
        // A seed with bit 31 set would repeat the case of the seed without it:
        // 2147485651 = 2003 + 2^31 is the default case under a second name.
        refused({"20", "10", "3", "2147483648"},
                "seed must be between 0 and 2147483647, read 2147483648: a larger seed would "
                "give the same case as the one 2147483648 below it"),
        refused({"20", "10", "3", "2147485651"},
                "seed must be between 0 and 2147483647, read 2147485651: a larger seed would "
                "give the same case as the one 2147483648 below it"),
        refused({"--fitting-seeds=9..1", "12", "10", "3"},
                "the range of --fitting-seeds goes up, read 9..1"),
        refused({"--fitting-seeds=0..9", "12", "10", "3", "5"},
                "--fitting-seeds takes N M K, and tries the seeds itself, read 4 arguments; try "
                "'graphgen --help'"),
        refused({"--fitting-seeds=0..9", "--groups=x", "12", "10", "3"},
                "--fitting-seeds writes seeds, not a case: it takes no --groups; try 'graphgen "
                "--help'"),
        refused({"--fitting-seeds=0..2147483648", "12", "10", "3"},
                "the last seed must be between 0 and 2147483647, read 2147483648"),
        refused({"--fitting-seeds=0-9", "12", "10", "3"},
                "--fitting-seeds takes a range A..B, read 0-9; try 'graphgen --help'"),
        refused({"20", "10", "3", "4294967295"},
                "seed must be between 0 and 2147483647, read 4294967295: a larger seed would "
                "give the same case as the one 2147483648 below it"),
        // Past 32 bits a seed has no such twin, and the message says none.
        refused({"20", "10", "3", "0x100000000"},
                "seed must be between 0 and 2147483647, read 0x100000000")));

}  // namespace
}  // namespace graphgen

namespace graphgen {
namespace {

// Checks which product each option selects and which companions it accepts, then the values of the
// options that go along with a case.
TEST(CommandLine, OptionsThatMakeSomethingElseOfTheCaseTakeWhatFitsThem) {
  // Only action and product are compared for these rows. Where the action makes no case run, as
  // for kIdentify and kSelfTest, the product is expected to keep its default, kCase, even though
  // --check was given.
  const struct {
    std::vector<std::string_view> words;
    Action action;
    Product product;
  } accepted[] = {
      {{"--digest", "20", "10", "3"}, Action::kGenerate, Product::kDigest},
      {{"--digest"}, Action::kReadStandardInput, Product::kDigest},
      {{"--stats", "-o", "f", "--groups=g", "--eol=crlf", "20", "10", "3"},
       Action::kGenerate,
       Product::kStats},
      {{"--check=f", "--eol", "crlf", "20", "10", "3", "5"}, Action::kGenerate, Product::kCheck},
      {{"--check=f"}, Action::kIdentify, Product::kCase},
      {{"--check", "f", "--seeds=0..0x10"}, Action::kIdentify, Product::kCase},
      {{"--self-test"}, Action::kSelfTest, Product::kCase},
      {{"--eol=lf", "--line-buffered", "20", "10", "3"}, Action::kGenerate, Product::kCase},
  };
  // Uses EXPECT rather than ASSERT, so a wrong row does not hide the ones after it.
  for (const auto& row : accepted) {
    const CommandLine command = read_command_line(row.words);
    EXPECT_EQ(command.action, row.action) << command.message;
    EXPECT_EQ(command.product, row.product) << command.message;
  }
  // The table shows only that --seeds is accepted; this looks at the values. The range starts at 3
  // because 0 is the field's default and would prove nothing, and 0x10 must be read as 16.
  const CommandLine searched = read_command_line({"--check=f", "--seeds=3..0x10"});
  EXPECT_EQ(searched.check, "f");
  EXPECT_TRUE(searched.seeds_given);
  EXPECT_EQ(searched.first_seed, 3u);
  EXPECT_EQ(searched.last_seed, 16u);
  EXPECT_EQ(read_command_line({"--eol=crlf", "20", "10", "3"}).line_end, "\r\n");
  EXPECT_EQ(read_command_line({"--eol=lf", "20", "10", "3"}).line_end, "\n");
  // The names in either case, as they are written both ways.
  EXPECT_EQ(read_command_line({"--eol=CRLF", "20", "10", "3"}).line_end, "\r\n");
  EXPECT_EQ(read_command_line({"--eol", "Lf", "20", "10", "3"}).line_end, "\n");
  // Without --eol the field stays empty, which is different from "\n": it leaves the choice to the
  // system's own line end.
  EXPECT_EQ(read_command_line({"20", "10", "3"}).line_end, "");
  // --fit=next goes with the case in every form, and with what is made of it.
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--fit=next", "12", "10", "3", "3"},
        {"--fit", "NEXT", "--digest", "12", "10", "3"},
        {"--stats", "--fit=Next", "12", "10", "3"},
        {"--check=f", "--fit=next", "12", "10", "3"},
        {"--fit=next"}}) {
    const CommandLine command = read_command_line(words);
    // Asks only that the command is not refused, since the lists lead to different actions: those
    // with numbers generate, and the bare option waits for standard input.
    EXPECT_NE(command.action, Action::kRefuse) << command.message;
    EXPECT_TRUE(command.fit_next) << words[0];
  }
  // The loop would also pass if the flag were always on; this is the case that rules it out.
  EXPECT_FALSE(read_command_line({"12", "10", "3"}).fit_next);
  // --shuffle too, and with --fit=next.
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--shuffle", "20", "10", "3"},
        {"--shuffle"},
        {"--digest", "--shuffle", "-o", "f", "20", "10", "3"},
        {"--stats", "--shuffle", "20", "10", "3"},
        {"--size", "--shuffle", "20", "10", "3"},
        {"--check=f", "--shuffle", "--fit=next", "20", "10", "3"}}) {
    const CommandLine command = read_command_line(words);
    EXPECT_NE(command.action, Action::kRefuse) << command.message;
    EXPECT_TRUE(command.shuffle) << words[0];
  }
  EXPECT_FALSE(read_command_line({"20", "10", "3"}).shuffle);
  // --size accepts --eol because the answer depends on it: "\r\n" takes one byte more than "\n" on
  // each line.
  EXPECT_EQ(read_command_line({"--size", "--eol=crlf", "20", "10", "3"}).product, Product::kSize);
}

// Covers --jobs with both searches, where it is kept, and elsewhere, where it is refused.
TEST(CommandLine, JobsGoWithTheSearchesOnly) {
  EXPECT_EQ(read_command_line({"--jobs=4", "--check=f"}).jobs, 4u);
  EXPECT_EQ(read_command_line({"--check=f", "--jobs", "1", "--seeds=0..9"}).jobs, 1u);
  EXPECT_EQ(read_command_line({"--fitting-seeds=0..9", "--jobs=0x10", "12", "10", "3"}).jobs, 16u);
  // Zero means the option was not given and every processor may be used. That is why a typed
  // --jobs=0 is refused below instead of passing for the default.
  EXPECT_EQ(read_command_line({"--check=f"}).jobs, 0u);
  // The array hides the helper function `refused` inside this test, so its rows are plain pairs of
  // words and message. The rows 0 and 1025 stand just outside the accepted range of 1 to 1024.
  // With --check=f the numbers decide: with N M K there is no search left to share out, so --jobs
  // is refused.
  const struct {
    std::vector<std::string_view> words;
    std::string_view message;
  } refused[] = {
      {{"--jobs=4", "20", "10", "3"},
       "--jobs goes with the searches: --check=FILE with no N M K, and --fitting-seeds; try "
       "'graphgen --help'"},
      {{"--jobs=4", "--check=f", "20", "10", "3"},
       "--jobs goes with the searches: --check=FILE with no N M K, and --fitting-seeds; try "
       "'graphgen --help'"},
      {{"--jobs=0", "--check=f"},
       "--jobs must be between 1 and 1024, read 0; try 'graphgen --help'"},
      {{"--jobs=1025", "--check=f"},
       "--jobs must be between 1 and 1024, read 1025; try 'graphgen --help'"},
      {{"--jobs=many", "--check=f"},
       "--jobs must be an integer, read \"many\"; try 'graphgen --help'"},
  };
  for (const auto& row : refused) {
    const CommandLine command = read_command_line(row.words);
    // Streams the expected message to tell which row failed, as the row has no name.
    EXPECT_EQ(command.action, Action::kRefuse) << row.message;
    EXPECT_EQ(command.message, row.message);
  }
}

// Checks how the kind of fault and the export format are read, and which options go with them. The
// word `list` is no kind of fault: it turns the command into kListFaults, which makes no case and
// so keeps the default product and takes neither numbers nor output files.
TEST(CommandLine, InvalidAndExportTakeTheirKindAndTheCasesOptions) {
  const struct {
    std::vector<std::string_view> words;
    Action action;
    Product product;
  } accepted[] = {
      {{"--invalid=loop", "20", "10", "3"}, Action::kGenerate, Product::kInvalid},
      {{"--invalid", "TAB", "-o", "f", "--groups=g", "--shuffle", "--fit=next", "--line-buffered",
        "12", "10", "3", "3"},
       Action::kGenerate,
       Product::kInvalid},
      {{"--invalid=crlf"}, Action::kReadStandardInput, Product::kInvalid},
      {{"--invalid=list"}, Action::kListFaults, Product::kCase},
      {{"--export=dot", "-o", "f", "--groups=g", "--shuffle", "20", "10", "3"},
       Action::kGenerate,
       Product::kExport},
      {{"--export", "JSON"}, Action::kReadStandardInput, Product::kExport},
  };
  for (const auto& row : accepted) {
    const CommandLine command = read_command_line(row.words);
    EXPECT_EQ(command.action, row.action) << command.message;
    EXPECT_EQ(command.product, row.product) << command.message;
  }
  // The kind is typed in capitals, and it is not `loop`, the field's default, so the check fails
  // if the option is accepted without being stored.
  EXPECT_EQ(read_command_line({"--invalid", "TAB", "20", "10", "3"}).fault, FaultKind::kTab);
  EXPECT_EQ(read_command_line({"--invalid=no-final-newline", "20", "10", "3"}).fault,
            FaultKind::kNoFinalNewline);
  // JSON carries the weight here: kDot is the field's default, so the dot check that follows would
  // pass even if the format were never stored.
  EXPECT_EQ(read_command_line({"--export=json", "20", "10", "3"}).export_format,
            ExportFormat::kJson);
  EXPECT_EQ(read_command_line({"--export=dot", "20", "10", "3"}).export_format, ExportFormat::kDot);
  // An unknown kind or format is repeated in the message, while an empty one gets a message of its
  // own. For two options that exclude each other, the message names them in the order typed:
  // --export before --invalid here, --invalid before --digest above it.
  const struct {
    std::vector<std::string_view> words;
    std::string_view message;
  } refused[] = {
      {{"--invalid=loops", "20", "10", "3"},
       "--invalid takes a kind of fault, read loops (--invalid=list lists them); try 'graphgen "
       "--help'"},
      {{"--invalid=list", "20", "10", "3"},
       "--invalid=list prints the kinds of fault: it takes no N M K; try 'graphgen --help'"},
      {{"--invalid=list", "-o", "f"},
       "--invalid=list prints the kinds of fault: it takes no -o or --groups; try 'graphgen "
       "--help'"},
      {{"--invalid=loop", "--eol=lf", "20", "10", "3"},
       "--invalid takes no --eol; try 'graphgen --help'"},
      {{"--invalid=loop", "--digest", "20", "10", "3"},
       "--invalid and --digest do not go together; try 'graphgen --help'"},
      {{"--export=svg", "20", "10", "3"},
       "--export takes dot or json, read svg; try 'graphgen --help'"},
      {{"--export=dot", "--eol=crlf", "20", "10", "3"},
       "--export takes no --eol; try 'graphgen --help'"},
      {{"--export=dot", "--invalid=loop", "20", "10", "3"},
       "--export and --invalid do not go together; try 'graphgen --help'"},
      {{"--invalid=", "20", "10", "3"},
       "option '--invalid' needs a KIND, read an empty one; try 'graphgen --help'"},
  };
  for (const auto& row : refused) {
    const CommandLine command = read_command_line(row.words);
    EXPECT_EQ(command.action, Action::kRefuse) << row.message;
    EXPECT_EQ(command.message, row.message);
  }
}

// Combinations in which each option is valid alone but the command as a whole is not, along with a
// few bad option values. Comparing whole messages also pins which conflict is reported.
TEST(CommandLine, RefusesWhatMakesNoSenseTogetherInOneLine) {
  // Whether numbers are present changes the reason. --check=f with --eol, --fit or --shuffle is
  // refused only when it stands alone, since it then searches for the case that made the file.
  // Repeats of -o and --groups are refused by count, not by value: "-o - -o -" is refused although
  // both name standard output, so an empty `output` cannot serve as the sign that none was given.
  // The message says --output even where -o was typed.
  const struct {
    std::vector<std::string_view> words;
    std::string_view message;
  } refused[] = {
      {{"--digest", "--check=f", "20", "10", "3"},
       "--digest and --check do not go together; try 'graphgen --help'"},
      {{"--stats", "--self-test"},
       "--stats and --self-test do not go together; try 'graphgen --help'"},
      {{"--check=f", "-o", "g", "20", "10", "3"},
       "--check writes a verdict, not a case: it takes no -o or --groups; try 'graphgen --help'"},
      {{"--check=f", "--groups=g"},
       "--check writes a verdict, not a case: it takes no -o or --groups; try 'graphgen --help'"},
      {{"--self-test", "-o", "g"},
       "--self-test writes a verdict, not a case: it takes no -o or --groups; try 'graphgen "
       "--help'"},
      {{"--self-test", "20", "10", "3"},
       "--self-test makes cases of its own: it takes no N M K; try 'graphgen --help'"},
      {{"--self-test", "--eol=lf"}, "--self-test takes no --eol; try 'graphgen --help'"},
      {{"--fitting-seeds=0..9", "--eol=lf", "12", "10", "3"},
       "--fitting-seeds takes no --eol; try 'graphgen --help'"},
      {{"--digest", "--line-buffered", "20", "10", "3"},
       "--digest writes no case to standard output: it takes no --line-buffered; try 'graphgen "
       "--help'"},
      {{"--seeds=0..9", "20", "10", "3"},
       "--seeds goes with --check=FILE and no N M K; try 'graphgen --help'"},
      {{"--check=f", "--seeds=0..9", "20", "10", "3"},
       "--seeds goes with --check=FILE and no N M K; try 'graphgen --help'"},
      {{"--check=f", "--seeds=9..0"}, "the range of --seeds goes up, read 9..0"},
      {{"--check=f", "--seeds=9"}, "--seeds takes a range A..B, read 9; try 'graphgen --help'"},
      {{"--eol=cr", "20", "10", "3"}, "--eol takes lf or crlf, read cr; try 'graphgen --help'"},
      {{"--check=f", "--eol=crlf"},
       "--check=FILE alone takes the line ends of FILE: it takes no --eol; try 'graphgen --help'"},
      {{"--eol=", "20", "10", "3"},
       "option '--eol' needs a lf|crlf, read an empty one; try 'graphgen --help'"},
      {{"--check=", "20", "10", "3"},
       "option '--check' needs a FILE, read an empty one; try 'graphgen --help'"},
      {{"--fit=nearest", "20", "10", "3"}, "--fit takes next, read nearest; try 'graphgen --help'"},
      {{"--size", "--digest", "20", "10", "3"},
       "--size and --digest do not go together; try 'graphgen --help'"},
      {{"--fit=next", "--fitting-seeds=0..9", "12", "10", "3"},
       "--fitting-seeds takes no --fit; try 'graphgen --help'"},
      {{"--self-test", "--fit=next"}, "--self-test takes no --fit; try 'graphgen --help'"},
      {{"--check=f", "--fit=next"},
       "--check=FILE alone finds the seed that made FILE: it takes no --fit; try 'graphgen "
       "--help'"},
      {{"--check=f", "--shuffle"},
       "--check=FILE alone does not search shuffled cases: give N M K [SEED] with --shuffle to "
       "check one; try 'graphgen --help'"},
      {{"--fitting-seeds=0..9", "--shuffle", "12", "10", "3"},
       "--fitting-seeds takes no --shuffle; try 'graphgen --help'"},
      {{"--self-test", "--shuffle"}, "--self-test takes no --shuffle; try 'graphgen --help'"},
      // A second -o or --groups would leave the first file unwritten.
      {{"-o", "a.in", "-o", "b.in", "20", "10", "3"},
       "--output is given twice, read b.in the second time: the case goes to one file; try "
       "'graphgen --help'"},
      {{"--output=a.in", "-ob.in", "--digest", "20", "10", "3"},
       "--output is given twice, read b.in the second time: the case goes to one file; try "
       "'graphgen --help'"},
      {{"-o", "-", "-o", "-", "20", "10", "3"},
       "--output is given twice, read - the second time: the case goes to one file; try "
       "'graphgen --help'"},
      {{"--groups=g", "20", "10", "3", "--groups", "g"},
       "--groups is given twice, read g the second time: the groups go to one file; try "
       "'graphgen --help'"},
  };
  for (const auto& row : refused) {
    const CommandLine command = read_command_line(row.words);
    EXPECT_EQ(command.action, Action::kRefuse) << row.message;
    // The full text is compared, so rewording a refusal in the reader means changing its row here
    // as well.
    EXPECT_EQ(command.message, row.message);
  }
}

}  // namespace
}  // namespace graphgen
