#ifndef GRAPHGEN_TESTS_SUPPORT_TEST_STREAMS_H_
#define GRAPHGEN_TESTS_SUPPORT_TEST_STREAMS_H_

// Streams and files in memory for the job's tests and the fuzzer; not part
// of the program.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/byte_source.h"
#include "generator/input_format.h"
#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "program/job.h"
#include "tests/support/test_support.h"

namespace graphgen {

/// Standard input from a string, standard output and error into strings,
/// and files in a map that holds only what was committed. A file or an
/// output can be made to fail at a chosen moment.
class MemoryStreams : public Streams {
 public:
  /// What a file in the making does wrong, if anything.
  struct Faults {
    bool create_fails = false;
    std::size_t lines_before_failure = StringSink::kUnlimited;
    bool commit_fails = false;
    /// At the line limit the file's sink throws std::bad_alloc instead of
    /// failing, as an allocation there would.
    bool out_of_memory = false;
  };

  /// Standard output, and every file, takes at most `max_lines` lines.
  explicit MemoryStreams(std::string_view input = {},
                         std::size_t max_lines = StringSink::kUnlimited)
      : input_text_(input), input_(input), output_(max_lines), max_lines_(max_lines) {}

  ByteSource& input() override;
  LineSink& output(Buffering buffering, std::string_view line_end) override;
  LineSink& errors() override { return errors_; }
  /// LF, on every platform: the tests hold the same bytes everywhere.
  std::string_view native_line_end() const override { return kLf; }
  Outcome create(const std::string& path, Buffering buffering, std::string_view line_end,
                 std::unique_ptr<PendingFile>& file) override;
  /// Puts every file in place, or none when one's commit fails.
  Outcome commit(const std::vector<PendingFile*>& files, std::size_t& failed) override;
  /// Reads a file of `files`; one that is not there cannot be opened.
  Outcome read_file(const std::string& path, std::unique_ptr<ByteSource>& source) override;

  /// Makes the file at `path` fail as `faults` says.
  void fail(const std::string& path, Faults faults) { faults_[path] = faults; }

  /// How a file, or standard input ("-"), is read, if not as a whole.
  struct ReadFaults {
    std::size_t fails_after = StringSink::kUnlimited;  // bytes read before a read fails
    bool byte_at_a_time = false;                       // each read gives one byte
  };
  /// Makes reading the file at `path` go as `faults` says.
  void fail_reading(const std::string& path, ReadFaults faults) { read_faults_[path] = faults; }

  /// The path of the file that standard output is, if any.
  std::string standard_output_file;
  /// The files put in place so far, by path.
  std::map<std::string, std::string> files;
  /// How many files were asked for, and how many are begun and not yet
  /// committed or dropped.
  std::size_t creates = 0;
  std::size_t pending = 0;
  /// Whether standard input was asked for, and how standard output wrote.
  bool input_read = false;
  std::optional<Buffering> output_buffering;

  const std::string& output_text() const { return output_.text(); }
  std::size_t output_lines() const { return output_.lines(); }
  const std::string& error_text() const { return errors_.text(); }

 private:
  std::string_view input_text_;
  StringSource input_;
  StringSink output_;
  StringSink errors_;
  std::size_t max_lines_;
  std::map<std::string, Faults> faults_;
  std::map<std::string, ReadFaults> read_faults_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_TESTS_SUPPORT_TEST_STREAMS_H_
