/*
 * Gathers lines, each given its line end, into one block and hands consume() whole lines; a line
 * that no longer fits first pushes the block out.
 */
#include "inspect/block_sink.h"

#include <cstring>

namespace graphgen {

BlockSink::BlockSink(std::string_view line_end, std::size_t block_bytes)
    : line_end_(line_end), block_bytes_(block_bytes) {
  if (block_bytes_ > 0) {
    block_.reset(new char[block_bytes_ + 8]);
  }
}

bool BlockSink::write_line(std::string_view text) {
  const std::string_view line = with_line_end(text, line_end_, crlf_line_);
  if (block_bytes_ == 0 || line.size() > block_bytes_) {
    // What is gathered goes first, or this line would overtake it.
    return flush() && consume(line);
  }
  std::size_t bytes = line.size();
  char* const at = room(bytes);
  if (at == nullptr) {
    return false;
  }
  std::memcpy(at, line.data(), line.size());
  return filled(line.size());
}

// `bytes` comes in as the need and leaves as all the space left.
char* BlockSink::room(std::size_t& bytes) {
  if (bytes > block_bytes_ - used_ && !flush()) {
    return nullptr;
  }
  bytes = block_bytes_ - used_;
  return block_.get() + used_;
}

bool BlockSink::filled(std::size_t bytes) {
  used_ += bytes;
  return true;
}

bool BlockSink::flush() {
  const std::string_view lines(block_.get(), used_);
  // Reset before consume(), so a block it refuses is not offered again.
  used_ = 0;
  return lines.empty() || consume(lines);
}

}  // namespace graphgen
