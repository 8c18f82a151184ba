#ifndef GRAPHGEN_PROGRAM_JOB_H_
#define GRAPHGEN_PROGRAM_JOB_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/byte_source.h"
#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "generator/run.h"
#include "inspect/compare_sink.h"
#include "program/command_line.h"
#include "system/fd_stream.h"
#include "system/output_file.h"

namespace graphgen {

/// A file being written, which appears whole under its name once committed
/// and not at all otherwise: destroying it uncommitted removes what was
/// written.
class PendingFile {
 public:
  virtual ~PendingFile() = default;
  /// Where the file's lines go.
  virtual LineSink& lines() = 0;
  /// Whether this and `other` lead to the same file, under whatever names.
  virtual bool same_file(const PendingFile& other) const = 0;
  /// Whether standard output is a regular file that this one leads to.
  virtual bool is_standard_output() const = 0;
};

/// What --check=FILE found, as a value beside the verdict it prints, for a
/// caller that takes it as one (the Python module).
struct Finding {
  /// kSame where FILE is the case, or where a parameter line makes it; for a
  /// search that found none, kDiffers.
  Match match = Match::kSame;
  /// The line it concerns: for kDiffers the one that differs, for kShorter
  /// the one the file ends in or before, for kLonger the first past the
  /// case's last; 0 otherwise.
  std::uint64_t line = 0;
  std::string expected;    // for kDiffers: the case's line, without its line end
  std::string found;       // for kDiffers: the file's line, without its line end
  std::string parameters;  // the parameter line checked, or found; empty if none was
  std::string verdict;     // the line printed
};

/// What a job reads from and writes to: the process's own streams and files
/// (SystemStreams), or stand-ins in memory for the tests and the fuzzer.
class Streams {
 public:
  virtual ~Streams() = default;
  /// Standard input; asked for only when n m k are read from there.
  virtual ByteSource& input() = 0;
  /// Standard output, handing lines on as `buffering` says, each ending in
  /// `line_end` (kLf or kCrLf); asked for once.
  virtual LineSink& output(Buffering buffering, std::string_view line_end) = 0;
  /// Standard error, for the one message line.
  virtual LineSink& errors() = 0;
  /// The line end of text here, which a case has without --eol: the
  /// system's for SystemStreams.
  virtual std::string_view native_line_end() const = 0;
  /// Starts the file at `path`, whose lines are handed on as `buffering`
  /// says, each ending in `line_end`. On failure `file` stays empty and the
  /// message is the reason, without the path.
  [[nodiscard]] virtual Outcome create(const std::string& path, Buffering buffering,
                                       std::string_view line_end,
                                       std::unique_ptr<PendingFile>& file) = 0;
  /// Puts `files`, which create() made, in place together: all of them or
  /// none, with what stood there left as it was. A stop signal that came
  /// before ends the run by it with none in place; one that comes once they
  /// are in place is ignored. On failure `failed` is the index of the file
  /// whose step failed, and the message the reason, without the path.
  [[nodiscard]] virtual Outcome commit(const std::vector<PendingFile*>& files,
                                       std::size_t& failed) = 0;
  /// Opens the file at `path` for reading, from its start, its bytes as
  /// they are; "-" is standard input. On failure `source` stays empty and
  /// the message is the reason, without the path.
  [[nodiscard]] virtual Outcome read_file(const std::string& path,
                                          std::unique_ptr<ByteSource>& source) = 0;
  /// Takes what --check=FILE found, just before its verdict is printed.
  virtual void take(const Finding& finding) { (void)finding; }
  /// Whether the one who started the job wants it stopped: a search over
  /// seeds looks between its blocks, and then fails with the message
  /// "stopped". A stop signal to the process is answered otherwise.
  virtual bool cancelled() const { return false; }
};

/// The process's own streams: descriptors 0, 1 and 2, and whole files.
/// Each descriptor is looked at only when it is first asked for.
class SystemStreams : public Streams {
 public:
  ByteSource& input() override;
  LineSink& output(Buffering buffering, std::string_view line_end) override;
  LineSink& errors() override;
  std::string_view native_line_end() const override { return platform::native_line_end(); }
  Outcome create(const std::string& path, Buffering buffering, std::string_view line_end,
                 std::unique_ptr<PendingFile>& file) override;
  Outcome commit(const std::vector<PendingFile*>& files, std::size_t& failed) override;
  Outcome read_file(const std::string& path, std::unique_ptr<ByteSource>& source) override;

 private:
  std::optional<FdSource> input_;
  std::optional<FdSink> output_;
  std::optional<FdSink> errors_;
};

/// Carries out `command` through `streams`: for a case, reads n m k where
/// they come from standard input, checks them and makes every draw that
/// can refuse them, opens the files of -o and --groups, writes the case and
/// its groups, takes a last look for a stop signal, and puts the files in
/// place; otherwise prints the help or the version, or refuses. Nothing is
/// written or created for a refused case, a file appears only once it and
/// the other are whole, and each failure's message names the file it
/// concerns. `tables` holds the case's tables afterwards. Running out of
/// memory anywhere is one failure like the others: out_of_memory().
[[nodiscard]] Outcome carry_out(const CommandLine& command, Streams& streams, Tables& tables);

/// The failure of a run that could not allocate what it needs, which
/// carry_out() returns for a std::bad_alloc from anywhere in it.
Outcome out_of_memory();

/// Ends the run: writes `outcome`'s message, if any, to `streams.errors()`
/// as the line "graphgen: MESSAGE", and returns the exit status. A stop
/// signal that came while a line was going out, the message's included,
/// ends the process by that signal here instead.
int finish(const Outcome& outcome, Streams& streams);

/// Writes `text`, whole lines each ending in a newline, one line per call,
/// then a flush. On failure the message is the sink's reason.
[[nodiscard]] Outcome write_text(std::string_view text, LineSink& out);

/// Prints `text`, whole lines each ending in a newline, on standard output
/// a line a write, with the system's line end: for help, a verdict, a
/// summary line. A failure is worded as a write error on standard output,
/// and stays quiet where the reader has gone.
[[nodiscard]] Outcome print(std::string_view text, Streams& streams);

/// The line end that `command` asks for: --eol's, or the system's own.
std::string_view line_end_of(const CommandLine& command, const Streams& streams);

/// `path` as a message shows it: on one line, its bytes outside printable
/// ASCII escaped, and a long one cut to its end, which names the file.
std::string shown_path(const std::string& path);

}  // namespace graphgen

#endif  // GRAPHGEN_PROGRAM_JOB_H_
