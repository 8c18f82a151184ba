#include "program/embedding.h"

#include <string_view>
#include <vector>

#include "generator/line_sink.h"
#include "generator/output_format.h"
#include "generator/run.h"
#include "program/command_line.h"

namespace graphgen {

namespace {

/// Lines gathered into a string, as they are.
class AppendingSink : public LineSink {
 public:
  explicit AppendingSink(std::string& out) : out_(out) {}
  bool write_line(std::string_view line) override {
    out_.append(line);
    return true;
  }
  std::string error_message() const override { return {}; }

 private:
  std::string& out_;
};

}  // namespace

std::string append_case(std::string& out, std::int32_t n, std::int32_t m, std::int32_t k,
                        std::int64_t seed, SeedFit fit) {
  // Read as the command line is, so that every check and message is the same.
  const std::vector<std::string> words = {std::to_string(n), std::to_string(m), std::to_string(k),
                                          std::to_string(seed)};
  const CommandLine command =
      read_command_line(std::vector<std::string_view>(words.begin(), words.end()));
  if (command.action != Action::kGenerate) {
    return command.message;
  }
  static Tables tables;
  std::uint32_t state = command.state;
  // Every refusing draw comes before the first line, so a refusal appends
  // nothing.
  const Outcome prepared =
      prepare_case(command.params, tables, state, fit == SeedFit::kNextThatFits);
  if (!prepared.ok()) {
    return prepared.message;
  }
  AppendingSink sink(out);
  return write_case(command.params, tables, sink).message;
}

}  // namespace graphgen
