#include "inspect/compare_sink.h"

#include <algorithm>
#include <cstring>

#include "generator/run.h"

namespace graphgen {

namespace {

// The most bytes of a file's line that a difference shows.
constexpr std::size_t kShownLineBytes = 64;

/// `text` without a CR at its end.
std::string without_cr(std::string text) {
  if (!text.empty() && text.back() == '\r') {
    text.pop_back();
  }
  return text;
}

/// Reads a decimal number without a leading zero (but 0 itself) at `at`,
/// of at most `digits` digits. Returns false if there is none.
bool read_number(std::string_view bytes, std::size_t& at, std::size_t digits, std::int64_t& value) {
  const std::size_t start = at;
  value = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < digits) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
  }
  const bool leading_zero = at - start > 1 && bytes[start] == '0';
  return at > start && !leading_zero && (at == bytes.size() || bytes[at] < '0' || bytes[at] > '9');
}

}  // namespace

CompareSink::CompareSink(ByteSource& file, std::string_view line_end, std::size_t block_bytes)
    : BlockSink(line_end, block_bytes), file_(file), buffer_(kBlockBytes) {}

bool CompareSink::ready() {
  if (begin_ < end_) {
    return true;
  }
  if (file_failed_) {
    return false;
  }
  const long got = file_.read(buffer_.data(), buffer_.size());
  if (got < 0) {
    file_failed_ = true;
    message_ = file_.error_message();
  }
  begin_ = 0;
  end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  return got > 0;
}

bool CompareSink::consume(std::string_view bytes) {
  if (stopped_) {
    return false;
  }
  std::size_t i = 0;
  std::size_t line_start = 0;  // where the case's current line began in `bytes`
  while (i < bytes.size()) {
    if (!ready()) {
      match_ = file_failed_ ? Match::kUnreadable : Match::kShorter;
      ends_inside_ = i != line_start;
      stopped_ = true;
      return false;
    }
    const std::size_t run = std::min(bytes.size() - i, end_ - begin_);
    const char* const expected = bytes.data() + i;
    const unsigned char* const found = buffer_.data() + begin_;
    std::size_t same = 0;
    if (std::memcmp(expected, found, run) == 0) {
      same = run;
    } else {
      while (static_cast<unsigned char>(expected[same]) == found[same]) {
        ++same;
      }
    }
    const auto lines = std::count(expected, expected + same, '\n');
    if (lines > 0) {
      line_ += static_cast<std::uint64_t>(lines);
      const char* last = expected + same;
      while (*(last - 1) != '\n') {
        --last;
      }
      line_start = static_cast<std::size_t>(last - bytes.data());
    }
    i += same;
    begin_ += same;
    if (same == run) {
      continue;
    }
    // The first byte that differs: a line end of the other kind, or not.
    const char case_byte = bytes[i];
    const unsigned char file_byte = buffer_[begin_];
    if (case_byte == '\r' && file_byte == '\n' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      other_line_ends_ = true;
      file_crlf_ = false;
      i += 2;
      ++begin_;
    } else if (case_byte == '\n' && file_byte == '\r') {
      ++begin_;
      if (!ready() || buffer_[begin_] != '\n') {
        found_.assign(1, '\r');
        return differ(bytes, line_start, i);
      }
      other_line_ends_ = true;
      file_crlf_ = true;
      ++i;
      ++begin_;
    } else {
      return differ(bytes, line_start, i);
    }
    ++line_;
    line_start = i;
  }
  return true;
}

bool CompareSink::differ(std::string_view bytes, std::size_t line_start, std::size_t at) {
  const std::size_t line_end = bytes.find('\n', line_start);
  expected_ = without_cr(std::string(bytes.substr(
      line_start, (line_end == std::string_view::npos ? bytes.size() : line_end) - line_start)));
  // Up to the difference the file's line is the case's; then its own bytes.
  found_ = std::string(bytes.substr(line_start, at - line_start)) + found_;
  while (found_.size() < kShownLineBytes && ready() && buffer_[begin_] != '\n') {
    found_ += static_cast<char>(buffer_[begin_++]);
  }
  found_ = without_cr(found_);
  match_ = file_failed_ ? Match::kUnreadable : Match::kDiffers;
  stopped_ = true;
  return false;
}

Match CompareSink::verdict() {
  if (stopped_) {
    return match_;
  }
  stopped_ = true;
  if (ready()) {
    match_ = Match::kLonger;
  } else if (file_failed_) {
    match_ = Match::kUnreadable;
  } else {
    match_ = other_line_ends_ ? Match::kOnlyLineEnds : Match::kSame;
  }
  return match_;
}

bool read_header(std::string_view bytes, std::int32_t& n, std::int32_t& m,
                 std::string_view& line_end) {
  std::size_t at = 0;
  std::int64_t first = 0;
  std::int64_t second = 0;
  if (!read_number(bytes, at, 5, first) || at >= bytes.size() || bytes[at] != ' ' ||
      !read_number(bytes, ++at, 10, second)) {
    return false;
  }
  if (bytes.substr(at, 1) == kLf) {
    line_end = kLf;
  } else if (bytes.substr(at, 2) == kCrLf) {
    line_end = kCrLf;
  } else {
    return false;
  }
  if (first < 1 || first > kMaxN || second > INT32_MAX) {
    return false;
  }
  n = static_cast<std::int32_t>(first);
  m = static_cast<std::int32_t>(second);
  return true;
}

long PrefixedSource::read(unsigned char* buffer, std::size_t size) {
  if (at_ == prefix_.size()) {
    return rest_.read(buffer, size);
  }
  const std::size_t count = std::min(size, prefix_.size() - at_);
  std::memcpy(buffer, prefix_.data() + at_, count);
  at_ += count;
  return static_cast<long>(count);
}

bool PrefixSink::consume(std::string_view bytes) {
  const std::size_t count = std::min(prefix_.size() - offset_, bytes.size());
  if (std::memcmp(bytes.data(), prefix_.data() + offset_, count) != 0) {
    differs_ = true;
    return false;
  }
  offset_ += count;
  if (count < bytes.size()) {
    // The case goes on past the prefix: past the file's end, for a whole one.
    differs_ = whole_;
    return false;
  }
  // All of a partial prefix matched: the rest is for a full comparison.
  return whole_ || offset_ < prefix_.size();
}

}  // namespace graphgen
