#ifndef GRAPHGEN_PYTHON_MODULE_STREAMS_H_
#define GRAPHGEN_PYTHON_MODULE_STREAMS_H_

// The streams a job of the Python module runs through: standard output
// handed to the module a block at a time, files as the program writes and
// reads them, and a stop that the module asks for when Python is
// interrupted. Nothing here touches Python, so it runs without the GIL.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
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

/// Standard output as blocks of whole lines handed to a function, which
/// returns false to stop the job; no standard input; errors dropped (the
/// job's outcome carries its message); files through the program's own
/// SystemStreams, their lines failing with "stopped" once a stop is asked.
class ModuleStreams : public Streams {
 public:
  /// Takes each block of standard output, whole lines; false stops the job.
  using BlockTaker = std::function<bool(std::string_view)>;

  ModuleStreams(BlockTaker take_output, const StopRequest& stop);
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
  BlockTaker take_output_;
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
