#ifndef GRAPHGEN_INSPECT_COMPARE_SINK_H_
#define GRAPHGEN_INSPECT_COMPARE_SINK_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/byte_source.h"
#include "generator/line_sink.h"
#include "inspect/block_sink.h"

namespace graphgen {

/// How a file compares with a case.
enum class Match {
  kSame,          // byte for byte
  kDiffers,       // a line differs: line(), expected(), found()
  kOnlyLineEnds,  // the same lines, with the other line end
  kShorter,       // the file ends before the case does, after line() - 1 whole lines
  kLonger,        // the file goes on after the case's line() - 1 lines
  kUnreadable,    // the file could not be read: error_message()
};

/// Compares the lines it is given, a case as it is made, with a file's
/// bytes, read as it goes and never more than one block ahead; stops at the
/// first difference. CR LF against LF at a line's end is not one: the rest
/// is compared, so that a file that differs only in its line ends says so.
class CompareSink : public BlockSink {
 public:
  /// Compares with what `file` holds, from where it stands; the case's lines
  /// come with `line_end`, in blocks of `block_bytes` (0: one line a call).
  CompareSink(ByteSource& file, std::string_view line_end, std::size_t block_bytes);

  /// After the case's last line was flushed, or the run stopped here: the
  /// verdict, reading on to see whether the file ends with the case.
  Match verdict();
  /// The line the verdict is about, counted from 1.
  std::uint64_t line() const { return line_; }
  /// For kShorter: whether the file ends inside line(), rather than before it.
  bool ends_inside_line() const { return ends_inside_; }
  /// For kDiffers: the line as the case has it and as the file has it,
  /// without their line ends; the file's cut to its first 64 bytes.
  const std::string& expected() const { return expected_; }
  const std::string& found() const { return found_; }
  /// The line end the file has where the case has the other, for kOnlyLineEnds.
  std::string_view file_line_end() const { return file_crlf_ ? kCrLf : kLf; }

 protected:
  bool consume(std::string_view bytes) override;

 private:
  /// Makes at least one byte of the file ready, unless it is at its end or
  /// failed; returns whether one is.
  bool ready();
  /// Stops at a difference at `bytes[at]`, the case's line started at
  /// `line_start`.
  bool differ(std::string_view bytes, std::size_t line_start, std::size_t at);

  ByteSource& file_;
  std::vector<unsigned char> buffer_;
  std::size_t begin_ = 0;  // the next byte of buffer_ to compare
  std::size_t end_ = 0;
  bool file_failed_ = false;
  bool stopped_ = false;  // a difference was found
  Match match_ = Match::kSame;
  std::uint64_t line_ = 1;
  bool other_line_ends_ = false;
  bool file_crlf_ = false;
  bool ends_inside_ = false;
  std::string expected_;
  std::string found_;
};

/// The header line at the start of `bytes`, "N M" and a line end, as a case
/// writes it: whether it is one, with n, m and its line end set.
bool read_header(std::string_view bytes, std::int32_t& n, std::int32_t& m,
                 std::string_view& line_end);

/// The bytes of `prefix`, then the rest of `rest`: a file whose first bytes
/// were read already, as a stream that cannot be read twice leaves it.
class PrefixedSource : public ByteSource {
 public:
  PrefixedSource(std::string_view prefix, ByteSource& rest) : prefix_(prefix), rest_(rest) {}
  int next() override {
    return at_ < prefix_.size() ? static_cast<unsigned char>(prefix_[at_++]) : rest_.next();
  }
  long read(unsigned char* buffer, std::size_t size) override;
  std::string error_message() const override { return rest_.error_message(); }

 private:
  std::string_view prefix_;
  ByteSource& rest_;
  std::size_t at_ = 0;
};

/// A sink that compares the lines it is given with `prefix`, a file's first
/// bytes, and stops the run at the first difference or once the prefix is
/// all matched: for trying many cases against one file.
class PrefixSink : public BlockSink {
 public:
  /// `whole`: the prefix is the whole file, so a case that goes on past it
  /// differs.
  PrefixSink(std::string_view prefix, bool whole, std::string_view line_end)
      : BlockSink(line_end, 0), prefix_(prefix), whole_(whole) {}
  /// After the run: whether the case so far matched every byte of the prefix,
  /// and, for a whole file, ended with it.
  bool matched() const { return !differs_ && offset_ == prefix_.size(); }

 protected:
  bool consume(std::string_view bytes) override;

 private:
  std::string_view prefix_;
  bool whole_;
  std::size_t offset_ = 0;
  bool differs_ = false;
};

}  // namespace graphgen

#endif  // GRAPHGEN_INSPECT_COMPARE_SINK_H_
