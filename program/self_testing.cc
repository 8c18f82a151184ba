/*
 * Makes a list of known cases again and compares the SHA-256 of their bytes with stored digests.
 * self_test() goes through the rows and calls built_in_digest() twice for each, which reads the
 * row's parameters, prepares the case in the caller's Tables and writes it into a DigestSink
 * instead of a file. The same Tables serve one case after another, so each must be prepared before
 * it is written. A refused case comes back as an empty digest with the reason beside it.
 */
#include "program/self_testing.h"

#include <string_view>
#include <vector>

#include "generator/input_format.h"
#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "inspect/digest_sink.h"
#include "program/command_line.h"

#ifndef GRAPHGEN_VERSION
#error "GRAPHGEN_VERSION must be defined as the project's version, as a string"
#endif

namespace graphgen {

// Each row is one of the locked table's, with the digest locked there: the
// two forms of reading, with a seed and without, k = 0 and k = 200, the
// largest labels and seed, a case of a thousand blocks, CR LF ends, and a
// seed that does not fit, which --fit=next takes on to one that does, and
// a shuffled case.
const BuiltInCase kBuiltInCases[] = {
    {true, "20 10 3\n", "08bf0843bc8a45e515a154d0b481906100754324fc49bf8939c725359d54625b"},
    {true, "5 0 0\n", "b6389159960d2522854674449b0124aa3b2302556663a40cf47c7225c47f71ca"},
    {true, "30000 1000000 1\n", "5990e444c21830ccbb0da5f559a693f5122913c090d5dbadebd5958f8e06b779"},
    {false, "20 10 3 2003", "08bf0843bc8a45e515a154d0b481906100754324fc49bf8939c725359d54625b"},
    {false, "13 10 3 5", "4e6da5b747d20f82d246ee486305b9ec58158b31d5f7edfefa10ba6f82a2e367"},
    {false, "30000 32768 200 7",
     "55bf7e2ebe609f7d0474bfcb1d3e526cb97d2771cf0bc58896d0963149982a2a"},
    {false, "30000 100000 1 2147483647",
     "b4fe9a7773ca5482bffe23fe6a8948e8d1311ba90b0bc35512f768dc018590c7"},
    {false, "--eol=crlf 20 10 3",
     "f158741cb970c5588b123589d90dca47b9ea13b79cf23a0fd5e3d9be0b371baf"},
    {false, "--fit=next 12 10 3 3",
     "77a4c511dde85acebbe6decc74142506b69aa91764e56b15a2041860b1bf797d"},
    {false, "--shuffle 30000 32768 200 7",
     "0be1258dbc16bd60c50617051f5b120c887d3fb093c7e356c9418e10dcaefdea"},
};
// Follows the array's length, so an added row is counted without a change here.
const std::size_t kBuiltInCaseCount = sizeof(kBuiltInCases) / sizeof(kBuiltInCases[0]);

namespace {

// Splits at single spaces and knows no quoting: "--eol=crlf 20 10 3" gives four words. The words
// are views into `text`, which must outlive them.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    words.push_back(text.substr(0, space));
    // The last word has no space after it. npos + 1 would wrap to 0, remove nothing and keep the
    // loop going forever.
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
  }
  return words;
}

/// How a row is named in a message: its arguments, or what it reads.
std::string label_of(const BuiltInCase& built_in) {
  std::string label(1, '\'');
  if (built_in.from_input) {
    // Rows for standard input end in a newline, which is escaped to keep the message on one line.
    return label.append(escaped(built_in.text, 64)).append("' on standard input");
  }
  return label.append("graphgen ").append(built_in.text).append(1, '\'');
}

}  // namespace

std::string built_in_digest(const BuiltInCase& built_in, bool in_blocks, Tables& tables,
                            std::string& refusal) {
  // A row read from standard input gives N M K only, so it keeps these defaults for the seed, line
  // end and order.
  CaseParameters params{0, 0, 0};
  WrappedLiterals wrapped;
  std::uint32_t state = kDefaultState;
  std::string_view line_end = kLf;
  bool fit_next = false;
  bool shuffle = false;
  if (built_in.from_input) {
    StringSource input(built_in.text);
    const ParameterRead read = read_parameters(input);
    if (!read.outcome.ok()) {
      refusal = read.outcome.message;
      return {};
    }
    params = read.params;
    wrapped = read.wrapped;
  } else {
    const CommandLine command = read_command_line(words_of(built_in.text));
    // Only a command that generates a case has bytes to digest; for another action its message
    // becomes the refusal.
    if (command.action != Action::kGenerate) {
      refusal = command.message;
      return {};
    }
    params = command.params;
    state = command.state;
    // With no line end named, LF is used even on Windows, where the program's default is CR LF, so
    // that one stored digest holds on every platform.
    line_end = command.line_end.empty() ? kLf : command.line_end;
    fit_next = command.fit_next;
    shuffle = command.shuffle;
  }
  const Outcome prepared = fit_next ? prepare_fitting(params, tables, state, wrapped)
                                    : prepare(params, tables, state, wrapped);
  if (!prepared.ok()) {
    refusal = prepared.message;
    return {};
  }
  // A block size of 0 is the form self_test() calls "written a line at a time".
  DigestSink digest(line_end, in_blocks ? BlockSink::kBlockBytes : 0);
  const EdgeOrder order{shuffle, state};
  if (const Outcome written = write_case(params, tables, digest, order); !written.ok()) {
    refusal = written.message;
    return {};
  }
  return digest.hex_digest();
}

Outcome self_test(Streams& streams, Tables& tables, const BuiltInCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const BuiltInCase& built_in = cases[i];
    // Both ways of writing must give the same bytes, so both are held against one digest, and the
    // message says which one failed.
    for (const bool in_blocks : {false, true}) {
      std::string refusal;
      const std::string digest = built_in_digest(built_in, in_blocks, tables, refusal);
      // An empty digest never equals a stored one, so a refused case fails here as well, with its
      // reason added to the message. The first mismatch ends the test.
      if (digest != built_in.sha256) {
        const std::string form = in_blocks ? "written in blocks" : "written a line at a time";
        return Outcome::mismatch(
            "this build does not make the case " + label_of(built_in) + " as it should (" + form +
            (refusal.empty() ? "" : ", refused: " + refusal) + "): it is not fit to make tests");
      }
    }
  }
  // Reached only when every row has matched in both forms; the outcome of printing is then the
  // outcome of the test.
  return print("graphgen " GRAPHGEN_VERSION ": all " + std::to_string(count) +
                   " cases match on this build\n",
               streams);
}

}  // namespace graphgen
