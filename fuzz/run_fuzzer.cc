// libFuzzer target: arbitrary bytes as standard input, through the whole run.
//
// The sink takes a bounded number of lines, so an input asking for two
// billion edges ends quickly, the same way a closed output would end it.
// Every input runs twice, the second time over scrambled tables and with the
// stream left elsewhere: a case must depend on its input alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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
  return 0;
}
