#ifndef GRAPHGEN_SYSTEM_BLOCK_WRITER_H_
#define GRAPHGEN_SYSTEM_BLOCK_WRITER_H_

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace graphgen {

/// Writes blocks on a thread of its own, so that the next block is made
/// while the last one is written: one block in hand at a time, copied in,
/// and written by `write`, whose result the next wait() returns. While it
/// runs, the stop signals are left to that thread, so that a signal lands
/// where the writes are made, as with one thread.
class BlockWriter {
 public:
  /// Where the blocks go: on the writer's thread, one call a block.
  explicit BlockWriter(std::function<bool(std::string_view)> write);
  /// Waits for the block in hand, then ends the thread.
  ~BlockWriter();
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// Starts the thread; false where none can be had, and nothing else is
  /// to be called then.
  bool start();
  /// Waits until the block in hand is written: true where every block so
  /// far was, false from the first that was not on. An exception from
  /// `write`, such as std::bad_alloc, is thrown here.
  bool wait();
  /// Copies `lines` in and has them written; after a wait().
  void hand(std::string_view lines);

 private:
  void run();

  std::function<bool(std::string_view)> write_;
  std::mutex mutex_;
  std::condition_variable handed_;   // a block is in hand, or the thread is to end
  std::condition_variable written_;  // the block in hand is written
  std::unique_ptr<char[]> block_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  bool in_hand_ = false;
  bool quit_ = false;
  bool ok_ = true;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_SYSTEM_BLOCK_WRITER_H_
