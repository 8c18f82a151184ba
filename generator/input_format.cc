#include "generator/input_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "generator/byte_source.h"
#include "generator/convert.h"
#include "generator/outcome.h"

namespace graphgen {

namespace {

constexpr int kCtrlZ = 0x1A;
constexpr std::array<const char*, 3> kNames = {"n", "m", "k"};
// How much of what was read a refusal shows, and how much of a wrapped literal.
constexpr std::size_t kContextBytes = 24;
constexpr std::size_t kLiteralBytes = 32;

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

std::string hex_byte(int ch) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned>(ch);
  return std::string("0x") + kHex[(byte >> 4) & 0xFu] + kHex[byte & 0xFu];
}

std::string describe_byte(int ch) {
  if (ch == ByteSource::kEnd) {
    return "end of input";
  }
  if (ch >= 0x21 && ch <= 0x7E) {
    return std::string("'") + static_cast<char>(ch) + "'";
  }
  return "byte " + hex_byte(ch);
}

/// Pulls bytes with one byte of lookahead: the byte that ends a number stays
/// for the next extraction, as a stream's unread character would. Remembers
/// the last bytes taken, for messages.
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

  /// Takes the byte peek() gave, which must be a byte, and returns it.
  char take() {
    const char byte = static_cast<char>(peeked_);
    recent_[slot(taken_)] = byte;
    ++taken_;
    has_peeked_ = false;
    return byte;
  }

  std::uint64_t taken() const { return taken_; }

  /// Whether the source failed; every later peek() then gives kError too.
  bool read_failed() const { return ended_ && peeked_ == ByteSource::kError; }

  std::string error_message() const { return source_.error_message(); }

  /// The last bytes taken, in C escapes where they are not printable.
  std::string recent() const {
    std::string bytes;
    const std::uint64_t first = taken_ > kContextBytes ? taken_ - kContextBytes : 0;
    for (std::uint64_t i = first; i < taken_; ++i) {
      bytes += recent_[slot(i)];
    }
    return (first > 0 ? "..." : "") + escaped(bytes, kContextBytes);
  }

 private:
  /// Where the byte taken as number `index` is kept.
  static std::size_t slot(std::uint64_t index) {
    return convert<std::size_t>(index % kContextBytes);
  }

  ByteSource& source_;
  int peeked_ = 0;
  bool has_peeked_ = false;
  bool ended_ = false;
  std::array<char, kContextBytes> recent_{};
  std::uint64_t taken_ = 0;
};

/// A number's characters as typed, kept up to kLiteralBytes.
class Literal {
 public:
  void add(char byte) {
    if (text_.size() < kLiteralBytes) {
      text_ += byte;
    } else {
      cut_ = true;
    }
  }
  std::string text() const { return cut_ ? text_ + "..." : text_; }

 private:
  std::string text_;
  bool cut_ = false;
};

/// Accumulates digits of `base` into 32 bits, wrapping, and notes in
/// `overflowed` when the digits no longer fit; stops at the first byte that is
/// not a digit and leaves it unread.
std::uint32_t accumulate(Scanner& scanner, Literal& literal, std::uint32_t base,
                         std::uint32_t value, bool& overflowed) {
  constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
  for (int digit = digit_value(scanner.peek(), base); digit >= 0;
       digit = digit_value(scanner.peek(), base)) {
    const auto d = static_cast<std::uint32_t>(digit);
    overflowed = overflowed || value > (kMax - d) / base;
    value = value * base + d;
    literal.add(scanner.take());
  }
  return value;
}

/// One number as read, or what stood in its place.
struct Extracted {
  std::string malformed;        // what stood where a number should have; empty when one was read
  bool negative = false;        // a "-" came before the digits
  std::uint32_t magnitude = 0;  // the digits' value, wrapped to 32 bits
  bool overflowed = false;      // the digits' value did not fit 32 bits
  std::string literal;          // the number as typed, cut short
  bool octal = false;           // a leading 0 made the number octal (or a lone 0)
  bool read_error = false;      // the source failed; nothing else here holds

  /// The value as 32 signed bits: negation wraps as the accumulation does,
  /// so "-2147483648" stays INT32_MIN. The conversion is modular (C++20).
  std::int32_t wrapped() const {
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
  }
  /// Whether the literal's value lies outside the signed 32-bit range.
  bool wraps() const { return overflowed || magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu); }
};

/// Reads one number after skipping whitespace; a failing source looks like a
/// byte that is no digit here.
Extracted extract_number(Scanner& scanner) {
  while (is_space(scanner.peek())) {
    scanner.take();
  }
  Extracted number;
  Literal literal;
  int ch = scanner.peek();
  if (ch == ByteSource::kEnd) {
    number.malformed = describe_byte(ch);
    return number;
  }
  number.negative = ch == '-';
  const bool has_sign = number.negative || ch == '+';
  if (has_sign) {
    literal.add(scanner.take());
    ch = scanner.peek();
  }
  if (!is_decimal(ch)) {
    number.malformed = has_sign ? "a sign followed by " + describe_byte(ch) : describe_byte(ch);
    return number;
  }
  literal.add(scanner.take());
  if (ch != '0') {
    number.magnitude =
        accumulate(scanner, literal, 10, static_cast<std::uint32_t>(ch - '0'), number.overflowed);
  } else if (scanner.peek() == 'x' || scanner.peek() == 'X') {
    const char hex_letter = scanner.take();
    literal.add(hex_letter);
    if (digit_value(scanner.peek(), 16) < 0) {
      number.malformed =
          std::string("'0") + hex_letter + "' followed by " + describe_byte(scanner.peek());
      return number;
    }
    number.magnitude = accumulate(scanner, literal, 16, 0, number.overflowed);
  } else {
    number.octal = true;
    if (is_octal(scanner.peek())) {
      number.magnitude = accumulate(scanner, literal, 8, 0, number.overflowed);
    }
  }
  // Any other byte after a lone "0" ends the number at 0 and stays unread, so
  // "08" reads as 0 followed by 8.
  number.literal = literal.text();
  return number;
}

/// Reads one number after skipping whitespace: a number, what stood in its
/// place, or a read error.
Extracted extract(Scanner& scanner) {
  Extracted number = extract_number(scanner);
  // Every path has looked at the byte after the number, or at the byte that
  // stood in its place: a source that failed there failed the read.
  number.read_error = scanner.read_failed();
  return number;
}

/// After a refusal: whether the input starts with a UTF-8 byte-order mark, as
/// some editors save it. Looks past the refused byte only while the bytes
/// match, and only when nothing has been taken yet.
bool starts_with_byte_order_mark(Scanner& scanner) {
  if (scanner.taken() != 0 || scanner.peek() != 0xEF) {
    return false;
  }
  scanner.take();
  if (scanner.peek() != 0xBB) {
    return false;
  }
  scanner.take();
  return scanner.peek() == 0xBF;
}

}  // namespace

ParameterRead read_parameters(ByteSource& source) {
  Scanner scanner(source);
  ParameterRead read{{0, 0, 0}, {ExitStatus::kSuccess, {}}, {}};
  std::array<std::int32_t*, 3> targets = {&read.params.n, &read.params.m, &read.params.k};
  for (std::size_t index = 0; index < targets.size(); ++index) {
    const Extracted number = extract(scanner);
    if (number.read_error) {
      read.outcome = {ExitStatus::kIoError, "read error: " + scanner.error_message()};
      break;
    }
    const std::string& found = number.malformed;
    if (found.empty()) {
      *targets[index] = number.wrapped();
      if (number.wraps()) {
        read.wrapped[index] = number.literal;
      }
      continue;
    }
    // Everything up to the refused byte has been taken: showing its end
    // shows the number that was cut short.
    const std::string before = scanner.recent();
    std::string message = std::string(kNames[index]) + " must be an integer, read ";
    if (starts_with_byte_order_mark(scanner)) {
      message += "a UTF-8 byte-order mark (bytes 0xef 0xbb 0xbf) at the start of the input";
    } else {
      message += found;
      if (!before.empty()) {
        message += ", after \"" + before + "\"";
      }
    }
    read.outcome = {ExitStatus::kRejected, std::move(message)};
    break;
  }
  return read;
}

namespace {

/// For decimal digits after an optional sign that start with a 0, as in
/// "020" or "-08": why they are refused, with the decimal to write. Empty
/// for anything else, "0" and hex among it.
std::string leading_zero_refusal(std::string_view argument, std::string_view name) {
  const std::size_t sign = argument.front() == '+' || argument.front() == '-' ? 1 : 0;
  const std::string_view digits = argument.substr(sign);
  if (digits.size() < 2 || digits.front() != '0' ||
      !std::all_of(digits.begin(), digits.end(),
                   [](char ch) { return is_decimal(static_cast<unsigned char>(ch)); })) {
    return {};
  }
  const std::string negative = argument.front() == '-' ? "-" : "";
  const std::size_t first_digit = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  const std::string decimal = negative + std::string(digits.substr(first_digit));
  std::string why = std::string(name) + " must not start with 0, read \"" +
                    escaped(argument, kLiteralBytes) + "\": a leading 0 reads as octal";
  const std::size_t not_octal = digits.find_first_of("89");
  if (not_octal != std::string_view::npos) {
    return why + ", which has no digit " + digits[not_octal] + "; write " + decimal +
           " for decimal";
  }
  // 21 octal digits are 63 bits: past that the octal value is not worth
  // showing, the number is far out of every range anyway.
  if (digits.size() - first_digit > 21) {
    return why + "; write " + decimal + " for decimal";
  }
  std::uint64_t value = 0;
  for (const char ch : digits) {
    value = value * 8 + static_cast<std::uint64_t>(ch - '0');
  }
  const std::string octal = (value == 0 ? "" : negative) + std::to_string(value);
  if (octal == decimal) {
    return why + "; write " + decimal;
  }
  return why + ", so this is " + octal + "; write " + octal + ", or " + decimal + " for decimal";
}

}  // namespace

ArgumentNumber read_argument(std::string_view argument, std::string_view name) {
  const std::string refused = std::string(name) + " must be an integer, read ";
  if (argument.empty()) {
    return {0, refused + "an empty argument"};
  }
  const std::string shown = refused + "\"" + escaped(argument, kLiteralBytes) + "\"";
  // Whitespace is what separates numbers on standard input; in an argument
  // it is a stray byte like any other.
  if (is_space(static_cast<unsigned char>(argument.front()))) {
    return {0, shown};
  }
  if (std::string refusal = leading_zero_refusal(argument, name); !refusal.empty()) {
    return {0, std::move(refusal)};
  }
  StringSource source(argument);
  Scanner scanner(source);
  const Extracted number = extract(scanner);
  if (!number.malformed.empty()) {
    return {0, shown};
  }
  // At most the argument's size, so it fits a size_t.
  const auto taken = convert<std::size_t>(scanner.taken());
  if (taken < argument.size()) {
    // The byte itself, not what the scanner made of it: a Ctrl-Z ends
    // standard input, but here it is just a byte that follows the number.
    const auto next = static_cast<unsigned char>(argument[taken]);
    if (number.octal && is_decimal(next)) {
      return {0, shown + ": a leading 0 starts an octal number, which has no digit " +
                     static_cast<char>(next)};
    }
    return {0, shown + ": the number ends at " + describe_byte(next)};
  }
  if (number.overflowed) {
    using Limits = std::numeric_limits<std::int64_t>;
    return {number.negative ? Limits::min() : Limits::max(), {}};
  }
  const auto magnitude = static_cast<std::int64_t>(number.magnitude);
  return {number.negative ? -magnitude : magnitude, {}};
}

std::string escaped(std::string_view bytes, std::size_t limit, bool backslash_as_is) {
  std::string text;
  for (const char byte : bytes.substr(0, limit)) {
    if (byte == '\\' && backslash_as_is) {
      text += byte;
      continue;
    }
    switch (byte) {
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\v':
        text += "\\v";
        break;
      case '\f':
        text += "\\f";
        break;
      case '\r':
        text += "\\r";
        break;
      case '"':
      case '\\':
        text += '\\';
        text += byte;
        break;
      default:
        if (byte >= 0x20 && byte <= 0x7E) {
          text += byte;
        } else {
          text += "\\x" + hex_byte(static_cast<unsigned char>(byte)).substr(2);
        }
    }
  }
  return bytes.size() > limit ? text + "..." : text;
}

int StringSource::next() {
  if (pos_ >= bytes_.size()) {
    return kEnd;
  }
  return static_cast<unsigned char>(bytes_[pos_++]);
}

}  // namespace graphgen
