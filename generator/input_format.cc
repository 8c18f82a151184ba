#include "generator/input_format.h"

#include <array>

namespace graphgen {

namespace {

constexpr int kCtrlZ = 0x1A;
constexpr std::array<const char*, 3> kNames = {"n", "m", "k"};

bool is_space(int ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

bool is_decimal(int ch) {
  return ch >= '0' && ch <= '9';
}
bool is_octal(int ch) {
  return ch >= '0' && ch <= '7';
}

/// The value of `ch` as a digit of base 8, 10 or 16, or -1.
int digit_value(int ch, std::uint32_t base) {
  int value = -1;
  if (is_decimal(ch)) {
    value = ch - '0';
  } else if (ch >= 'a' && ch <= 'f') {
    value = ch - 'a' + 10;
  } else if (ch >= 'A' && ch <= 'F') {
    value = ch - 'A' + 10;
  }
  return value >= 0 && static_cast<std::uint32_t>(value) < base ? value : -1;
}

/// Pulls bytes with one byte of lookahead: the byte that ends a number stays
/// for the next extraction, as a stream's unread character would.
class Scanner {
 public:
  explicit Scanner(ByteSource& source) : source_(source) {}

  int peek() {
    if (!has_peeked_) {
      peeked_ = ended_ ? ByteSource::kEnd : source_.next();
      if (peeked_ == kCtrlZ) {
        peeked_ = ByteSource::kEnd;
      }
      // Once the input has ended (or failed) nothing more is pulled.
      ended_ = peeked_ < 0;
      has_peeked_ = true;
    }
    return peeked_;
  }

  void take() { has_peeked_ = ended_; }

  /// Whether the source failed; every later peek() then gives kError too.
  bool read_failed() const { return ended_ && peeked_ == ByteSource::kError; }

  std::string error_message() const { return source_.error_message(); }

 private:
  ByteSource& source_;
  int peeked_ = 0;
  bool has_peeked_ = false;
  bool ended_ = false;
};

/// Accumulates digits of `base` into 32 bits, wrapping; stops at the first
/// byte that is not a digit and leaves it unread.
std::uint32_t accumulate(Scanner& scanner, std::uint32_t base, std::uint32_t value) {
  for (int digit = digit_value(scanner.peek(), base); digit >= 0;
       digit = digit_value(scanner.peek(), base)) {
    value = value * base + static_cast<std::uint32_t>(digit);
    scanner.take();
  }
  return value;
}

/// Reads one number into `value`; returns the failure, if any, and the byte
/// that caused it in `found`. A failing source looks like a byte that is no
/// digit here; the caller tells the two apart with read_failed().
ReadFailure extract(Scanner& scanner, std::int32_t& value, int& found, char& hex_letter) {
  while (is_space(scanner.peek())) {
    scanner.take();
  }
  int ch = scanner.peek();
  if (ch == ByteSource::kEnd) {
    found = ch;
    return ReadFailure::kEndOfInput;
  }
  const bool negative = ch == '-';
  const bool has_sign = negative || ch == '+';
  if (has_sign) {
    scanner.take();
    ch = scanner.peek();
  }
  if (!is_decimal(ch)) {
    found = ch;
    return has_sign ? ReadFailure::kNoDigitAfterSign : ReadFailure::kNotANumber;
  }
  std::uint32_t magnitude = 0;
  scanner.take();
  if (ch != '0') {
    magnitude = accumulate(scanner, 10, static_cast<std::uint32_t>(ch - '0'));
  } else if (scanner.peek() == 'x' || scanner.peek() == 'X') {
    hex_letter = static_cast<char>(scanner.peek());
    scanner.take();
    found = scanner.peek();
    if (digit_value(found, 16) < 0) {
      return ReadFailure::kNoDigitAfterHex;
    }
    magnitude = accumulate(scanner, 16, 0);
  } else if (is_octal(scanner.peek())) {
    magnitude = accumulate(scanner, 8, 0);
  }
  // Any other byte after a lone "0" ends the number at 0 and stays unread, so
  // "08" reads as 0 followed by 8. Every path has looked at the byte after the
  // number, which is how a source failing right there is caught.
  // Negation wraps in 32 bits, as the accumulation does: "-2147483648" stays
  // INT32_MIN. The conversion to signed is modular (C++20).
  value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
  return ReadFailure::kNone;
}

std::string describe_byte(int ch) {
  if (ch == ByteSource::kEnd) {
    return "end of input";
  }
  if (ch >= 0x21 && ch <= 0x7E) {
    return std::string("'") + static_cast<char>(ch) + "'";
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned>(ch);
  return std::string("byte 0x") + kHex[(byte >> 4) & 0xFu] + kHex[byte & 0xFu];
}

}  // namespace

int StringSource::next() {
  if (pos_ >= bytes_.size()) {
    return kEnd;
  }
  return static_cast<unsigned char>(bytes_[pos_++]);
}

ParameterRead read_parameters(ByteSource& source) {
  Scanner scanner(source);
  ParameterRead read{{0, 0, 0}, ReadFailure::kNone, -1, ByteSource::kEnd, 'x', {}};
  std::array<std::int32_t*, 3> targets = {&read.params.n, &read.params.m, &read.params.k};
  for (int index = 0; index < 3; ++index) {
    ReadFailure failure =
        extract(scanner, *targets[static_cast<std::size_t>(index)], read.found, read.hex_letter);
    if (scanner.read_failed()) {
      failure = ReadFailure::kReadError;
    }
    if (failure != ReadFailure::kNone) {
      read.failure = failure;
      read.failed_index = index;
      if (failure == ReadFailure::kReadError) {
        read.read_error = scanner.error_message();
      }
      break;
    }
  }
  return read;
}

std::string describe_failure(const ParameterRead& read) {
  if (read.failure == ReadFailure::kReadError) {
    return "read error: " + read.read_error;
  }
  const std::string name = kNames[static_cast<std::size_t>(read.failed_index)];
  const std::string found = describe_byte(read.found);
  switch (read.failure) {
    case ReadFailure::kNoDigitAfterSign:
      return name + " must be an integer, read a sign followed by " + found;
    case ReadFailure::kNoDigitAfterHex:
      return name + " must be an integer, read '0" + read.hex_letter + "' followed by " + found;
    default:
      return name + " must be an integer, read " + found;
  }
}

}  // namespace graphgen
