#ifndef GRAPHGEN_INSPECT_BLOCK_SINK_H_
#define GRAPHGEN_INSPECT_BLOCK_SINK_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "generator/line_sink.h"

namespace graphgen {

/// A sink for a program that looks at the bytes of a case instead of
/// writing them (a digest, a comparison, a summary): the lines reach
/// consume() with `line_end`, in blocks of whole lines, as a sink of the
/// system gathers them, or one line a call, as one that hands each line on
/// by itself. Either way the bytes are the case's, as it would be written.
class BlockSink : public LineGatherer {
 public:
  /// As big a block as a file gets, so that a case is looked at as fast as
  /// it is written.
  static constexpr std::size_t kBlockBytes = 65536;

  /// How the lines arrive: gathered in blocks of `block_bytes`, or, with
  /// 0, one line a call through write_line().
  BlockSink(std::string_view line_end, std::size_t block_bytes)
      : LineGatherer(line_end, block_bytes) {}

  std::string error_message() const override { return message_; }
  bool offers_room() const override { return block_bytes() > 0; }

 protected:
  /// Takes the next `bytes`, whole lines. Returns false to stop the run,
  /// with `message_` set to why, or left empty to end quietly.
  virtual bool consume(std::string_view bytes) = 0;

  std::string message_;

 private:
  bool hand_on(std::string_view lines) override { return consume(lines); }
};

}  // namespace graphgen

#endif  // GRAPHGEN_INSPECT_BLOCK_SINK_H_
