#ifndef GRAPHGEN_PROGRAM_SEED_SEARCH_H_
#define GRAPHGEN_PROGRAM_SEED_SEARCH_H_

// A search over a range of seeds on several threads, whose answer is the
// one a single thread finds: each block of seeds is looked at on a worker,
// and the blocks' findings are taken on the calling thread in seed order.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "generator/run.h"

namespace graphgen {

/// The threads a search runs on: `asked` (--jobs) where it is not 0, and
/// otherwise the processors this process may run on.
unsigned search_threads(unsigned asked);

/// Looks at the seeds first..last a block of `block_seeds` consecutive
/// ones at a time, which should be some milliseconds of work, so that a
/// search that ends early wastes little and handing blocks out costs
/// nothing beside them:
/// `scan(from, to, tables)` looks at from..to with Tables of its own and
/// says what it found, and `take(found)` gets each block's finding on the
/// calling thread, in the order of the seeds, and returns false to end the
/// search. With `threads` 1, or where no thread can be started (a judge's
/// build without them), everything runs on the calling thread; otherwise
/// `scan` runs on that many workers, at most a few blocks ahead of `take`,
/// each worker's random stream its own. An exception from `scan` (out of
/// memory) leaves the search and reaches the caller.
template <typename Found>
void search_seeds(std::uint64_t first, std::uint64_t last, std::uint64_t block_seeds,
                  unsigned threads,
                  const std::function<Found(std::uint64_t, std::uint64_t, Tables&)>& scan,
                  const std::function<bool(Found&&)>& take) {
  const std::uint64_t blocks = (last - first) / block_seeds + 1;
  const auto block_start = [first, block_seeds](std::uint64_t block) {
    return first + block * block_seeds;
  };
  const auto block_end = [&](std::uint64_t block) {
    return block + 1 == blocks ? last : block_start(block + 1) - 1;
  };
  struct Shared {
    std::mutex mutex;
    std::condition_variable found;     // a block's finding is in
    std::condition_variable has_room;  // the caller took a block, or the search ends
    std::uint64_t next = 0;            // the next block to hand out
    std::uint64_t taken = 0;           // the blocks the caller has taken
    bool stop = false;
    std::exception_ptr failure;
    std::map<std::uint64_t, Found> findings;
  } shared;
  // A worker runs a few blocks ahead of the caller at most, so that the
  // findings waiting stay few.
  const std::uint64_t ahead = std::uint64_t{threads} * 4;
  const auto work = [&]() {
    try {
      auto tables = std::make_unique<Tables>();
      for (;;) {
        std::uint64_t block = 0;
        {
          std::unique_lock<std::mutex> lock(shared.mutex);
          shared.has_room.wait(lock, [&] {
            return shared.stop || shared.next >= blocks || shared.next < shared.taken + ahead;
          });
          if (shared.stop || shared.next >= blocks) {
            return;
          }
          block = shared.next++;
        }
        Found finding = scan(block_start(block), block_end(block), *tables);
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.findings.emplace(block, std::move(finding));
        shared.found.notify_all();
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(shared.mutex);
      shared.failure = std::current_exception();
      shared.stop = true;
      shared.found.notify_all();
      shared.has_room.notify_all();
    }
  };
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads && threads > 1 && blocks > 1; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the ones started do the work; with none, this thread does
    }
  }
  const auto finish = [&]() {
    {
      const std::lock_guard<std::mutex> lock(shared.mutex);
      shared.stop = true;
    }
    shared.has_room.notify_all();
    for (std::thread& worker : workers) {
      worker.join();
    }
  };
  if (workers.empty()) {
    auto tables = std::make_unique<Tables>();
    for (std::uint64_t block = 0; block < blocks; ++block) {
      if (!take(scan(block_start(block), block_end(block), *tables))) {
        return;
      }
    }
    return;
  }
  try {
    for (std::uint64_t block = 0; block < blocks; ++block) {
      Found finding;
      {
        std::unique_lock<std::mutex> lock(shared.mutex);
        shared.found.wait(lock, [&] { return shared.failure || shared.findings.count(block) > 0; });
        if (shared.failure) {
          break;
        }
        auto at = shared.findings.find(block);
        finding = std::move(at->second);
        shared.findings.erase(at);
        shared.taken = block + 1;
      }
      shared.has_room.notify_all();
      if (!take(std::move(finding))) {
        break;
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (shared.failure) {
    std::rethrow_exception(shared.failure);
  }
}

}  // namespace graphgen

#endif  // GRAPHGEN_PROGRAM_SEED_SEARCH_H_
