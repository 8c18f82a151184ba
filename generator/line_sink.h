#ifndef GRAPHGEN_GENERATOR_LINE_SINK_H_
#define GRAPHGEN_GENERATOR_LINE_SINK_H_

// Where the case goes: lines out. The system layer implements it on file
// descriptors; what looks at a case, tests and the fuzzer in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace graphgen {

/// Where the lines of a test case go. Each call hands over one whole line,
/// newline included. A sink passes it on before returning, or gathers whole
/// lines and passes them on at flush() at the latest: either way, a run
/// stopped from outside leaves whole lines only.
class LineSink {
 public:
  virtual ~LineSink() = default;
  /// Writes `line`, or keeps it for a later write. Returns false when it
  /// could not be written in full; the run then stops at once.
  [[nodiscard]] virtual bool write_line(std::string_view line) = 0;
  /// Writes whatever lines are kept. Returns false as write_line() does.
  [[nodiscard]] virtual bool flush() { return true; }
  /// After a failed write_line(): the reason, as one line of text. Empty when
  /// the run should end quietly, as when the reader of a pipe has gone.
  virtual std::string error_message() const = 0;

  /// The most bytes the lines still to come will take: a sink that gathers
  /// lines may size its buffer to them instead of to its largest block.
  virtual void expect(std::uint64_t /*most_bytes*/) {}

  // Lines written in place: a writer that makes many lines fills room()
  // with whole lines, ending in line_end(), and hands them over with
  // filled(), with no call per line. A sink that gathers lines into blocks
  // keeps them there; one that hands each line on by itself may offer room
  // too, and hands each line of it on by itself at filled(). A sink that
  // offers no room takes its lines through write_line(), one call each.

  /// Whether room() is offered.
  virtual bool offers_room() const { return false; }
  /// Room for whole lines: at least `bytes` bytes, and 8 more that may be
  /// overwritten but are never handed on; `bytes` is set to how many there
  /// are. nullptr when the lines gathered before could not be written, as
  /// write_line() fails.
  virtual char* room(std::size_t& /*bytes*/) { return nullptr; }
  /// Takes the first `bytes` bytes of room() as written, whole lines all.
  /// Returns false as write_line() does.
  [[nodiscard]] virtual bool filled(std::size_t /*bytes*/) { return false; }
  /// The line end for lines written into room(): "\n", or "\r\n" where the
  /// sink's system wants that.
  virtual std::string_view line_end() const { return "\n"; }
};

/// Hands `text`, whole lines each ending in "\n" (the last may lack it),
/// to `out`, one write_line() a line. Returns false as write_line() does.
[[nodiscard]] bool write_text_lines(std::string_view text, LineSink& out);

/// The two line ends a case can have: LF, and CR LF, which Windows tools
/// want.
inline constexpr std::string_view kLf = "\n";
inline constexpr std::string_view kCrLf = "\r\n";

/// `line`, which ends in "\n", with `line_end` (kLf or kCrLf) instead: itself
/// for LF, built in `buffer` for CR LF. Inline, as it is on the way of every
/// line.
inline std::string_view with_line_end(std::string_view line, std::string_view line_end,
                                      std::string& buffer) {
  if (line_end.size() == 1) {
    return line;
  }
  buffer.assign(line.substr(0, line.size() - 1));
  buffer += line_end;
  return buffer;
}

/// A sink that gathers whole lines into a block of its own and hands them
/// on a block at a time, through hand_on(): write_line() and room() fill
/// the block, and a line that no longer fits, or flush(), hands it on. A
/// line longer than the block is handed on by itself. Without a block (0
/// bytes) each line is handed on as it comes: write_line()'s at once, and
/// the lines written into room() together at filled(). An heir says only
/// how lines are handed on.
class LineGatherer : public LineSink {
 public:
  bool write_line(std::string_view line) override;
  bool flush() override;
  bool offers_room() const override { return true; }
  char* room(std::size_t& bytes) override;
  bool filled(std::size_t bytes) override;
  std::string_view line_end() const override { return line_end_; }

 protected:
  /// Lines end in `line_end`, kLf or kCrLf. The block holds `block_bytes`
  /// and is made at its first use; 0 for none.
  LineGatherer(std::string_view line_end, std::size_t block_bytes);

  /// Hands on `lines`, one or more whole lines, before it returns. Returns
  /// false when they could not be handed on in full; the run then stops.
  virtual bool hand_on(std::string_view lines) = 0;

  std::size_t block_bytes() const { return block_bytes_; }
  /// Resizes the block before its first use, as a sink that learns how
  /// much is to come does; once the block is made, does nothing.
  void set_block_bytes(std::size_t block_bytes);
  /// Without a block: the least room() offers, so that a writer makes a
  /// few lines at a time.
  void set_least_room(std::size_t bytes) { least_room_ = bytes; }
  void set_line_end(std::string_view line_end) { line_end_ = line_end; }

 private:
  std::string_view line_end_;
  std::string crlf_line_;          // a line with a CR LF end
  std::size_t block_bytes_;        // how much the block holds; 0 for none
  std::unique_ptr<char[]> block_;  // the lines gathered, or room(), and 8 bytes of slack
  std::size_t used_ = 0;           // how much of the block they fill
  std::size_t room_bytes_ = 0;     // without a block: how much room block_ holds
  std::size_t least_room_ = 1024;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_LINE_SINK_H_
