// libFuzzer target: arbitrary bytes as standard input, through the whole run.
//
// The sink takes a bounded number of lines, so an input asking for two
// billion edges ends quickly, the same way a closed output would end it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "generator/input_format.h"
#include "generator/output_format.h"
#include "generator/run.h"

namespace {

constexpr std::size_t kMaxLines = 2000;

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static graphgen::Tables tables;
  graphgen::StringSource input(std::string_view(reinterpret_cast<const char*>(data), size));
  graphgen::StringSink out(kMaxLines);
  const graphgen::RunOutcome outcome = graphgen::run(input, out, tables);
  switch (outcome.status) {
    case graphgen::ExitStatus::kSuccess:
      check(outcome.message.empty());
      break;
    case graphgen::ExitStatus::kRejected:
      // A refused run writes nothing at all.
      check(out.lines() == 0 && !outcome.message.empty());
      break;
    case graphgen::ExitStatus::kIoError:
      // Only the line cap can fail here.
      check(out.lines() == kMaxLines);
      break;
  }
  check(outcome.message.find('\n') == std::string::npos);
  return 0;
}
