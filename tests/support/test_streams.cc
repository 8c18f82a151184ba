/*
 * Keeps a run's input, output and files in memory and makes chosen steps fail on request. create()
 * looks up the faults set for a path and hands them to a MemoryFile, which gathers its lines in a
 * sink of its own. That text reaches the `files` map only through commit(), and read_file() serves
 * later reads from the same map. The `pending` count covers files created but neither committed
 * nor destroyed, so the MemoryStreams must outlive its MemoryFile objects.
 */
#include "tests/support/test_streams.h"
#include "generator/byte_source.h"
#include "generator/line_sink.h"
#include "generator/outcome.h"

#include <algorithm>
#include <new>
#include <utility>

namespace graphgen {

namespace {

/// A file's lines in memory, which can run out of memory at the line limit.
class FileSink : public StringSink {
 public:
  FileSink(std::size_t max_lines, bool out_of_memory)
      : StringSink(max_lines), out_of_memory_(out_of_memory) {}
  bool write_line(std::string_view line) override { return or_throw(StringSink::write_line(line)); }
  bool filled(std::size_t bytes) override { return or_throw(StringSink::filled(bytes)); }

 private:
  // Turns a refused write into std::bad_alloc when the file is set to run out of memory; otherwise
  // the false goes back to the caller.
  bool or_throw(bool written) const {
    if (!written && out_of_memory_) {
      throw std::bad_alloc();
    }
    return written;
  }
  bool out_of_memory_;
};

class MemoryFile : public PendingFile {
 public:
  MemoryFile(MemoryStreams& streams, std::string path, MemoryStreams::Faults faults,
             std::string_view line_end)
      : streams_(streams),
        path_(std::move(path)),
        faults_(faults),
        sink_(faults.lines_before_failure, faults.out_of_memory) {
    sink_.set_line_end(line_end);
    ++streams_.pending;
  }
  ~MemoryFile() override {
    // commit() has already lowered the count for a finished file; without this test it would drop
    // twice.
    if (!done_) {
      --streams_.pending;
    }
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  LineSink& lines() override { return sink_; }
  bool same_file(const PendingFile& other) const override {
    // The cast is unchecked, so `other` must be a MemoryFile. Paths are compared as plain text:
    // "a" and "./a" count as different files.
    return path_ == static_cast<const MemoryFile&>(other).path_;
  }
  bool is_standard_output() const override { return path_ == streams_.standard_output_file; }
  bool commit_fails() const { return faults_.commit_fails; }
  void commit() {
    done_ = true;
    --streams_.pending;
    streams_.files[path_] = sink_.text();
  }

 private:
  MemoryStreams& streams_;
  std::string path_;
  MemoryStreams::Faults faults_;
  FileSink sink_;
  bool done_ = false;
};

/// A file's bytes, read as ReadFaults say.
class FaultySource : public ByteSource {
 public:
  FaultySource(std::string_view bytes, bool rewindable, MemoryStreams::ReadFaults faults)
      : bytes_(bytes), rewindable_(rewindable), faults_(faults) {}
  int next() override {
    unsigned char byte = 0;
    const long got = read(&byte, 1);
    return got > 0 ? byte : (got == 0 ? kEnd : kError);
  }
  long read(unsigned char* buffer, std::size_t size) override {
    // Tested before the end of the bytes: with ten bytes and fails_after 4, a read of 8 gives 4
    // and the next gives -1.
    if (at_ >= faults_.fails_after) {
      return -1;
    }
    // at_ is below fails_after here and never passes the size, so neither unsigned subtraction can
    // wrap. A count of 0 means the end.
    std::size_t count = std::min({size, bytes_.size() - at_, faults_.fails_after - at_});
    if (faults_.byte_at_a_time) {
      count = std::min<std::size_t>(count, 1);
    }
    std::copy_n(bytes_.data() + at_, count, buffer);
    at_ += count;
    return static_cast<long>(count);
  }
  std::string error_message() const override { return "read refused"; }
  bool rewind() override {
    if (rewindable_) {
      at_ = 0;
    }
    return rewindable_;
  }

 private:
  // A view only: the string it was made from must stay alive and unchanged while the source is
  // read.
  std::string_view bytes_;
  bool rewindable_;
  MemoryStreams::ReadFaults faults_;
  std::size_t at_ = 0;
};

}  // namespace

Outcome MemoryStreams::commit(const std::vector<PendingFile*>& files, std::size_t& failed) {
  // Every file is asked before any is stored, so one refusal leaves `files` untouched. If the
  // second of three refuses, `failed` is 1.
  for (failed = 0; failed < files.size(); ++failed) {
    if (static_cast<MemoryFile*>(files[failed])->commit_fails()) {
      return Outcome::io_error("commit refused");
    }
  }
  for (PendingFile* file : files) {
    static_cast<MemoryFile*>(file)->commit();
  }
  return Outcome::success();
}

Outcome MemoryStreams::read_file(const std::string& path, std::unique_ptr<ByteSource>& source) {
  const auto faults = read_faults_.find(path);
  const ReadFaults how = faults == read_faults_.end() ? ReadFaults{} : faults->second;
  // A file can be read twice; standard input, a pipe here, cannot.
  if (path == "-") {
    input_read = true;
    source = std::make_unique<FaultySource>(input_text_, false, how);
    return Outcome::success();
  }
  const auto found = files.find(path);
  if (found == files.end()) {
    return Outcome::io_error("No such file or directory");
  }
  source = std::make_unique<FaultySource>(found->second, true, how);
  return Outcome::success();
}

ByteSource& MemoryStreams::input() {
  input_read = true;
  return input_;
}

LineSink& MemoryStreams::output(Buffering buffering, std::string_view line_end) {
  output_buffering = buffering;
  output_.set_line_end(line_end);
  if (buffering == Buffering::kBlocks) {
    output_.gather_in_blocks();
  }
  return output_;
}

Outcome MemoryStreams::create(const std::string& path, Buffering, std::string_view line_end,
                              std::unique_ptr<PendingFile>& file) {
  ++creates;
  const auto found = faults_.find(path);
  Faults faults = found == faults_.end() ? Faults{} : found->second;
  // The stricter limit wins: 3 lines against a max_lines_ of 10 gives 3. `faults` is a copy, so
  // the entry for the path keeps its own value.
  faults.lines_before_failure = std::min(faults.lines_before_failure, max_lines_);
  if (faults.create_fails) {
    return Outcome::io_error("create refused");
  }
  file = std::make_unique<MemoryFile>(*this, path, faults, line_end);
  return Outcome::success();
}

}  // namespace graphgen
