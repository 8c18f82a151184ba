#include "generator/line_sink.h"

#include <algorithm>
#include <cstring>

namespace graphgen {

namespace {

/// Copies `line` to `to`: an edge line, at most 13 bytes, in two copies of
/// fixed size that overlap, instead of a call for each line.
void copy_line(std::string_view line, char* to) {
  const std::size_t size = line.size();
  if (size >= 8 && size <= 16) {
    std::memcpy(to, line.data(), 8);
    std::memcpy(to + size - 8, line.data() + size - 8, 8);
  } else if (size >= 4 && size < 8) {
    std::memcpy(to, line.data(), 4);
    std::memcpy(to + size - 4, line.data() + size - 4, 4);
  } else {
    std::memcpy(to, line.data(), size);
  }
}

}  // namespace

bool write_text_lines(std::string_view text, LineSink& out) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
    if (!out.write_line(text.substr(0, size))) {
      return false;
    }
    text.remove_prefix(size);
  }
  return true;
}

LineGatherer::LineGatherer(std::string_view line_end, std::size_t block_bytes)
    : line_end_(line_end), block_bytes_(block_bytes) {}

void LineGatherer::set_block_bytes(std::size_t block_bytes) {
  if (block_ == nullptr) {
    block_bytes_ = block_bytes;
  }
}

bool LineGatherer::write_line(std::string_view text) {
  const std::string_view line = with_line_end(text, line_end_, crlf_line_);
  if (block_bytes_ == 0) {
    return hand_on(line);
  }
  if (line.size() > block_bytes_) {
    // Longer than a block, as a line of --groups can be: by itself.
    return flush() && hand_on(line);
  }
  std::size_t bytes = line.size();
  char* const at = room(bytes);
  if (at == nullptr) {
    return false;
  }
  copy_line(line, at);
  return filled(line.size());
}

char* LineGatherer::room(std::size_t& bytes) {
  if (block_bytes_ == 0) {
    // A few lines made at a time, as a block would hold them: made one by
    // one between the hand-ons, each line would wait for the one before.
    bytes = std::max(bytes, least_room_);
    if (room_bytes_ < bytes) {
      block_.reset(new char[bytes + 8]);
      room_bytes_ = bytes;
    }
    return block_.get();
  }
  if (block_ == nullptr) {
    // Not zeroed: only what the lines fill is ever handed on.
    block_.reset(new char[block_bytes_ + 8]);
  }
  if (bytes > block_bytes_ - used_ && !flush()) {
    return nullptr;
  }
  bytes = block_bytes_ - used_;
  return block_.get() + used_;
}

bool LineGatherer::filled(std::size_t bytes) {
  if (block_bytes_ == 0) {
    return hand_on(std::string_view(block_.get(), bytes));
  }
  used_ += bytes;
  return true;
}

bool LineGatherer::flush() {
  const std::string_view lines(block_.get(), used_);
  used_ = 0;
  return lines.empty() || hand_on(lines);
}

}  // namespace graphgen
