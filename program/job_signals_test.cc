// The job's last looks for a stop signal: before the files are put in place,
// and after the message line. Each test ends its process by the signal, so
// each runs in a child of its own.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "generator/line_sink.h"
#include "generator/outcome.h"
#include "program/job.h"
#include "system/stop_signals.h"
#include "tests/support/test_streams.h"

namespace graphgen {
namespace {

/// What the handler does with a stop signal that lands while a line is
/// partly out: it only notes it, for the writer to act on.
void note_a_stop_signal() {
  std::signal(SIGTERM, SIG_DFL);
  mark_output_begun();
  take_stop_signal(SIGTERM);
}

/// A sink that takes every line, and a stop signal with its last one.
class SignalAtLine : public LineSink {
 public:
  explicit SignalAtLine(std::size_t line) : line_(line) {}
  bool write_line(std::string_view) override {
    if (++lines_ == line_) {
      note_a_stop_signal();
    }
    return true;
  }
  std::string error_message() const override { return {}; }

 private:
  std::size_t line_;
  std::size_t lines_ = 0;
};

class SignalledFile : public PendingFile {
 public:
  explicit SignalledFile(std::size_t signal_at) : sink_(signal_at) {}
  LineSink& lines() override { return sink_; }
  bool same_file(const PendingFile&) const override { return false; }
  bool is_standard_output() const override { return false; }

 private:
  SignalAtLine sink_;
};

/// The case file gets a stop signal with its last line (20 10 3 has 11),
/// and standard error hears when the files are put in place.
class SignalInTheCase : public MemoryStreams {
 public:
  Outcome create(const std::string& path, Buffering, std::string_view,
                 std::unique_ptr<PendingFile>& file) override {
    file = std::make_unique<SignalledFile>(path == "case.in" ? 11 : 0);
    return Outcome::success();
  }
  Outcome commit(const std::vector<PendingFile*>& files, std::size_t&) override {
    std::fprintf(stderr, "put %zu files in place\n", files.size());
    return Outcome::success();
  }
};

TEST(JobDeathTest, SignalDuringTheLastLinesEndsTheRunBeforeAnyFileIsInPlace) {
  EXPECT_EXIT(
      {
        SignalInTheCase streams;
        static Tables tables;
        const Outcome outcome = carry_out(
            read_command_line({"-o", "case.in", "--groups=g", "20", "10", "3"}), streams, tables);
        std::fprintf(stderr, "the run went on: %d\n", static_cast<int>(outcome.status));
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "^$");
}

/// Standard error gets a stop signal with the message line.
class SignalInTheMessage : public MemoryStreams {
 public:
  LineSink& errors() override { return errors_; }

 private:
  SignalAtLine errors_{1};
};

TEST(JobDeathTest, SignalWhileTheMessageGoesOutEndsTheRunByIt) {
  // Not with the status of the failure: the caller must see the stop.
  EXPECT_EXIT(
      {
        SignalInTheMessage streams;
        std::exit(finish(Outcome::rejected("refused"), streams));
      },
      testing::KilledBySignal(SIGTERM), "^$");
}

}  // namespace
}  // namespace graphgen
