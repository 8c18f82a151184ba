#ifndef GRAPHGEN_TESTS_SUPPORT_TEST_SUPPORT_H_
#define GRAPHGEN_TESTS_SUPPORT_TEST_SUPPORT_H_

// An in-memory sink and small helpers for the tests and the fuzzer;
// not part of the program.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "generator/input_format.h"
#include "generator/line_sink.h"
#include "generator/output_format.h"
#include "generator/run.h"

namespace graphgen {

/// Collects the lines in memory. With a line limit it refuses every line past
/// the limit, which ends a run early.
class StringSink : public LineGatherer {
 public:
  static constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

  explicit StringSink(std::size_t max_lines = kUnlimited);
  std::string error_message() const override { return "line limit reached"; }

  /// From now on offers room() as a sink that gathers lines in blocks does,
  /// so that both ways of writing are tried; the line limit holds there too.
  void gather_in_blocks() { in_blocks_ = true; }
  bool offers_room() const override { return in_blocks_; }
  /// The room, its bytes set to 0x7f, so that a byte the writer leaves
  /// unwritten shows.
  char* room(std::size_t& bytes) override;

  /// From now on ends each line in `line_end`, kLf or kCrLf, as a sink of
  /// the system would.
  using LineGatherer::set_line_end;

  const std::string& text() const { return text_; }
  std::size_t lines() const { return lines_; }

 private:
  /// Appends each of `lines`, whole lines, their line ends already in place.
  bool hand_on(std::string_view lines) override;

  std::string text_;
  std::size_t lines_ = 0;
  std::size_t max_lines_;
  bool in_blocks_ = false;
};

/// The parameters as text, each number after its own prefix.
std::string spelled(const CaseParameters& p, const char* before_n, const char* before_m,
                    const char* before_k);

/// Lets GoogleTest show parameters as "n m k" in test names and failures.
void PrintTo(const CaseParameters& p, std::ostream* os);

}  // namespace graphgen

#endif  // GRAPHGEN_TESTS_SUPPORT_TEST_SUPPORT_H_
