// The module's streams without Python: a case into memory of a known most
// size, and through the queue of blocks that another thread takes.

#include "python/module_streams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "generator/line_sink.h"
#include "tests/support/test_cases.h"

namespace graphgen {
namespace {

/// The bytes of `arguments`' case through a MemorySink of `capacity`, or
/// the job's message where it fails.
std::string into_memory(const std::vector<std::string>& arguments, std::size_t capacity,
                        Outcome& outcome) {
  std::vector<char> memory(capacity + 8);
  StopRequest stop;
  MemorySink sink(memory.data(), capacity, stop);
  ModuleStreams streams(sink, stop);
  outcome = run_job(arguments, streams);
  return std::string(memory.data(), sink.size());
}

TEST(MemorySink, HoldsTheCaseInMemoryOfItsSizeOrMore) {
  const std::string twenty(kTwentyTenThree);
  for (const std::size_t capacity : {twenty.size(), twenty.size() + 1, std::size_t{1} << 20}) {
    Outcome outcome;
    EXPECT_EQ(into_memory({"20", "10", "3"}, capacity, outcome), twenty) << capacity;
    EXPECT_TRUE(outcome.ok()) << outcome.message;
  }
  // The lines' ends as the job asks, written line by line or into room.
  Outcome outcome;
  EXPECT_EQ(into_memory({"--eol=crlf", "20", "10", "3"}, twenty.size() + 11, outcome),
            with_crlf(kTwentyTenThree));
  // A case of many blocks, its last room taken past the memory's end.
  Outcome large_outcome;
  std::vector<std::string> large = {"30000", "100000", "1", "5"};
  const std::string made_large = into_memory(large, 2000000, large_outcome);
  EXPECT_TRUE(large_outcome.ok());
  EXPECT_EQ(into_memory(large, made_large.size(), large_outcome), made_large);
  EXPECT_TRUE(large_outcome.ok());
}

TEST(MemorySink, FailsWhereTheCaseIsLongerOrAStopIsAsked) {
  Outcome outcome;
  (void)into_memory({"20", "10", "3"}, kTwentyTenThree.size() - 1, outcome);
  EXPECT_EQ(outcome.status, ExitStatus::kIoError);
  EXPECT_EQ(outcome.message, "write error: the case is longer than the memory made for it");
  std::vector<char> memory(1 << 20);
  StopRequest stop;
  stop.asked = true;
  MemorySink sink(memory.data(), memory.size() - 8, stop);
  ModuleStreams streams(sink, stop);
  outcome = run_job({"20", "10", "3"}, streams);
  EXPECT_EQ(outcome.status, ExitStatus::kIoError);
  EXPECT_NE(outcome.message.find("stopped"), std::string::npos) << outcome.message;
  EXPECT_EQ(sink.size(), 0u);
}

/// The case of `arguments` through a BlockQueue, taken on this thread while
/// the job runs on another; `taken` counts the blocks.
std::string through_queue(const std::vector<std::string>& arguments, Outcome& outcome,
                          std::size_t& taken) {
  StopRequest stop;
  BlockQueue queue(stop);
  std::thread job([&] {
    ModuleStreams streams(queue, stop);
    outcome = run_job(arguments, streams);
    queue.close();
  });
  std::string made;
  taken = 0;
  Block block;
  for (;;) {
    const BlockQueue::Next next = queue.next(std::chrono::milliseconds(20), block);
    if (next == BlockQueue::Next::kEnd) {
      break;
    }
    if (next == BlockQueue::Next::kBlock) {
      made.append(block.bytes.data(), block.size);
      ++taken;
      queue.give_back(std::move(block));
    }
  }
  job.join();
  return made;
}

TEST(BlockQueue, HandsTheCaseOverInBlocksInOrder) {
  Outcome outcome;
  std::size_t taken = 0;
  EXPECT_EQ(through_queue({"20", "10", "3"}, outcome, taken), kTwentyTenThree);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(taken, 1u);
  // More blocks than buffers: each is given back and filled again.
  std::vector<char> memory(3000000);
  StopRequest unused;
  MemorySink sink(memory.data(), memory.size() - 8, unused);
  ModuleStreams streams(sink, unused);
  ASSERT_TRUE(run_job({"--eol=crlf", "30000", "200000", "1", "9"}, streams).ok());
  EXPECT_EQ(through_queue({"--eol=crlf", "30000", "200000", "1", "9"}, outcome, taken),
            std::string(memory.data(), sink.size()));
  EXPECT_TRUE(outcome.ok());
  EXPECT_GT(taken, 8u);
}

TEST(BlockQueue, AStopReachesAJobThatWaitsForABuffer) {
  StopRequest stop;
  BlockQueue queue(stop);
  Outcome outcome;
  std::thread job([&] {
    ModuleStreams streams(queue, stop);
    outcome = run_job({"30000", "2147483647", "1"}, streams);
    queue.close();
  });
  // Nothing is taken: the job fills every buffer and waits.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop.asked = true;
  queue.wake();
  job.join();
  EXPECT_EQ(outcome.status, ExitStatus::kIoError);
  EXPECT_NE(outcome.message.find("stopped"), std::string::npos) << outcome.message;
}

TEST(ErrnoOf, FindsTheErrorWhoseTextEndsAMessage) {
  EXPECT_EQ(errno_of(std::string("cannot write x: ") + std::strerror(ENOENT)), ENOENT);
  EXPECT_EQ(errno_of(std::string("cannot read y: ") + std::strerror(EACCES)), EACCES);
  EXPECT_EQ(errno_of("n must be between 1 and 30000, read 0"), 0);
}

}  // namespace
}  // namespace graphgen
