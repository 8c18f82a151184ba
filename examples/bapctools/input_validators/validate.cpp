// Checks a test's format strictly: "n m", then m lines "a b" of two distinct
// vertices in 1..n, each line ending in one LF, nothing else. Exits 42 when
// the input is valid and 43 otherwise, naming the first fault on stderr.
//
// Given a FILE first instead, as cmsMake runs gen/valida (FILE [SUBTASK]),
// it reads FILE and exits 0 when the test is valid and 1 otherwise.
//
// Given --constraints_file FILE, as `bt constraints` runs it, it also writes
// each bound it checks to FILE, one line a bound:
//   LOCATION NAME LOW_REACHED HIGH_REACHED SMALLEST LARGEST LOW HIGH
// so that BAPCtools can show which bounds the tests reach and hold them to
// the statement's.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr long kMaxN = 30000;
constexpr long kMaxM = 100000;

std::string input;
std::size_t pos = 0;
long line = 1;
int refused_status = 43;

/// One bound the validator checks, and the values it met there.
struct Bound {
  const char* location;
  const char* name;
  long low;
  long high;
  long smallest;
  long largest;
  bool met;  // false until see(): C++11, which cmsMake compiles, has no
             // default member initializers in an aggregate

  void see(long value, long bound_high) {
    high = bound_high;
    smallest = met && smallest < value ? smallest : value;
    largest = met && largest > value ? largest : value;
    met = true;
  }
};

Bound bounds[] = {
    {"n", "n", 1, kMaxN, 0, 0, false},
    {"m", "m", 0, kMaxM, 0, 0, false},
    {"a", "a", 1, kMaxN, 0, 0, false},
    {"b", "b", 1, kMaxN, 0, 0, false},
};

[[noreturn]] void reject(const char* what) {
  std::fprintf(stderr, "line %ld: %s\n", line, what);
  std::exit(refused_status);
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

/// number(), and the value noted against `bound`.
long checked(Bound& bound, long hi) {
  const long value = number(bound.low, hi);
  bound.see(value, hi);
  return value;
}

void expect(char ch, const char* what) {
  if (pos >= input.size() || input[pos] != ch) {
    reject(what);
  }
  ++pos;
}

void write_constraints(const char* path) {
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    std::perror(path);
    std::exit(1);
  }
  for (const Bound& bound : bounds) {
    if (bound.met) {
      std::fprintf(file, "%s %s %d %d %ld %ld %ld %ld\n", bound.location, bound.name,
                   bound.smallest == bound.low ? 1 : 0, bound.largest == bound.high ? 1 : 0,
                   bound.smallest, bound.largest, bound.low, bound.high);
    }
  }
  std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
  const char* constraints_file = nullptr;
  std::FILE* in = stdin;
  int valid_status = 42;
  if (argc > 1 && argv[1][0] != '-') {
    in = std::fopen(argv[1], "rb");
    if (in == nullptr) {
      std::perror(argv[1]);
      return 1;
    }
    valid_status = 0;
    refused_status = 1;
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--constraints_file") == 0) {
      constraints_file = argv[i + 1];
    }
  }
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    input.append(buffer, got);
  }
  Bound& n_bound = bounds[0];
  Bound& m_bound = bounds[1];
  const long n = checked(n_bound, kMaxN);
  expect(' ', "expected one space");
  const long m = checked(m_bound, kMaxM);
  expect('\n', "expected the end of the line");
  for (long i = 0; i < m; ++i) {
    ++line;
    // 1 <= a, b <= n: the statement's bound is n itself.
    const long a = checked(bounds[2], n);
    expect(' ', "expected one space");
    const long b = checked(bounds[3], n);
    expect('\n', "expected the end of the line");
    if (a == b) {
      reject("a loop");
    }
  }
  if (pos != input.size()) {
    ++line;
    reject("more after the last edge");
  }
  if (constraints_file != nullptr) {
    write_constraints(constraints_file);
  }
  return valid_status;
}
