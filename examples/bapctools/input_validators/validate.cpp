// Checks a test's format strictly: "n m", then m lines "a b" of two distinct
// vertices in 1..n, each line ending in one LF, nothing else. Exits 42 when
// the input is valid and 43 otherwise, naming the first fault on stderr.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kMaxN = 30000;
constexpr long kMaxM = 100000;

std::string input;
std::size_t pos = 0;
long line = 1;

[[noreturn]] void reject(const char* what) {
  std::fprintf(stderr, "line %ld: %s\n", line, what);
  std::exit(43);
}

/// A decimal integer in lo..hi with no sign and no leading zero.
long number(long lo, long hi) {
  const std::size_t start = pos;
  long value = 0;
  while (pos < input.size() && input[pos] >= '0' && input[pos] <= '9') {
    value = value * 10 + (input[pos] - '0');
    if (value > hi) {
      reject("number too large");
    }
    ++pos;
  }
  if (pos == start) {
    reject("expected a number");
  }
  if (input[start] == '0' && pos - start > 1) {
    reject("leading zero");
  }
  if (value < lo) {
    reject("number too small");
  }
  return value;
}

void expect(char ch, const char* what) {
  if (pos >= input.size() || input[pos] != ch) {
    reject(what);
  }
  ++pos;
}

}  // namespace

int main() {
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
    input.append(buffer, got);
  }
  const long n = number(1, kMaxN);
  expect(' ', "expected one space");
  const long m = number(0, kMaxM);
  expect('\n', "expected the end of the line");
  for (long i = 0; i < m; ++i) {
    ++line;
    const long a = number(1, n);
    expect(' ', "expected one space");
    const long b = number(1, n);
    expect('\n', "expected the end of the line");
    if (a == b) {
      reject("a loop");
    }
  }
  if (pos != input.size()) {
    ++line;
    reject("more after the last edge");
  }
  return 42;
}
