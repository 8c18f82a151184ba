// libFuzzer target: arbitrary bytes as standard input, through the whole run,
// and the same bytes, split at NUL bytes, as the command line.
//
// The sink takes a bounded number of lines, so an input asking for two
// billion edges ends quickly, the same way a closed output would end it.
// Every input runs twice, the second time over scrambled tables and with the
// stream left elsewhere: a case must depend on its input alone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "generator/command_line.h"
#include "generator/run.h"
#include "generator/test_support.h"
#include "random_source/random_source.h"

namespace {

constexpr std::size_t kMaxLines = 2000;

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

struct Result {
  graphgen::RunOutcome outcome;
  std::string text;
  std::size_t lines;
};

Result run_once(std::string_view input, graphgen::Tables& tables) {
  graphgen::StringSource source(input);
  graphgen::StringSink out(kMaxLines);
  graphgen::RunOutcome outcome = graphgen::run(source, out, tables);
  return {std::move(outcome), out.text(), out.lines()};
}

void check_outcome(const Result& result) {
  switch (result.outcome.status) {
    case graphgen::ExitStatus::kSuccess:
      check(result.outcome.message.empty());
      break;
    case graphgen::ExitStatus::kRejected:
      // A refused run writes nothing at all.
      check(result.lines == 0 && !result.outcome.message.empty());
      break;
    case graphgen::ExitStatus::kIoError:
      // Only the line cap can fail here.
      check(result.lines == kMaxLines);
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
void run_as_arguments(std::string_view input, graphgen::Tables& tables) {
  std::vector<std::string_view> arguments;
  for (std::size_t start = 0; start <= input.size() && !input.empty();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const graphgen::CommandLine command = graphgen::read_command_line(arguments);
  check(command.action != graphgen::Action::kRefuse ||
        (!command.message.empty() && command.message.find('\n') == std::string::npos));
  if (command.action == graphgen::Action::kGenerate) {
    graphgen::StringSink out(kMaxLines);
    Result result{graphgen::generate(command.params, out, tables, command.state), out.text(),
                  out.lines()};
    check_outcome(result);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static graphgen::Tables tables;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Result first = run_once(input, tables);
  check_outcome(first);
  scramble(tables);
  const Result second = run_once(input, tables);
  check(second.outcome.status == first.outcome.status);
  check(second.outcome.message == first.outcome.message);
  check(second.text == first.text);
  run_as_arguments(input, tables);
  return 0;
}
