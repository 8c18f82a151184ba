#include "system/block_writer.h"

#include <cstring>
#include <system_error>
#include <utility>

#include "system/stop_signals.h"

namespace graphgen {

BlockWriter::BlockWriter(std::function<bool(std::string_view)> write) : write_(std::move(write)) {}

BlockWriter::~BlockWriter() {
  if (!thread_.joinable()) {
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    written_.wait(lock, [this] { return !in_hand_; });
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  handed_.notify_one();
  thread_.join();
  take_stop_signals_back();
}

bool BlockWriter::start() {
  // The thread takes this one's signal mask as it starts: first the thread,
  // then the mask.
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    return false;
  }
  leave_stop_signals_to_other_threads();
  return true;
}

bool BlockWriter::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [this] { return !in_hand_; });
  if (failure_) {
    // Out of memory there is out of memory here, where the run can say so.
    std::rethrow_exception(std::exchange(failure_, nullptr));
  }
  return ok_;
}

void BlockWriter::hand(std::string_view lines) {
  if (capacity_ < lines.size()) {
    block_.reset(new char[lines.size()]);
    capacity_ = lines.size();
  }
  std::memcpy(block_.get(), lines.data(), lines.size());
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    size_ = lines.size();
    in_hand_ = true;
  }
  handed_.notify_one();
}

void BlockWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    handed_.wait(lock, [this] { return in_hand_ || quit_; });
    if (!in_hand_) {
      return;
    }
    // Once one block fails, none after it is written.
    if (ok_) {
      lock.unlock();
      bool written = false;
      std::exception_ptr failure;
      try {
        written = write_(std::string_view(block_.get(), size_));
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      ok_ = written;
      failure_ = failure;
    }
    in_hand_ = false;
    written_.notify_one();
  }
}

}  // namespace graphgen
