#ifndef GRAPHGEN_GENERATOR_OUTCOME_H_
#define GRAPHGEN_GENERATOR_OUTCOME_H_

// How a step ended, and the exit status it gives the process.

#include <string>
#include <utility>

namespace graphgen {

/// Process exit statuses; scripts rely on these values.
enum class ExitStatus : int {
  kSuccess = 0,   // the whole test case was written
  kIoError = 1,   // standard input or output failed; output may hold whole lines only
  kRejected = 2,  // the input was refused; nothing was written to standard output
  kMismatch = 1,  // --check and --self-test: the bytes are not what they should be
};

/// How a step ended, wherever a step can fail and its message reaches the
/// user. `message` is one line of text, without the program name or a
/// newline, saying what went wrong; it is empty on success, and after a
/// failure that should end the run quietly (the reader of a pipe has gone).
struct Outcome {
  ExitStatus status = ExitStatus::kSuccess;
  std::string message;

  bool ok() const { return status == ExitStatus::kSuccess; }

  static Outcome success() { return {}; }
  static Outcome io_error(std::string message) {
    return {ExitStatus::kIoError, std::move(message)};
  }
  static Outcome rejected(std::string message) {
    return {ExitStatus::kRejected, std::move(message)};
  }
  static Outcome mismatch(std::string message) {
    return {ExitStatus::kMismatch, std::move(message)};
  }
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_OUTCOME_H_
