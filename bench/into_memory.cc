// Reference: graphgen's own work for N M K, with the lines gathered into a
// 64 KiB buffer that is reused when full and never written anywhere: what a
// run costs besides its system calls.

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "generator/output_format.h"
#include "generator/run.h"

namespace {

class MemorySink : public graphgen::LineSink {
 public:
  bool write_line(std::string_view line) override {
    if (line.size() > buffer_.size() - used_) {
      used_ = 0;
    }
    std::memcpy(buffer_.data() + used_, line.data(), line.size());
    used_ += line.size();
    return true;
  }
  std::string error_message() const override { return {}; }
  /// A byte of what was gathered, so that the work cannot be left out.
  char last() const { return used_ > 0 ? buffer_[used_ - 1] : '\0'; }

 private:
  std::array<char, 1 << 16> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    return 2;
  }
  const graphgen::CaseParameters params = {
      static_cast<std::int32_t>(std::strtol(argv[1], nullptr, 0)),
      static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 0)),
      static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 0))};
  static graphgen::Tables tables;
  MemorySink sink;
  const graphgen::Outcome outcome = graphgen::generate(params, sink, tables);
  return outcome.status == graphgen::ExitStatus::kSuccess && sink.last() == '\n' ? 0 : 1;
}
