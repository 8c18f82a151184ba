// libFuzzer target: arbitrary bytes as standard input, through the whole job,
// the same bytes, split at NUL bytes, as the command line, with files in
// memory, and as a file that --check reads.
//
// Every sink takes a bounded number of lines, so an input asking for two
// billion edges ends quickly, the same way a closed output would end it;
// the few commands whose work no line cap bounds are left out beyond a size
// (beyond_a_run()).
// Every input runs twice, the second time over scrambled tables and with the
// stream left elsewhere: a case must depend on its input alone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "generator/outcome.h"
#include "generator/run.h"
#include "program/command_line.h"
#include "program/job.h"
#include "random_source/random_source.h"
#include "tests/support/test_streams.h"

namespace {

constexpr std::size_t kMaxLines = 2000;

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

struct Result {
  graphgen::Outcome outcome;
  std::string text;
  std::size_t lines;
  std::size_t files;
};

Result run_once(const graphgen::CommandLine& command, std::string_view input,
                graphgen::Tables& tables) {
  graphgen::MemoryStreams streams(input, kMaxLines);
  graphgen::Outcome outcome = graphgen::carry_out(command, streams, tables);
  // Whatever happened, no file is left half made.
  check(streams.pending == 0);
  // The run ends as the program's does: its status, and one message line.
  check(graphgen::finish(outcome, streams) == static_cast<int>(outcome.status));
  const std::string& error = streams.error_text();
  check(error.empty() == outcome.message.empty());
  check(error.empty() || (error.rfind("graphgen: ", 0) == 0 && error.back() == '\n' &&
                          error.find('\n') == error.size() - 1));
  // Numbers given as arguments leave standard input alone, unless it is
  // the file of --check=-.
  check(command.action != graphgen::Action::kGenerate || !streams.input_read ||
        command.check == "-");
  return {std::move(outcome), streams.output_text(), streams.output_lines(), streams.files.size()};
}

void check_outcome(const Result& result) {
  switch (result.outcome.status) {
    case graphgen::ExitStatus::kSuccess:
      check(result.outcome.message.empty());
      break;
    case graphgen::ExitStatus::kRejected:
      // A refused run writes nothing at all.
      check(result.lines == 0 && result.files == 0 && !result.outcome.message.empty());
      break;
    case graphgen::ExitStatus::kIoError:  // and kMismatch, the same status
      // Only a line cap or a file that is not there can fail here, and a
      // failed run puts no file in place; a mismatch says so on standard
      // output instead of in a message.
      check((!result.outcome.message.empty() || result.lines == 1) && result.files == 0);
      break;
  }
  check(result.outcome.message.find('\n') == std::string::npos);
}

void scramble(graphgen::Tables& tables) {
  tables.x.fill(-1);
  tables.c.fill(-7);
  tables.d.fill(12345);
  graphgen::srand(-1);
  graphgen::rand();
}

/// The bytes as a command line: arguments separated by NUL bytes, as the
/// system hands them over.
graphgen::CommandLine as_arguments(std::string_view input) {
  std::vector<std::string_view> arguments;
  for (std::size_t start = 0; start <= input.size() && !input.empty();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const graphgen::CommandLine command = graphgen::read_command_line(arguments);
  check(command.action != graphgen::Action::kRefuse ||
        (!command.message.empty() && command.message.find('\n') == std::string::npos));
  return command;
}

/// Whether `command` asks for work that no sink's line cap bounds, and more
/// of it than a run of the fuzzer can take: a whole case looked at (its
/// digest, summary or size) or held (--shuffle) beyond kMostWholeEdges
/// edges, or a search over more than kMostSeeds seeds. The program is meant
/// to take long over those (`--digest 20 300804910 1` took 13 s under the
/// fuzzer's instrumentation); such a command is left out.
bool beyond_a_run(const graphgen::CommandLine& command) {
  constexpr std::int32_t kMostWholeEdges = 100000;
  constexpr std::uint64_t kMostSeeds = 100000;
  using graphgen::Action;
  using graphgen::Product;
  const bool whole = command.product == Product::kDigest || command.product == Product::kStats ||
                     command.product == Product::kSize || command.shuffle;
  const bool searches = command.action == Action::kFittingSeeds ||
                        (command.action == Action::kIdentify && command.seeds_given);
  return (command.action == Action::kGenerate && whole && command.params.m > kMostWholeEdges) ||
         (searches && std::uint64_t{command.last_seed} - command.first_seed >= kMostSeeds);
}

/// The bytes as a file that --check compares with a case, and looks for the
/// parameter line of: one verdict line on standard output, whatever they are.
void check_as_a_file(std::string_view input, graphgen::Tables& tables) {
  for (const std::vector<std::string_view>& words :
       {std::vector<std::string_view>{"--check=f"},
        {"--check=f", "20", "10", "3"},
        {"--check=f", "--eol=crlf", "60", "300", "10"}}) {
    graphgen::MemoryStreams streams({}, kMaxLines);
    streams.files["f"] = std::string(input);
    const graphgen::Outcome outcome =
        graphgen::carry_out(graphgen::read_command_line(words), streams, tables);
    check(outcome.message.empty());
    check(outcome.status == graphgen::ExitStatus::kSuccess ||
          outcome.status == graphgen::ExitStatus::kMismatch);
    check(streams.output_lines() == 1);
    check(streams.output_text().find('\n') == streams.output_text().size() - 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static graphgen::Tables tables;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const graphgen::CommandLine from_input = graphgen::read_command_line({});
  const Result first = run_once(from_input, input, tables);
  check_outcome(first);
  if (first.outcome.status == graphgen::ExitStatus::kIoError) {
    check(first.lines == kMaxLines);
  }
  scramble(tables);
  const Result second = run_once(from_input, input, tables);
  check(second.outcome.status == first.outcome.status);
  check(second.outcome.message == first.outcome.message);
  check(second.text == first.text);
  // The same bytes as arguments; standard input is then never read, so it
  // holds them too, to catch a job that reads it anyway.
  const graphgen::CommandLine arguments = as_arguments(input);
  if (!beyond_a_run(arguments)) {
    check_outcome(run_once(arguments, input, tables));
  }
  check_as_a_file(input, tables);
  return 0;
}
