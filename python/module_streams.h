#ifndef GRAPHGEN_PYTHON_MODULE_STREAMS_H_
#define GRAPHGEN_PYTHON_MODULE_STREAMS_H_

// The streams a job of the Python module runs through: standard output
// handed to the module a block at a time, files as the program writes and
// reads them, and a stop that the module asks for when Python is
// interrupted. Nothing here touches Python, so it runs without the GIL.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "generator/byte_source.h"
#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "program/job.h"

namespace graphgen {

/// Says that the one who started a job wants it stopped; read by the
/// job's sinks and sources at each block, and by its searches.
struct StopRequest {
  std::atomic<bool> asked{false};
  bool stopped() const { return asked.load(std::memory_order_relaxed); }
};

/// A standard output of the module's own, which takes the line end the job
/// asks for.
class OwnOutput : public LineSink {
 public:
  virtual void set_line_end(std::string_view line_end) = 0;
};

/// Standard output gathered whole into a string, a line at a time: for what
/// a job prints rather than a case (a verdict, a summary, seeds).
class TextOutput : public OwnOutput {
 public:
  explicit TextOutput(const StopRequest& stop) : stop_(stop) {}
  bool write_line(std::string_view line) override;
  std::string error_message() const override { return stop_.stopped() ? "stopped" : ""; }
  void set_line_end(std::string_view line_end) override { line_end_ = line_end; }
  const std::string& text() const { return text_; }

 private:
  const StopRequest& stop_;
  std::string_view line_end_ = kLf;
  std::string crlf_line_;
  std::string text_;
};

/// Standard output written straight into memory that the caller holds, of
/// a known most size: for a case made whole in memory, with no copy. Room
/// comes a MiB at a time at most, so that a stop is answered soon.
class MemorySink : public OwnOutput {
 public:
  /// `data` holds `capacity` bytes, and 8 more that room() may overwrite.
  MemorySink(char* data, std::size_t capacity, const StopRequest& stop)
      : data_(data), capacity_(capacity), stop_(stop) {}
  bool write_line(std::string_view line) override;
  std::string error_message() const override;
  bool offers_room() const override { return true; }
  char* room(std::size_t& bytes) override;
  bool filled(std::size_t bytes) override;
  std::string_view line_end() const override { return line_end_; }
  void set_line_end(std::string_view line_end) override { line_end_ = line_end; }
  /// The bytes written so far.
  std::size_t size() const { return used_; }

 private:
  /// Takes `bytes` more at the end, false where they do not fit.
  bool append(const char* bytes, std::size_t count);

  char* data_;
  std::size_t capacity_;
  const StopRequest& stop_;
  std::size_t used_ = 0;
  std::string_view line_end_ = kLf;
  std::string crlf_line_;
  std::vector<char> spare_;  // room past the end of data_, copied in at filled()
  bool in_spare_ = false;    // the last room() was spare_
  bool full_ = false;        // more lines came than data_ holds
};

/// A block of whole lines, of the BlockQueue below.
struct Block {
  std::vector<char> bytes;  // the lines, and room after them
  std::size_t size = 0;     // how much of bytes they fill
};

/// Standard output as blocks of whole lines, written straight into a few
/// buffers that go round: the job on one thread fills one while another
/// thread takes the blocks filled, in order, and gives each back once it has
/// copied it. The job waits where every buffer is filled and not yet taken,
/// and fails with "stopped" once a stop is asked.
class BlockQueue : public OwnOutput {
 public:
  /// How much a block holds, but where one line is longer.
  static constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

  explicit BlockQueue(const StopRequest& stop) : stop_(stop) {}

  // The job's side.
  bool write_line(std::string_view line) override;
  bool flush() override;
  std::string error_message() const override { return stop_.stopped() ? "stopped" : ""; }
  bool offers_room() const override { return true; }
  char* room(std::size_t& bytes) override;
  bool filled(std::size_t bytes) override;
  std::string_view line_end() const override { return line_end_; }
  void set_line_end(std::string_view line_end) override { line_end_ = line_end; }
  /// No block comes after those queued: the job has ended.
  void close();

  // The taker's side.
  enum class Next { kBlock, kEnd, kWaiting };
  /// Waits at most `wait` for the next block: kBlock with it in `block`;
  /// kEnd once the job has ended and every block is taken; kWaiting else.
  Next next(std::chrono::milliseconds wait, Block& block);
  /// Gives a block that next() handed over back, to be filled again.
  void give_back(Block&& block);
  /// Wakes the job where it waits for a buffer, to see a stop just asked.
  void wake();

 private:
  /// How many buffers go round: one being filled, the others queued or
  /// being copied.
  static constexpr std::size_t kBuffers = 6;

  /// Queues the block being filled, if it holds anything, and takes a free
  /// one, waiting for it; false once a stop is asked.
  bool next_buffer();
  /// With lock_ held: the block being filled, if any, queued where it holds
  /// anything and made free otherwise.
  void queue_current();

  const StopRequest& stop_;
  std::string_view line_end_ = kLf;
  std::string crlf_line_;
  Block current_;
  bool have_current_ = false;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Block> filled_;
  std::vector<Block> free_;
  std::size_t made_ = 0;  // buffers made so far, at most kBuffers
  bool closed_ = false;
};

/// Standard output into one of the outputs above; no standard input; errors
/// dropped (the job's outcome carries its message); files through the
/// program's own SystemStreams, their lines failing with "stopped" once a
/// stop is asked.
class ModuleStreams : public Streams {
 public:
  /// Standard output into `output`, which takes the job's line end.
  ModuleStreams(OwnOutput& output, const StopRequest& stop);
  ~ModuleStreams() override;

  ByteSource& input() override;
  LineSink& output(Buffering buffering, std::string_view line_end) override;
  LineSink& errors() override;
  /// LF: the module's cases have LF line ends unless asked for CR LF.
  std::string_view native_line_end() const override { return kLf; }
  Outcome create(const std::string& path, Buffering buffering, std::string_view line_end,
                 std::unique_ptr<PendingFile>& file) override;
  Outcome commit(const std::vector<PendingFile*>& files, std::size_t& failed) override;
  Outcome read_file(const std::string& path, std::unique_ptr<ByteSource>& source) override;
  void take(const Finding& finding) override { findings_.push_back(finding); }
  bool cancelled() const override { return stop_.stopped(); }

  /// What --check=FILE found, in order.
  const std::vector<Finding>& findings() const { return findings_; }

 private:
  class Impl;
  OwnOutput& output_;
  const StopRequest& stop_;
  std::unique_ptr<Impl> impl_;
  std::vector<Finding> findings_;
};

/// Carries out the command line `arguments` (without the program's name)
/// through `streams`, with tables of its own, as the program would. Jobs on
/// several threads at once keep apart: what a case is made in is the job's
/// own or the thread's.
Outcome run_job(const std::vector<std::string>& arguments, ModuleStreams& streams);

/// The prepared case of `arguments`, N M K [SEED] with --fit=next or not,
/// as run_job() would make it: its groups, each label list in increasing
/// order, or the refusal in `outcome`.
std::vector<std::vector<std::int32_t>> groups_of(const std::vector<std::string>& arguments,
                                                 Outcome& outcome);

/// The errno whose text ends `message`, as the program's failure messages
/// end in strerror()'s text; 0 where none does.
int errno_of(const std::string& message);

}  // namespace graphgen

#endif  // GRAPHGEN_PYTHON_MODULE_STREAMS_H_
