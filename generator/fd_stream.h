#ifndef GRAPHGEN_GENERATOR_FD_STREAM_H_
#define GRAPHGEN_GENERATOR_FD_STREAM_H_

#include <string>
#include <string_view>

#include "generator/input_format.h"
#include "generator/output_format.h"

namespace graphgen {

/// Reads a file descriptor one byte per call, so that nothing past the last
/// byte the reader needs is taken from it, and a line typed at a terminal or
/// written into a pipe that stays open is acted on at once.
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  int next() override;
  std::string error_message() const override;

 private:
  int fd_;
  int errno_ = 0;
};

/// Hands each line to the system with write(2) before returning: one call per
/// line, no buffering across lines.
class FdSink : public LineSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  bool write_line(std::string_view line) override;
  std::string error_message() const override;

 private:
  int fd_;
  int errno_ = 0;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_FD_STREAM_H_
