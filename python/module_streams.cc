/*
 * Runs a job's command line with its standard output going to a sink in memory and its files
 * wrapped so that a stop makes them fail. ModuleStreams hands the job one of three outputs: a
 * string, the caller's own memory, or a queue of blocks shared with a second thread. They share
 * one StopRequest, which they test at each write or read, so a stop reaches the job as an ordinary
 * failed write or read. Files come from SystemStreams, are wrapped on creation and unwrapped again
 * at commit.
 */
#include "python/module_streams.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "generator/group_listing.h"
#include "generator/run.h"
#include "program/command_line.h"

namespace graphgen {

namespace {

/// The text that a stopped job's sinks and sources fail with.
constexpr const char* kStopped = "stopped";

/// A file's lines, which fail once a stop is asked, so that the job ends
/// before the file is put in place and the temporary goes with it.
class StoppableSink : public LineSink {
 public:
  StoppableSink(LineSink& lines, const StopRequest& stop) : lines_(lines), stop_(stop) {}
  bool write_line(std::string_view line) override {
    return !stop_.stopped() && lines_.write_line(line);
  }
  bool flush() override { return !stop_.stopped() && lines_.flush(); }
  // A stop hides the wrapped sink's own error, so the job reports the stop even if the disk failed
  // too.
  std::string error_message() const override {
    return stop_.stopped() ? kStopped : lines_.error_message();
  }
  void expect(std::uint64_t most_bytes) override { lines_.expect(most_bytes); }
  bool offers_room() const override { return lines_.offers_room(); }
  char* room(std::size_t& bytes) override { return stop_.stopped() ? nullptr : lines_.room(bytes); }
  bool filled(std::size_t bytes) override { return !stop_.stopped() && lines_.filled(bytes); }
  std::string_view line_end() const override { return lines_.line_end(); }

 private:
  LineSink& lines_;
  const StopRequest& stop_;
};

/// A file of the program's, its lines stoppable.
class StoppableFile : public PendingFile {
 public:
  StoppableFile(std::unique_ptr<PendingFile> file, const StopRequest& stop)
      : file_(std::move(file)), lines_(file_->lines(), stop) {}
  LineSink& lines() override { return lines_; }
  bool same_file(const PendingFile& other) const override {
    // The cast holds because ModuleStreams::create() wraps every file it hands out in this class.
    return file_->same_file(*static_cast<const StoppableFile&>(other).file_);
  }
  bool is_standard_output() const override { return false; }
  PendingFile* inner() { return file_.get(); }

 private:
  // Must stay declared before lines_, whose constructor calls file_->lines(): members are
  // initialised in order of declaration.
  std::unique_ptr<PendingFile> file_;
  StoppableSink lines_;
};

/// A file being read, which fails once a stop is asked.
class StoppableSource : public ByteSource {
 public:
  StoppableSource(std::unique_ptr<ByteSource> source, const StopRequest& stop)
      : source_(std::move(source)), stop_(stop) {}
  int next() override { return stop_.stopped() ? kError : source_->next(); }
  long read(unsigned char* buffer, std::size_t size) override {
    return stop_.stopped() ? -1 : source_->read(buffer, size);
  }
  std::string error_message() const override {
    return stop_.stopped() ? kStopped : source_->error_message();
  }
  // Works after a stop too; the next read is what fails.
  bool rewind() override { return source_->rewind(); }
  void finish() override { source_->finish(); }

 private:
  std::unique_ptr<ByteSource> source_;
  const StopRequest& stop_;
};

/// No standard input: the module always gives the numbers as arguments.
class NoInput : public ByteSource {
 public:
  int next() override { return kEnd; }
  std::string error_message() const override { return {}; }
};

/// Standard error: the job's outcome carries its message instead.
class NoErrors : public LineSink {
 public:
  // Reports success, so that a job writing an error message does not fail for want of a standard
  // error.
  bool write_line(std::string_view) override { return true; }
  std::string error_message() const override { return {}; }
};

CommandLine read_arguments(const std::vector<std::string>& arguments) {
  return read_command_line(std::vector<std::string_view>(arguments.begin(), arguments.end()));
}

}  // namespace

bool MemorySink::append(const char* bytes, std::size_t count) {
  // Written as a subtraction so that a huge count cannot wrap round. With capacity_ 100 and used_
  // 96, 5 bytes are refused whole and used_ stays 96.
  if (count > capacity_ - used_) {
    full_ = true;
    return false;
  }
  std::memcpy(data_ + used_, bytes, count);
  used_ += count;
  return true;
}

bool MemorySink::write_line(std::string_view line) {
  if (stop_.stopped()) {
    return false;
  }
  const std::string_view ended = with_line_end(line, line_end_, crlf_line_);
  return append(ended.data(), ended.size());
}

std::string MemorySink::error_message() const {
  if (stop_.stopped()) {
    return kStopped;
  }
  return full_ ? "the case is longer than the memory made for it" : "";
}

char* MemorySink::room(std::size_t& bytes) {
  if (stop_.stopped()) {
    return nullptr;
  }
  constexpr std::size_t kMostRoom = std::size_t{1} << 20;
  const std::size_t left = capacity_ - used_;
  // A small request is widened to a MiB or to what is left, whichever is less: asked for 100 bytes
  // with 4096 left, this grants 4096. A request over a MiB that fits is granted as asked.
  if (bytes <= left) {
    in_spare_ = false;
    bytes = std::min(left, std::max(bytes, kMostRoom));
    return data_ + used_;
  }
  // Near the end the writer may ask for more than is left, and use less.
  in_spare_ = true;
  // With 4096 bytes left and 5000 asked for, the writer gets this buffer instead and `bytes` stays
  // 5000. If it then fills 4000 they are copied in; if 4500, append() refuses them and sets full_.
  spare_.resize(bytes + 8);
  return spare_.data();
}

bool MemorySink::filled(std::size_t bytes) {
  if (stop_.stopped()) {
    return false;
  }
  if (in_spare_) {
    return append(spare_.data(), bytes);
  }
  used_ += bytes;
  return true;
}

void BlockQueue::queue_current() {
  if (!have_current_) {
    return;
  }
  if (current_.size > 0) {
    filled_.push_back(std::move(current_));
    changed_.notify_all();
  } else {
    // An empty block goes back to free_ rather than being dropped, since made_ still counts it and
    // would never allow a replacement.
    free_.push_back(std::move(current_));
  }
  have_current_ = false;
}

bool BlockQueue::next_buffer() {
  std::unique_lock<std::mutex> hold(lock_);
  // Queued before the wait, so that the taker can have this block and give it back; with every
  // other buffer queued, that may be what ends the wait.
  queue_current();
  // Buffers are made on demand until there are kBuffers; after that the job waits for give_back().
  // Setting the stop flag wakes nobody by itself: wake() must follow it.
  changed_.wait(hold, [this] { return !free_.empty() || made_ < kBuffers || stop_.stopped(); });
  if (stop_.stopped()) {
    return false;
  }
  if (free_.empty()) {
    ++made_;
    current_ = Block{std::vector<char>(kBlockBytes + 8), 0};
  } else {
    current_ = std::move(free_.back());
    free_.pop_back();
    // A block given back still carries the size of its old contents.
    current_.size = 0;
  }
  have_current_ = true;
  return true;
}

char* BlockQueue::room(std::size_t& bytes) {
  if (stop_.stopped()) {
    return nullptr;
  }
  // Compares against the space left, less the 8 spare bytes. In a block of 262144 with 262100
  // filled, a request for 50 exceeds the 44 left and moves to the next buffer, so no line is split
  // between blocks.
  if (!have_current_ || bytes > current_.bytes.size() - 8 - current_.size) {
    if (!next_buffer()) {
      return nullptr;
    }
    if (bytes > current_.bytes.size() - 8) {
      // A buffer grown for a long line stays grown as it goes round, which is why its capacity is
      // read from bytes.size() and not from kBlockBytes.
      current_.bytes.resize(bytes + 8);
    }
  }
  bytes = current_.bytes.size() - 8 - current_.size;
  return current_.bytes.data() + current_.size;
}

bool BlockQueue::filled(std::size_t bytes) {
  // Needs no lock: current_ belongs to the job's thread until queue_current() moves it into a
  // shared list.
  current_.size += bytes;
  return !stop_.stopped();
}

bool BlockQueue::write_line(std::string_view line) {
  const std::string_view ended = with_line_end(line, line_end_, crlf_line_);
  std::size_t bytes = ended.size();
  char* into = room(bytes);
  if (into == nullptr) {
    return false;
  }
  std::memcpy(into, ended.data(), ended.size());
  // Counts ended.size(), because room() has raised `bytes` to all the space granted.
  return filled(ended.size());
}

bool BlockQueue::flush() {
  if (stop_.stopped()) {
    return false;
  }
  const std::lock_guard<std::mutex> hold(lock_);
  // Hands over a partly filled block without waiting for another buffer; the next room() takes
  // one.
  queue_current();
  return true;
}

void BlockQueue::close() {
  const std::lock_guard<std::mutex> hold(lock_);
  // Does not queue the block being filled, so flush() has to come first for the last lines to
  // reach the taker.
  closed_ = true;
  changed_.notify_all();
}

BlockQueue::Next BlockQueue::next(std::chrono::milliseconds wait, Block& block) {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait_for(hold, wait, [this] { return !filled_.empty() || closed_; });
  // Looked at before closed_, so blocks queued before the end are still delivered.
  if (!filled_.empty()) {
    block = std::move(filled_.front());
    filled_.pop_front();
    return Next::kBlock;
  }
  return closed_ ? Next::kEnd : Next::kWaiting;
}

void BlockQueue::give_back(Block&& block) {
  const std::lock_guard<std::mutex> hold(lock_);
  free_.push_back(std::move(block));
  changed_.notify_all();
}

void BlockQueue::wake() {
  // Holding the lock keeps the notice from falling between the job's test of its condition and its
  // sleep, where it would be lost.
  const std::lock_guard<std::mutex> hold(lock_);
  changed_.notify_all();
}

bool TextOutput::write_line(std::string_view line) {
  if (stop_.stopped()) {
    return false;
  }
  text_ += with_line_end(line, line_end_, crlf_line_);
  return true;
}

class ModuleStreams::Impl {
 public:
  SystemStreams system;
  NoInput input;
  NoErrors errors;
};

ModuleStreams::ModuleStreams(OwnOutput& output, const StopRequest& stop)
    : output_(output), stop_(stop), impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
ModuleStreams::~ModuleStreams() = default;

ByteSource& ModuleStreams::input() {
  return impl_->input;
}

LineSink& ModuleStreams::output(Buffering, std::string_view line_end) {
  // The output keeps the view, not a copy, so the characters of `line_end` must outlive its use.
  output_.set_line_end(line_end);
  return output_;
}

LineSink& ModuleStreams::errors() {
  return impl_->errors;
}

Outcome ModuleStreams::create(const std::string& path, Buffering buffering,
                              std::string_view line_end, std::unique_ptr<PendingFile>& file) {
  std::unique_ptr<PendingFile> made;
  Outcome opened = impl_->system.create(path, buffering, line_end, made);
  if (opened.ok()) {
    file = std::make_unique<StoppableFile>(std::move(made), stop_);
  }
  return opened;
}

Outcome ModuleStreams::commit(const std::vector<PendingFile*>& files, std::size_t& failed) {
  // The last look at the stop: once the system's commit below has begun, it is not interrupted
  // from here.
  if (stop_.stopped()) {
    return Outcome::io_error(kStopped);
  }
  std::vector<PendingFile*> inner;
  for (PendingFile* file : files) {
    // SystemStreams gets the files it made itself, in the caller's order.
    inner.push_back(static_cast<StoppableFile*>(file)->inner());
  }
  return impl_->system.commit(inner, failed);
}

Outcome ModuleStreams::read_file(const std::string& path, std::unique_ptr<ByteSource>& source) {
  std::unique_ptr<ByteSource> opened_source;
  Outcome opened = impl_->system.read_file(path, opened_source);
  if (opened.ok()) {
    source = std::make_unique<StoppableSource>(std::move(opened_source), stop_);
  }
  return opened;
}

Outcome run_job(const std::vector<std::string>& arguments, ModuleStreams& streams) {
  try {
    const CommandLine command = read_arguments(arguments);
    auto tables = std::make_unique<Tables>();
    return carry_out(command, streams, *tables);
  } catch (const std::bad_alloc&) {
    // Running out of memory while reading the arguments, making the tables or doing the job
    // becomes an outcome; other exceptions go on to the caller.
    return out_of_memory();
  }
}

std::vector<std::vector<std::int32_t>> groups_of(const std::vector<std::string>& arguments,
                                                 Outcome& outcome) {
  std::vector<std::vector<std::int32_t>> groups;
  const CommandLine command = read_arguments(arguments);
  if (command.action != Action::kGenerate) {
    outcome = Outcome::rejected(command.message);
    return groups;
  }
  auto tables = std::make_unique<Tables>();
  std::uint32_t state = command.state;
  outcome = prepare_case(command.params, *tables, state, command.fit_next);
  if (!outcome.ok()) {
    return groups;
  }
  // Groups are numbered from 1 to k, so group i lands at index i - 1; the labels widen from 16 to
  // 32 bits.
  for (std::int32_t i = 1; i <= command.params.k; ++i) {
    const std::vector<std::int16_t> labels = group_labels(i, *tables);
    groups.emplace_back(labels.begin(), labels.end());
  }
  return groups;
}

int errno_of(const std::string& message) {
  // The longest text that ends the message, so that one error's text that
  // ends another's does not stand in for it.
  int found = 0;
  std::size_t found_length = 0;
  for (int error = 1; error < 256; ++error) {
    const std::string text = std::strerror(error);
    // Skips numbers without a text of their own, and texts no longer than the best so far, so of
    // equal texts the lowest number wins.
    if (text.empty() || text.rfind("Unknown error", 0) == 0 || text.size() <= found_length) {
      continue;
    }
    // The text must follow ": ". In "cannot open a: Permission denied", 32 characters, the 17 of
    // the text match at 15 and the separator at 13.
    if (message.size() >= text.size() + 2 &&
        message.compare(message.size() - text.size(), text.size(), text) == 0 &&
        message.compare(message.size() - text.size() - 2, 2, ": ") == 0) {
      found = error;
      found_length = text.size();
    }
  }
  return found;
}

}  // namespace graphgen
