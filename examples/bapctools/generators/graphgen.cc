// graphgen 2.0.0 in one file: writes reproducible grouped-graph test cases
// for programming contests.
//
// Generated from the graphgen sources (random_source/, generator/) by
// dist/build-single-file; do not edit. Rebuild it with: dist/build-single-file
//
// Build: g++ -O2 -std=c++17 graphgen.cc -o graphgen (C++17 or later; below
// C++17 the file stops with one #error that says so).
//
// To make cases from a program of your own, include this file with
// GRAPHGEN_NO_MAIN defined, which leaves graphgen's main() out, and call
//   std::string error = graphgen::append_case(out, n, m, k, seed);
// which appends the very bytes that graphgen N M K SEED writes to the
// std::string out, or returns why the case is refused.
//
//   Usage: graphgen [OPTION]... N M K [SEED]
//          graphgen [OPTION]... < FILE    (N M K read from standard input)
//   Writes one test case for a graph problem: a line "N M", then M edge lines,
//   each joining two distinct vertices of one of K hidden groups of the N
//   vertices, under shuffled labels. The same N M K and SEED give the same
//   bytes in every version and on every platform.
//
//     -o, --output=FILE  write the case to FILE, which appears whole or not at all
//         --groups=FILE  write the K groups to FILE, one line of sorted labels each
//         --line-buffered  write each line as soon as it is made
//     -h, --help         print this help and exit
//         --version      print the version and exit
//         --             end the options
//
//   Limits: 1 <= N <= 30000, 0 <= K <= 200, SEED 0 to 2147483647 (2003 if none).
//     K = 0:   M = 0.
//     K = 1:   0 <= M <= 2147483647, and N >= 2 if M >= 1.
//     K >= 2:  K+1 <= M <= 32768, and N >= 7K-7; a smaller N (at least 7, or 5
//              for K = 2) works for some seeds and is refused for others.
//   Numbers are decimal, or hex with 0x; on the command line a leading 0 is
//   refused, as it would read as octal.
//
//   With N M K as arguments, whole lines are written in blocks (4096 bytes on
//   a pipe, 64 KiB elsewhere), 25 to 50 times sooner than a line at a time;
//   read from standard input, each line is written as soon as it is made, as
//   it always was, for a reader that takes lines as they come.
//
//   Exit status: 0 the case was written; 1 reading or writing failed; 2 the
//   input was refused and nothing was written; 128+S stopped by signal S, with
//   whole lines written. The manual page (man graphgen) says more.
//
// MIT License
//
// Copyright (c) 2026 The graphgen authors
//
// Permission is hereby granted, free of charge, to any person obtaining a copy
// of this software and associated documentation files (the "Software"), to deal
// in the Software without restriction, including without limitation the rights
// to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
// copies of the Software, and to permit persons to whom the Software is
// furnished to do so, subject to the following conditions:
//
// The above copyright notice and this permission notice shall be included in all
// copies or substantial portions of the Software.
//
// THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
// IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
// FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
// AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
// LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
// OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
// SOFTWARE.
//
// SPDX-License-Identifier: MIT

#if defined(_MSVC_LANG)
#define GRAPHGEN_CPLUSPLUS _MSVC_LANG
#else
#define GRAPHGEN_CPLUSPLUS __cplusplus
#endif
#if GRAPHGEN_CPLUSPLUS < 201703L
#error "graphgen.cc needs C++17 or later: compile it with -std=c++17 (g++, clang++) or /std:c++17 (MSVC)"
#else

#define GRAPHGEN_VERSION "2.0.0"

// ---- generator/arguments.cc ----
// ---- generator/arguments.h ----
#ifndef GRAPHGEN_GENERATOR_ARGUMENTS_H_
#define GRAPHGEN_GENERATOR_ARGUMENTS_H_

#include <string>
#include <vector>

namespace graphgen {

/// The arguments after the program name, as the system holds them: on POSIX
/// the bytes of `argv`; on Windows the wide command line, each argument in
/// UTF-8, so that a character outside ASCII reaches the reader as itself and
/// is refused there as on POSIX, never mapped to a look-alike ASCII digit or
/// dash first.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_ARGUMENTS_H_
// ---- end of generator/arguments.h ----

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif
#endif

namespace graphgen {

namespace {

std::vector<std::string> narrow_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace

#ifndef _WIN32

std::vector<std::string> program_arguments(int argc, char** argv) {
  return narrow_arguments(argc, argv);
}

#else

namespace {

std::string utf8(const wchar_t* text) {
  // A lone surrogate becomes U+FFFD, which is refused like any other
  // character outside ASCII.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();  // the terminating NUL
  return bytes;
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  // The narrow argv is the wide command line in the ANSI code page, with a
  // best-fit mapping that turns fullwidth and subscript digits into ASCII.
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return narrow_arguments(argc, argv);
  }
  std::vector<std::string> arguments;
  for (int index = 1; index < count; ++index) {
    arguments.push_back(utf8(wide[index]));
  }
  LocalFree(wide);
  return arguments;
}

#endif

}  // namespace graphgen

// ---- generator/case_limits.cc ----
// ---- generator/case_limits.h ----
#ifndef GRAPHGEN_GENERATOR_CASE_LIMITS_H_
#define GRAPHGEN_GENERATOR_CASE_LIMITS_H_

#include <cstdint>
#include <string>

// ---- generator/run.h ----
#ifndef GRAPHGEN_GENERATOR_RUN_H_
#define GRAPHGEN_GENERATOR_RUN_H_

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace graphgen {

class ByteSource;
class LineSink;

/// The three numbers that define a test case, exactly as read.
struct CaseParameters {
  std::int32_t n;  // vertex count
  std::int32_t m;  // edge count
  std::int32_t k;  // group count
};

/// The literals of n, m and k as typed, for those whose value does not fit
/// 32 signed bits and so wrapped; empty for the others. A long literal is
/// kept cut short, ending in "...". Refusals show them beside the value.
using WrappedLiterals = std::array<std::string, 3>;

/// A run with no seed given starts the random stream with srand(kSeed), so
/// that a case depends on its three numbers alone.
inline constexpr std::int16_t kSeed = 2003;

/// The stream's state after srand(kSeed): where a run starts by default. A
/// seed given on the command line replaces it, as the whole 32-bit state.
inline constexpr std::uint32_t kDefaultState = static_cast<std::uint16_t>(kSeed);

/// The largest n and k: the tables below hold one entry more, for entry 0.
inline constexpr std::int32_t kMaxN = 30000;
inline constexpr std::int32_t kMaxK = 200;

/// A cut table: entries 0..k of a run with k groups.
using CutTable = std::array<std::int32_t, kMaxK + 1>;

/// Every table a run works on. Fixed sizes: they set the largest n and k.
struct Tables {
  std::array<std::int16_t, kMaxN + 1> x;  // label of each vertex position 1..n; entry 0 unused
  CutTable c;                             // vertex cuts: group i holds positions c[i-1]+1..c[i]
  CutTable d;                             // edge cuts: group i receives d[i]-d[i-1] edges
};

/// A table index from a signed counter that the caller knows is in range:
/// only converts, and asserts the range where assertions are on (the
/// sanitizer build). Every table has at most kMaxN + 1 entries.
constexpr std::size_t at(std::int32_t index) {
  assert(index >= 0 && index <= kMaxN);
  return static_cast<std::size_t>(index);
}

/// static_cast for a conversion that changes the type on some platforms
/// and not on others (ssize_t to long, uint64_t to size_t): a plain cast
/// between two types that happen to be the same would be flagged as useless
/// there, and leaving it out would hide a narrowing elsewhere.
template <typename To, typename From>
constexpr To convert(From value) {
  return static_cast<To>(value);
}

/// Process exit statuses; scripts rely on these values.
enum class ExitStatus : int {
  kSuccess = 0,   // the whole test case was written
  kIoError = 1,   // standard input or output failed; output may hold whole lines only
  kRejected = 2,  // the input was refused; nothing was written to standard output
};

/// How a run ended. `message` is one line of text, without the program name
/// or a newline, saying what went wrong; it is empty on success, and after a
/// failure that should end the run quietly (the reader of a pipe has gone).
struct RunOutcome {
  ExitStatus status;
  std::string message;
};

/// Reads n m k from `input`, tells `input` it is done, and hands them to
/// generate() with the default state: checks them and, when they are
/// accepted, writes the test case to `out`, one line per call. Nothing
/// reaches `out` for rejected input. `tables` holds the labelling and cut
/// tables afterwards, for callers that want to inspect them.
[[nodiscard]] RunOutcome run(ByteSource& input, LineSink& out, Tables& tables);

/// The part of run() after reading: prepare(), then write_case().
[[nodiscard]] RunOutcome generate(const CaseParameters& params, LineSink& out, Tables& tables,
                                  std::uint32_t state = kDefaultState,
                                  const WrappedLiterals& wrapped = {});

/// Checks `params`, which may hold any values, then starts the random
/// stream at `state` and makes every draw that can refuse them: `tables`
/// then holds the labelling and both cut tables. kSuccess, or the refusal,
/// which shows each value with its literal from `wrapped`, if any. Nothing
/// is written, so a refused run has nothing to take back.
[[nodiscard]] RunOutcome prepare(const CaseParameters& params, Tables& tables,
                                 std::uint32_t state = kDefaultState,
                                 const WrappedLiterals& wrapped = {});

/// Writes the case that prepare() accepted into `tables`: the header line,
/// the edge lines, and a flush.
[[nodiscard]] RunOutcome write_case(const CaseParameters& params, const Tables& tables,
                                    LineSink& out);

/// Writes `text`, whole lines each ending in a newline, one line per call.
[[nodiscard]] RunOutcome write_text(std::string_view text, LineSink& out);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_RUN_H_
// ---- end of generator/run.h ----

namespace graphgen {

inline constexpr std::int32_t kMaxGroupedM = 32768;  // edge cut points are formed in 16 bits

/// Checks the limits that can be decided before any draw. Returns an empty
/// string when `params` may be generated, otherwise one line naming the
/// parameter, the value read and what is accepted.
///
/// Accepted: k = 0 with m = 0 (the header line only); k = 1 with m >= 0 (n >= 2 when m >= 1);
/// 2 <= k <= 200 with k + 1 <= m <= 32768 and n >= 5 (k = 2) or n >= 7
/// (k >= 3); always 1 <= n <= 30000. Below n = 7k - 7 a run may still find no
/// room for a vertex cut point; draw_vertex_cuts() tells, and
/// describe_no_room() words it.
/// A value that wrapped is shown as typed, from `wrapped`, and as read.
[[nodiscard]] std::string check_limits(const CaseParameters& params,
                                       const WrappedLiterals& wrapped = {});

/// The message for a run whose groups found no room with the stream started
/// at `seed`: another seed may fit them, and n >= 7k - 7 always does.
std::string describe_no_room(const CaseParameters& params, std::uint32_t seed,
                             const WrappedLiterals& wrapped = {});

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_CASE_LIMITS_H_
// ---- end of generator/case_limits.h ----

namespace graphgen {

namespace {

std::string str(std::int32_t value) {
  return std::to_string(value);
}

/// A value as a refusal shows it: a literal that wrapped comes first, so that
/// the user sees the number typed as well as the one it became.
std::string shown(std::int32_t value, const std::string& literal) {
  return literal.empty() ? str(value) : literal + ", which wraps to " + str(value) + " in 32 bits";
}

/// n at or above this leaves room for every vertex cut point: each accepted
/// one shuts out at most 7 of the n - 6 allowed values.
std::int32_t sure_n(std::int32_t k) {
  return 7 * k - 7;
}

std::string check_k1(const CaseParameters& p, const WrappedLiterals& wrapped) {
  if (p.m < 0) {
    return "m must be at least 0 when k is 1, read " + shown(p.m, wrapped[1]);
  }
  if (p.m >= 1 && p.n < 2) {
    return "n must be between 2 and " + str(kMaxN) + " when k is 1 and m is at least 1, read " +
           shown(p.n, wrapped[0]);
  }
  return {};
}

std::string check_grouped(const CaseParameters& p, const WrappedLiterals& wrapped) {
  const std::string when_k = " when k is " + str(p.k);
  if (p.m < p.k + 1 || p.m > kMaxGroupedM) {
    return "m must be between k+1 = " + str(p.k + 1) + " and " + str(kMaxGroupedM) + when_k +
           ", read " + shown(p.m, wrapped[1]);
  }
  const std::int32_t min_n = p.k == 2 ? 5 : 7;
  if (p.n < min_n) {
    return "n must be at least " + str(min_n) + when_k + ", read " + shown(p.n, wrapped[0]) +
           "; n >= 7k-7 = " + str(sure_n(p.k)) + " always works";
  }
  return {};
}

}  // namespace

std::string check_limits(const CaseParameters& p, const WrappedLiterals& wrapped) {
  if (p.k < 0 || p.k > kMaxK) {
    return "k must be between 0 and " + str(kMaxK) + ", read " + shown(p.k, wrapped[2]);
  }
  if (p.n < 1 || p.n > kMaxN) {
    return "n must be between 1 and " + str(kMaxN) + ", read " + shown(p.n, wrapped[0]);
  }
  if (p.k == 0) {
    // The header line promises m edge lines, and without a group no edge has
    // anywhere to go: only m = 0 gives a true header.
    return p.m == 0 ? std::string{}
                    : "m must be 0 when k is 0, as there is no group to hold an edge, read " +
                          shown(p.m, wrapped[1]);
  }
  return p.k == 1 ? check_k1(p, wrapped) : check_grouped(p, wrapped);
}

std::string describe_no_room(const CaseParameters& p, std::uint32_t seed,
                             const WrappedLiterals& wrapped) {
  return "n is too small for " + str(p.k) + " groups with seed " + std::to_string(seed) +
         ", read " + shown(p.n, wrapped[0]) +
         "; another seed may fit them, and n >= " + str(sure_n(p.k)) + " always does";
}

}  // namespace graphgen

// ---- generator/command_line.cc ----
// ---- generator/command_line.h ----
#ifndef GRAPHGEN_GENERATOR_COMMAND_LINE_H_
#define GRAPHGEN_GENERATOR_COMMAND_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


namespace graphgen {

/// What the arguments ask for.
enum class Action {
  kReadStandardInput,  // no arguments: n m k come from standard input
  kGenerate,           // n m k, and maybe a seed, came as arguments
  kHelp,               // --help: the usage goes to standard output
  kVersion,            // --version
  kRefuse,             // the arguments cannot be used; `message` says why
};

/// The arguments read.
struct CommandLine {
  Action action;
  CaseParameters params;       // for kGenerate
  std::uint32_t state;         // for kGenerate: where the random stream starts
  std::string message;         // for kRefuse: one line, without the program name
  bool line_buffered = false;  // --line-buffered: one write per line
  std::string output;          // -o FILE: where the case goes; empty for standard output
  std::string groups;          // --groups=FILE: where the hidden groups go; empty for nowhere
};

/// Reads the arguments after the program name: none; "N M K [SEED]", each
/// one whole integer literal without a leading 0, N M K in 32 signed bits
/// and within the limits, SEED in 0..2^31-1; and options. "-" followed by a
/// digit is a number, any other argument that starts with "-" an option,
/// until "--". --line-buffered, -o FILE (--output=FILE) and --groups=FILE
/// go with either form; --help (-h) and --version stand for the whole
/// command. Reads nothing else: standard input is left alone whenever there
/// are numbers.
[[nodiscard]] CommandLine read_command_line(const std::vector<std::string_view>& arguments);

/// What --help prints, ending in a newline.
std::string usage_text();

/// What --version prints, ending in a newline.
std::string version_text();

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_COMMAND_LINE_H_
// ---- end of generator/command_line.h ----

#include <algorithm>
#include <array>
#include <cstddef>

// ---- generator/input_format.h ----
#ifndef GRAPHGEN_GENERATOR_INPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_INPUT_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>


namespace graphgen {

/// A stream of input bytes, pulled one at a time so that the reader never
/// asks for more than it needs.
class ByteSource {
 public:
  static constexpr int kEnd = -1;    // no more bytes
  static constexpr int kError = -2;  // the read failed; error_message() says why

  virtual ~ByteSource() = default;
  /// The next byte as 0..255, or kEnd, or kError.
  virtual int next() = 0;
  /// After kError: the reason, as one line of text.
  virtual std::string error_message() const = 0;
  /// Called once the reader needs no more bytes, whether it accepted the
  /// input or not.
  virtual void finish() {}
};

/// Bytes held in memory, such as one command-line argument.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
  int next() override;
  std::string error_message() const override { return "no error"; }
  /// How many bytes have been pulled so far.
  std::size_t consumed() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

/// The outcome of reading n m k.
struct ParameterRead {
  CaseParameters params;    // the values as read; meaningful when the read succeeded
  RunOutcome outcome;       // kSuccess, or why the run cannot go on
  WrappedLiterals wrapped;  // what a refusal of a wrapped value should show
};

/// Reads n, m and k with integer-literal rules: leading whitespace (space, tab,
/// LF, VT, FF, CR) skipped, an optional sign, then decimal, 0x/0X hexadecimal or
/// 0-prefixed octal digits accumulated in 32 bits with wrap-around. A Ctrl-Z
/// byte ends the input. Reads nothing after the byte that ends the third
/// number, and stops at the first failure: a malformed number is refused
/// (kRejected) with a message that names it and shows what was read before
/// it; a failing source is a read error (kIoError).
[[nodiscard]] ParameterRead read_parameters(ByteSource& source);

/// A number given as one command-line argument.
struct ArgumentNumber {
  /// The exact value, when `refusal` is empty. A literal too long for 32
  /// bits gives the int64 extreme of its sign, outside every range a caller
  /// accepts.
  std::int64_t value;
  /// Why the argument is not one whole integer literal, as one line that
  /// names it as `name`; empty when it is.
  std::string refusal;
};

/// Reads `argument` by the literal rules of read_parameters(), except that
/// the literal must fill the argument exactly: no whitespace, nothing after
/// it, and its value is not wrapped.
[[nodiscard]] ArgumentNumber read_argument(std::string_view argument, std::string_view name);

/// `bytes` as a message shows them: printable ASCII as it is, the rest in C
/// escapes; longer than `limit` bytes, cut short and ending in "...".
std::string escaped(std::string_view bytes, std::size_t limit);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_INPUT_FORMAT_H_
// ---- end of generator/input_format.h ----

#ifndef GRAPHGEN_VERSION
#error "GRAPHGEN_VERSION must be defined as the project's version, as a string"
#endif

namespace graphgen {

namespace {

constexpr std::array<const char*, 4> kArgumentNames = {"n", "m", "k", "seed"};
constexpr std::size_t kShownBytes = 32;

// Bit 31 of the stream's state never reaches the bits a draw is taken from,
// as each step only carries upwards: seeds s and s + 2^31 would give the same
// draws forever. So the seed stops below it, where every seed is a stream of
// its own.
constexpr std::int64_t kMaxSeed = INT32_MAX;

bool is_option(std::string_view argument) {
  return argument.size() >= 1 && argument[0] == '-' &&
         (argument.size() == 1 || argument[1] < '0' || argument[1] > '9');
}

/// A command line that asks for `action`, with nothing else set.
CommandLine asking_for(Action action) {
  CommandLine command{};
  command.action = action;
  return command;
}

CommandLine refuse(std::string message) {
  CommandLine command = asking_for(Action::kRefuse);
  command.message = std::move(message);
  return command;
}

/// A mistake in the form of the command, as opposed to a refused number.
CommandLine misused(const std::string& what) {
  return refuse(what + "; try 'graphgen --help'");
}

/// The numbers as read, for a refusal: "n=3 m=10 k=20".
std::string spelled_out(const CaseParameters& params) {
  return "n=" + std::to_string(params.n) + " m=" + std::to_string(params.m) +
         " k=" + std::to_string(params.k);
}

std::string range_refusal(const char* name, const char* range, std::string_view argument) {
  return std::string(name) + " must be between " + range + ", read " +
         escaped(argument, kShownBytes);
}

bool has_comma(std::string_view argument) {
  return argument.find(',') != std::string_view::npos;
}

constexpr const char* kCommaHint = "; separate the numbers with spaces, not commas";

/// The numbers, without the options: none, or N M K [SEED].
CommandLine read_numbers(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) {
    CommandLine command = asking_for(Action::kReadStandardInput);
    command.state = kDefaultState;
    return command;
  }
  if (arguments.size() != 3 && arguments.size() != 4) {
    const std::string count = "expected N M K or N M K SEED, read " +
                              std::to_string(arguments.size()) +
                              (arguments.size() == 1 ? " argument" : " arguments");
    return std::any_of(arguments.begin(), arguments.end(), has_comma) ? refuse(count + kCommaHint)
                                                                      : misused(count);
  }
  std::array<std::int64_t, 4> values = {0, 0, 0, kDefaultState};
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    ArgumentNumber number = read_argument(arguments[index], kArgumentNames[index]);
    if (!number.refusal.empty()) {
      if (has_comma(arguments[index])) {
        number.refusal += kCommaHint;
      }
      return refuse(std::move(number.refusal));
    }
    values[index] = number.value;
  }
  // The command line is strict where standard input wraps: two literals that
  // silently named the same number, or the same seed, would hide a mistake.
  for (std::size_t index = 0; index < 3; ++index) {
    if (values[index] < INT32_MIN || values[index] > INT32_MAX) {
      return refuse(
          range_refusal(kArgumentNames[index], "-2147483648 and 2147483647", arguments[index]));
    }
  }
  if (values[3] < 0 || values[3] > kMaxSeed) {
    std::string refusal = range_refusal(kArgumentNames[3], "0 and 2147483647", arguments[3]);
    if (values[3] > kMaxSeed) {
      refusal += ": a larger seed would give the same case as the one 2147483648 below it";
    }
    return refuse(std::move(refusal));
  }
  const CaseParameters params = {static_cast<std::int32_t>(values[0]),
                                 static_cast<std::int32_t>(values[1]),
                                 static_cast<std::int32_t>(values[2])};
  // A number out of its range is often one in the wrong place.
  if (std::string refusal = check_limits(params); !refusal.empty()) {
    return refuse(refusal + "; read as " + spelled_out(params) + "; the order is N M K [SEED]");
  }
  CommandLine command = asking_for(Action::kGenerate);
  command.params = params;
  command.state = static_cast<std::uint32_t>(values[3]);
  return command;
}

/// What an option that takes a FILE was given: the FILE, or a refusal.
struct OptionValue {
  bool matched = false;  // the word is this option
  std::string file;
  std::string refusal;
};

/// Reads words[at] as the option `short_name` ("-o", or empty) or
/// `long_name` ("--output"), with its FILE in the same word ("-oFILE",
/// "--output=FILE") or the next ("-o FILE", "--output FILE"), which `at`
/// then steps over.
OptionValue file_option(const std::vector<std::string_view>& words, std::size_t& at,
                        std::string_view short_name, std::string_view long_name) {
  const std::string_view word = words[at];
  std::string_view file;
  if (!short_name.empty() && word.substr(0, short_name.size()) == short_name) {
    file = word.substr(short_name.size());
  } else if (word.substr(0, long_name.size()) == long_name && word.size() > long_name.size() &&
             word[long_name.size()] == '=') {
    file = word.substr(long_name.size() + 1);
    if (file.empty()) {
      return {true, {}, "option '" + std::string(long_name) + "' needs a FILE, read an empty one"};
    }
    return {true, std::string(file), {}};
  } else if (word != long_name) {
    return {};
  }
  if (file.empty()) {
    if (at + 1 >= words.size() || words[at + 1].empty()) {
      return {true, {}, "option '" + std::string(word) + "' needs a FILE"};
    }
    file = words[++at];
  }
  return {true, std::string(file), {}};
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string_view>& words) {
  std::vector<std::string_view> arguments;  // the numbers
  bool line_buffered = false;
  bool options_ended = false;
  std::string output;
  std::string groups;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string_view word = words[at];
    if (options_ended || !is_option(word)) {
      arguments.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      return asking_for(Action::kHelp);
    }
    if (word == "--version") {
      return asking_for(Action::kVersion);
    }
    if (word == "--line-buffered") {
      line_buffered = true;
      continue;
    }
    OptionValue value = file_option(words, at, "-o", "--output");
    std::string* file = &output;
    if (!value.matched) {
      value = file_option(words, at, "", "--groups");
      file = &groups;
    }
    if (!value.matched) {
      return misused("unknown option '" + escaped(word, kShownBytes) + "'");
    }
    if (!value.refusal.empty()) {
      return misused(value.refusal);
    }
    *file = std::move(value.file);
  }
  // "-o -" is standard output, as it is for other tools.
  if (output == "-") {
    output.clear();
  }
  if (groups == "-") {
    return misused("--groups needs a file: standard output holds the case");
  }
  if (!groups.empty() && groups == output) {
    return misused("-o and --groups name the same file, " + escaped(groups, kShownBytes));
  }
  CommandLine command = read_numbers(arguments);
  command.line_buffered = line_buffered;
  command.output = std::move(output);
  command.groups = std::move(groups);
  return command;
}

std::string usage_text() {
  return "Usage: graphgen [OPTION]... N M K [SEED]\n"
         "       graphgen [OPTION]... < FILE    (N M K read from standard input)\n"
         "Writes one test case for a graph problem: a line \"N M\", then M edge lines,\n"
         "each joining two distinct vertices of one of K hidden groups of the N\n"
         "vertices, under shuffled labels. The same N M K and SEED give the same\n"
         "bytes in every version and on every platform.\n"
         "\n"
         "  -o, --output=FILE  write the case to FILE, which appears whole or not at all\n"
         "      --groups=FILE  write the K groups to FILE, one line of sorted labels each\n"
         "      --line-buffered  write each line as soon as it is made\n"
         "  -h, --help         print this help and exit\n"
         "      --version      print the version and exit\n"
         "      --             end the options\n"
         "\n"
         "Limits: 1 <= N <= 30000, 0 <= K <= 200, SEED 0 to 2147483647 (2003 if none).\n"
         "  K = 0:   M = 0.\n"
         "  K = 1:   0 <= M <= 2147483647, and N >= 2 if M >= 1.\n"
         "  K >= 2:  K+1 <= M <= 32768, and N >= 7K-7; a smaller N (at least 7, or 5\n"
         "           for K = 2) works for some seeds and is refused for others.\n"
         "Numbers are decimal, or hex with 0x; on the command line a leading 0 is\n"
         "refused, as it would read as octal.\n"
         "\n"
         "With N M K as arguments, whole lines are written in blocks (4096 bytes on\n"
         "a pipe, 64 KiB elsewhere), 25 to 50 times sooner than a line at a time;\n"
         "read from standard input, each line is written as soon as it is made, as\n"
         "it always was, for a reader that takes lines as they come.\n"
         "\n"
         "Exit status: 0 the case was written; 1 reading or writing failed; 2 the\n"
         "input was refused and nothing was written; 128+S stopped by signal S, with\n"
         "whole lines written. The manual page (man graphgen) says more.\n";
}

std::string version_text() {
  return "graphgen " GRAPHGEN_VERSION "\n";
}

}  // namespace graphgen

// ---- generator/edge_emission.cc ----
// ---- generator/edge_emission.h ----
#ifndef GRAPHGEN_GENERATOR_EDGE_EMISSION_H_
#define GRAPHGEN_GENERATOR_EDGE_EMISSION_H_

#include <cstdint>


namespace graphgen {

class LineSink;

/// Writes the edge lines of groups 1..k to `out`, group after group. Each edge
/// joins two distinct positions drawn inside its group and is written as
/// their labels, the first draw first; a pair of equal positions is dropped
/// and drawn again. Group i writes d[i] - d[i-1] lines (none when that is 0 or
/// negative). Requires the tables as the cut-point phase leaves them, with
/// every group holding at least two positions.
///
/// Returns false as soon as `out` refuses a line; no draw is made after that.
[[nodiscard]] bool emit_edges(std::int32_t k, const Tables& tables, LineSink& out);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_EDGE_EMISSION_H_
// ---- end of generator/edge_emission.h ----

#include <cstddef>

// ---- generator/output_format.h ----
#ifndef GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
#define GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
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
};

/// One formatted line: two decimal numbers, one space, a newline.
class Line {
 public:
  /// Formats "first second\n" in plain decimal: "-" before negative values,
  /// no "+", no leading zeros.
  Line(std::int32_t first, std::int32_t second);
  std::string_view view() const { return {bytes_.data() + start_, bytes_.size() - start_}; }

 private:
  // Longest line: "-2147483648 -2147483648\n".
  // The line is formatted backwards and ends at the end of the buffer.
  std::array<char, 24> bytes_;
  std::size_t start_ = 0;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_OUTPUT_FORMAT_H_
// ---- end of generator/output_format.h ----
// ---- random_source/random_source.h ----
#ifndef GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_
#define GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_

#include <cstdint>

/// The one pseudo-random stream behind every choice graphgen makes.
///
/// Its constants and its scaling are part of the output format: changing any
/// of them, or the number of calls a caller makes, changes the test cases that
/// existing parameter lines produce. The state is a single process-wide seed,
/// 1 before the first srand. The functions are inline because every run
/// makes at least 10000 draws and every edge line two.
namespace graphgen {

namespace random_detail {

// Linear congruential step: seed * 0x015A4E35 + 1, modulo 2^32 by unsigned
// wrap-around.
inline constexpr std::uint32_t kMultiplier = 22695477u;
inline constexpr std::uint32_t kIncrement = 1u;

inline std::uint32_t seed = 1u;

}  // namespace random_detail

/// Restarts the stream from the whole 32-bit `state`.
inline void seed_stream(std::uint32_t state) {
  random_detail::seed = state;
}

/// Restarts the stream: the seed becomes `s` read as an unsigned 16-bit
/// value, with the upper 16 bits clear.
inline void srand(std::int16_t s) {
  seed_stream(static_cast<std::uint16_t>(s));
}

/// Advances the stream one step and returns a value in 0..32767: bits 16..30
/// of the new seed.
// Contest tools that look for the C library's random functions by their text
// skip lines marked "bt ignore"; this one is the stream's own.
inline std::int16_t rand() {  // bt ignore
  using namespace random_detail;
  seed = seed * kMultiplier + kIncrement;
  return static_cast<std::int16_t>((seed >> 16) & 0x7FFFu);
}

/// Advances the stream exactly one step, whatever `num` is, and scales the
/// value to 0..num-1 for num >= 1. For num = 0 the result is 0, for a negative
/// num it lies in num+1..0.
inline std::int16_t random(std::int16_t num) {
  // |r * num| <= 32767 * 32768, so the product fits 32 signed bits; C++
  // division truncates toward zero, which is the scaling the stream defines.
  const std::int32_t product = std::int32_t{rand()} * std::int32_t{num};  // bt ignore
  return static_cast<std::int16_t>(product / 32768);
}

/// The low 16 bits of `value` read as a signed 16-bit integer: how callers that
/// hold a bound in 32 bits hand it to random().
constexpr std::int16_t low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace graphgen

#endif  // GRAPHGEN_RANDOM_SOURCE_RANDOM_SOURCE_H_
// ---- end of random_source/random_source.h ----

namespace graphgen {

namespace {

/// Writes the edges of one group: positions first+1..first+n1, quota m1.
bool emit_group(std::int32_t first, std::int32_t n1, std::int32_t m1, const Tables& tables,
                LineSink& out) {
  const std::int16_t bound = low16(n1);
  std::int32_t k1 = 0;  // edge lines written so far for this group
  while (k1 < m1) {
    // Each position is formed in 32 bits, the draw widened before the sums.
    const std::int32_t a = first + std::int32_t{random(bound)} + 1;
    const std::int32_t b = first + std::int32_t{random(bound)} + 1;
    if (a == b) {
      continue;
    }
    ++k1;
    if (!out.write_line(Line(tables.x[at(a)], tables.x[at(b)]).view())) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool emit_edges(std::int32_t k, const Tables& tables, LineSink& out) {
  for (std::int32_t i = 1; i <= k; ++i) {
    const std::int32_t n1 = tables.c[at(i)] - tables.c[at(i - 1)];  // group's vertex count
    const std::int32_t m1 = tables.d[at(i)] - tables.d[at(i - 1)];  // group's edge quota
    if (!emit_group(tables.c[at(i - 1)], n1, m1, tables, out)) {
      return false;
    }
  }
  return true;
}

}  // namespace graphgen

// ---- generator/embedding.cc ----
// ---- generator/embedding.h ----
#ifndef GRAPHGEN_GENERATOR_EMBEDDING_H_
#define GRAPHGEN_GENERATOR_EMBEDDING_H_

// For a program of its own that makes cases with graphgen: it includes the
// single source file with GRAPHGEN_NO_MAIN defined, which leaves graphgen's
// main() out, and calls append_case(), or generate() with a LineSink of its
// own.

#include <cstdint>
#include <string>

namespace graphgen {

/// Appends the case n m k with `seed` to `out`: the very bytes that
/// `graphgen N M K SEED` writes, with LF line ends on every platform.
/// Checks what graphgen checks, the seed's range among it. Returns an empty
/// string, or the refusal graphgen would print (without "graphgen: "), in
/// which case `out` is left as it was.
std::string append_case(std::string& out, std::int32_t n, std::int32_t m, std::int32_t k,
                        std::int64_t seed = 2003);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_EMBEDDING_H_
// ---- end of generator/embedding.h ----

#include <string_view>
#include <vector>


namespace graphgen {

namespace {

/// Lines gathered into a string, as they are.
class AppendingSink : public LineSink {
 public:
  explicit AppendingSink(std::string& out) : out_(out) {}
  bool write_line(std::string_view line) override {
    out_.append(line);
    return true;
  }
  std::string error_message() const override { return {}; }

 private:
  std::string& out_;
};

}  // namespace

std::string append_case(std::string& out, std::int32_t n, std::int32_t m, std::int32_t k,
                        std::int64_t seed) {
  // Read as the command line is, so that every check and message is the same.
  const std::vector<std::string> words = {std::to_string(n), std::to_string(m), std::to_string(k),
                                          std::to_string(seed)};
  const CommandLine command =
      read_command_line(std::vector<std::string_view>(words.begin(), words.end()));
  if (command.action != Action::kGenerate) {
    return command.message;
  }
  static Tables tables;
  // Every refusing draw comes before the first line, so a refusal appends
  // nothing.
  AppendingSink sink(out);
  return generate(command.params, sink, tables, command.state).message;
}

}  // namespace graphgen

// ---- generator/fd_stream.cc ----
// ---- generator/fd_stream.h ----
#ifndef GRAPHGEN_GENERATOR_FD_STREAM_H_
#define GRAPHGEN_GENERATOR_FD_STREAM_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- generator/fd_stream_platform.h ----
#ifndef GRAPHGEN_GENERATOR_FD_STREAM_PLATFORM_H_
#define GRAPHGEN_GENERATOR_FD_STREAM_PLATFORM_H_

// The few system calls that FdSource and FdSink make, one version for POSIX
// (fd_stream_posix.cc) and one for Windows (fd_stream_win32.cc), so that
// the fault logic of fd_stream.cc holds no platform code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace graphgen::platform {

/// What kind of file a descriptor writes to, as far as the sink cares.
struct OutputKind {
  bool regular_file = false;       // a line cut short can be cut off again
  bool whole_or_nothing = false;   // a pipe: each line goes out whole or not at all
  bool wait_before_write = false;  // a terminal or a socket: a write can block with nothing out
};

/// The most bytes that a write to a pipe takes whole or not at all.
std::size_t atomic_pipe_write();

/// Looks at `fd`. On Windows it also makes sure that no C runtime
/// translation stands between the sink and the file.
OutputKind examine_output(int fd);

/// Writes up to `size` bytes; returns how many went out, or -1 with errno
/// set. A write that fails part of the way through returns the part first.
long write_some(int fd, const char* data, std::size_t size);

/// Reads up to `size` bytes into `buffer`: how many, 0 at the end, or -1
/// with errno set.
long read_some(int fd, unsigned char* buffer, std::size_t size);

/// Whether `fd` reads from a regular file, whose position can be moved back.
bool is_regular_file(int fd);

/// Moves the position of the regular file `fd` back by `bytes`.
void seek_back(int fd, std::size_t bytes);

/// Waits until the non-blocking `fd` can be read or written. Returns 0, or
/// the errno of a failed wait; a signal that interrupts it gives EINTR.
int wait_until_ready(int fd, bool writing);

/// Whether `fd` is a terminal, and whether a byte can be read from it now
/// without waiting.
bool is_terminal(int fd);
bool byte_ready(int fd);

/// Whether a failed write met a pipe whose reader has gone, where the system
/// says so with an error instead of SIGPIPE: the run then ends quietly.
bool reader_gone(int error);

/// The reason for `error`, as one line of text.
std::string describe_error(int error);

/// `line`, which ends in "\n", with the system's text line end: as it is on
/// POSIX, with CR LF on Windows (built in `buffer`). Inline where it does
/// nothing, as it is on the way of every line.
#ifdef _WIN32
std::string_view with_native_line_end(std::string_view line, std::string& buffer);
#else
inline std::string_view with_native_line_end(std::string_view line, std::string&) {
  return line;
}
#endif

/// The position of the regular file `fd`, or -1 with errno set.
std::int64_t file_position(int fd);

/// After a line failed with `written` of its bytes out into the regular
/// file `fd`, whose position is now `end`: cuts the file back to where the
/// line began, unless bytes that are not ours follow. Returns what the
/// message should add, empty when the file now ends with the last whole line.
std::string cut_back(int fd, std::size_t written, std::int64_t end);

}  // namespace graphgen::platform

#endif  // GRAPHGEN_GENERATOR_FD_STREAM_PLATFORM_H_
// ---- end of generator/fd_stream_platform.h ----

namespace graphgen {

/// Reads a file descriptor so that nothing past the last byte the reader
/// needs is taken from it: a pipe or a terminal one byte per call, so that a
/// line typed at a terminal or written into a pipe that stays open is acted
/// on at once; a regular file in blocks, whose unread rest finish() gives
/// back by moving the file's position. A non-blocking descriptor is waited on
/// until it has a byte.
class FdSource : public ByteSource {
 public:
  /// The system's read(2), or a stand-in with the same contract.
  using ReadCall = long (*)(int fd, unsigned char* buffer, std::size_t size);

  explicit FdSource(int fd, ReadCall read = platform::read_some);
  int next() override;
  std::string error_message() const override;
  /// Gives a regular file back what was read ahead. At a terminal, reads and
  /// drops the rest of the line the last byte came from, so that nothing
  /// typed on it reaches the next program; reads only what has already
  /// arrived, and nothing when that byte was the newline.
  void finish() override;

 private:
  /// Reads the next bytes into block_, as many as fit in blocks, one
  /// otherwise. Returns false, with last_ set, at the end or on an error.
  bool refill();

  int fd_;
  ReadCall read_;
  bool in_blocks_;  // a regular file, read a block at a time
  int errno_ = 0;
  int last_ = kEnd;  // the last value next() returned
  std::array<unsigned char, 4096> block_{};
  std::size_t begin_ = 0;  // the next byte of block_ to hand out
  std::size_t end_ = 0;    // the end of what block_ holds
};

/// The system calls a sink makes. Tests put stand-ins in, to make a call
/// fail, or a signal land, at a chosen moment.
struct SinkCalls {
  /// write(2): how many bytes went out, or -1 with errno set.
  long (*write)(int fd, const char* data, std::size_t size) = platform::write_some;
  /// Waits until `fd` can be written: 0, or the errno of a failed wait.
  int (*wait)(int fd, bool writing) = platform::wait_until_ready;
  /// Where a regular file stands, or -1 with errno set.
  std::int64_t (*position)(int fd) = platform::file_position;
};

/// How a sink hands its lines to the system.
enum class Buffering {
  kLines,   // one write(2) per line, before write_line() returns
  kBlocks,  // whole lines gathered into blocks, written when the next line
            // does not fit and at flush()
};

/// Hands lines to the system with write(2): in line mode one call per line
/// before write_line() returns (on a terminal or a socket, a poll(2) comes
/// first); in block mode whole lines gathered into one buffer, allocated
/// once, and written a block at a time. A block is at most PIPE_BUF on a
/// pipe, where a write that size is whole or nothing, and 64 KiB elsewhere.
/// A non-blocking descriptor is waited on.
/// What cannot go out whole into a regular file is cut back to its last
/// whole line. A stop signal (see catch_stop_signals()) is answered between
/// writes, and inside one at the next line end: a line that is partly out is
/// finished first, and no line that has not begun is started. Lines that
/// were gathered but not yet written are dropped then.
class FdSink : public LineSink {
 public:
  explicit FdSink(int fd, SinkCalls calls = {}, Buffering buffering = Buffering::kLines);
  bool write_line(std::string_view line) override;
  bool flush() override;
  std::string error_message() const override { return message_; }

 private:
  /// Hands `lines`, one or more whole lines, to the system before it returns.
  bool write_out(std::string_view lines);
  /// After a first write(2) that returned `put`: writes the rest of
  /// `lines`, waiting, retrying or giving up as the error says.
  bool finish_write(std::string_view lines, long put);
  /// Gives up on the rest because a stop signal is in; returns false.
  bool stopped();
  bool fail(int error, std::size_t written_of_line);
  bool wait_until_writable(std::size_t written_of_line);
  /// Cuts a regular file back to before the `written` bytes of the line that
  /// failed; returns what the message should add.
  std::string cut_back(std::size_t written);

  int fd_;
  SinkCalls calls_;
  // A terminal or a socket can block a write with nothing out and then take
  // part of a line: it is waited on first, where a stop signal may end the
  // run at once, so that the write itself does not block before its first
  // byte.
  platform::OutputKind kind_;
  std::string native_line_;  // a line with the system's line end, where that differs
  std::string message_;
  // The most bytes one write takes whole or not at all: PIPE_BUF on a pipe,
  // 0 where no write is.
  std::size_t atomic_size_ = 0;
  std::vector<char> block_;  // block mode: the lines gathered; empty in line mode
  std::size_t used_ = 0;     // how much of block_ they fill
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_FD_STREAM_H_
// ---- end of generator/fd_stream.h ----

#include <cerrno>
#include <cstring>

// ---- generator/stop_signals.h ----
#ifndef GRAPHGEN_GENERATOR_STOP_SIGNALS_H_
#define GRAPHGEN_GENERATOR_STOP_SIGNALS_H_

#include <atomic>
#include <csignal>

namespace graphgen {

namespace stop_detail {
// Written by the signal handler, read by the writer between lines. Atomics
// that need no lock are safe in a signal handler, and on Windows the console
// handler runs on a thread of its own.
inline std::atomic<int> pending{0};       // the stop signal that arrived, or 0
inline std::atomic<int> output_begun{0};  // a line has been started
inline std::atomic<int> may_end_now{0};   // no byte of the current line is out
// Temporary files that a run ended by a signal removes first: the case's
// and the groups'.
inline constexpr int kFilesToRemove = 2;
inline std::atomic<const char*> to_remove[kFilesToRemove] = {nullptr, nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<const char*>::is_always_lock_free);
}  // namespace stop_detail

/// Makes every catchable signal whose default action ends the process (HUP,
/// INT, QUIT, TERM, USR1, USR2, ALRM, VTALRM, PROF, XCPU, POLL, PWR, STKFLT
/// and the real-time signals, where they exist) wait for the line being
/// written. Before the first line, and while no byte of the current line can
/// be out yet (inside a NothingOutScope), they end the process at once, with
/// their default action; otherwise the handler only notes the signal, and the
/// writer calls end_by_signal() once the line is whole. A second signal ends
/// the process at once. Signals that were ignored when the program started
/// stay ignored, and those that report a fault of the program itself (SEGV,
/// BUS, ILL, FPE, TRAP, SYS, ABRT) and SIGPIPE keep their default. Also
/// ignores SIGXFSZ, so that a file-size limit fails the write (EFBIG) instead
/// of killing the process in the middle of a line. On Windows, console
/// Ctrl-C and Ctrl-Break are treated the same way.
void catch_stop_signals();

/// Says that output has begun: from now on a stop signal waits for the line
/// being written instead of ending the process at once.
inline void mark_output_begun() {
  // Called for every line: a plain store, which the handler sees at once on
  // the same thread, and the console handler's thread soon after.
  stop_detail::output_begun.store(1, std::memory_order_relaxed);
}

/// The stop signal that has arrived and waits for the current line, or 0.
inline int pending_stop_signal() {
  return stop_detail::pending.load(std::memory_order_relaxed);
}

/// Has end_by_signal() remove the file at `path` before it ends the run,
/// until forget_on_stop() is called with what this returns. `path` must
/// stay valid until then. At most two files at a time; returns -1 when both
/// places are taken.
int remove_on_stop(const char* path);
void forget_on_stop(int place);

/// Removes the files that remove_on_stop() was given, then ends the process
/// by `signal` with its default action, as if it had never been caught, so
/// that the parent sees the usual status (130 for SIGINT in a shell, 143 for
/// SIGTERM, 129 for SIGHUP; STATUS_CONTROL_C_EXIT on Windows).
[[noreturn]] void end_by_signal(int signal);

/// Brackets a system call that either writes all of a line or none of it,
/// or that only waits, with nothing of the current line out: a stop signal
/// that lands inside it ends the process at once, since no line can be cut
/// there. One that was only noted before it began ends the process as the
/// scope opens, so that no signal can slip in between a caller's last look
/// and the call, and leave a blocked call waiting.
class NothingOutScope {
 public:
  explicit NothingOutScope(bool active) : active_(active) {
    if (active_) {
      stop_detail::may_end_now.store(1, std::memory_order_relaxed);
      // The flag must be set before pending is read again: from here on the
      // handler itself ends the process.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (const int signal = pending_stop_signal(); signal != 0) {
        end_by_signal(signal);
      }
    }
  }
  ~NothingOutScope() {
    if (active_) {
      std::atomic_signal_fence(std::memory_order_seq_cst);
      stop_detail::may_end_now.store(0, std::memory_order_relaxed);
    }
  }
  NothingOutScope(const NothingOutScope&) = delete;
  NothingOutScope& operator=(const NothingOutScope&) = delete;

 private:
  bool active_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_STOP_SIGNALS_H_
// ---- end of generator/stop_signals.h ----

namespace graphgen {

namespace {

bool would_block(int error) {
  // EAGAIN and EWOULDBLOCK are the same value on most systems, not all.
#if EAGAIN == EWOULDBLOCK
  return error == EAGAIN;
#else
  return error == EAGAIN || error == EWOULDBLOCK;
#endif
}

}  // namespace

FdSource::FdSource(int fd, ReadCall read)
    : fd_(fd), read_(read), in_blocks_(platform::is_regular_file(fd)) {}

int FdSource::next() {
  if (begin_ == end_ && !refill()) {
    return last_;
  }
  return last_ = block_[begin_++];
}

bool FdSource::refill() {
  // A regular file is read ahead and given back; anything else could hold
  // bytes that the next reader must get, or that have not been sent yet.
  const std::size_t size = in_blocks_ ? block_.size() : 1;
  for (;;) {
    const long got = read_(fd_, block_.data(), size);
    if (got > 0) {
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      last_ = kEnd;
      return false;
    }
    int error = errno;
    if (would_block(error)) {
      error = platform::wait_until_ready(fd_, false);
    }
    if (error != 0 && error != EINTR) {
      errno_ = error;
      last_ = kError;
      return false;
    }
  }
}

std::string FdSource::error_message() const {
  return platform::describe_error(errno_);
}

void FdSource::finish() {
  if (begin_ < end_) {
    // Runs that share one input file each take their own numbers.
    platform::seek_back(fd_, end_ - begin_);
    begin_ = end_;
  }
  if (last_ < 0 || last_ == '\n' || !platform::is_terminal(fd_)) {
    return;
  }
  // A typed line reaches the reader whole, so what is left of it has arrived;
  // a look that does not wait keeps this from ever waiting for another line.
  for (unsigned char byte = 0;
       platform::byte_ready(fd_) && read_(fd_, &byte, 1) == 1 && byte != '\n';) {
  }
}

namespace {

constexpr std::size_t kLargeBlock = std::size_t{1} << 16;

/// How many bytes of the line that `written` stands in are out: those after
/// the last line end before it.
std::size_t line_part(std::string_view lines, std::size_t written) {
  const std::size_t last_end = lines.substr(0, written).rfind('\n');
  return last_end == std::string_view::npos ? written : written - last_end - 1;
}

/// Where the line that `written` stands in ends: `written` itself between
/// two lines.
std::size_t line_end_from(std::string_view lines, std::size_t written) {
  if (line_part(lines, written) == 0) {
    return written;
  }
  const std::size_t end = lines.find('\n', written);
  return end == std::string_view::npos ? lines.size() : end + 1;
}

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

FdSink::FdSink(int fd, SinkCalls calls, Buffering buffering)
    : fd_(fd), calls_(calls), kind_(platform::examine_output(fd)) {
  if (kind_.whole_or_nothing) {
    atomic_size_ = platform::atomic_pipe_write();
  }
  if (buffering == Buffering::kBlocks) {
    block_.resize(kind_.whole_or_nothing ? atomic_size_ : kLargeBlock);
  }
}

bool FdSink::write_line(std::string_view text) {
  const std::string_view line = platform::with_native_line_end(text, native_line_);
  if (block_.empty()) {
    return write_out(line);
  }
  if (line.size() > block_.size() - used_) {
    if (!flush()) {
      return false;
    }
    if (line.size() > block_.size()) {
      return write_out(line);
    }
  }
  copy_line(line, block_.data() + used_);
  used_ += line.size();
  return true;
}

bool FdSink::flush() {
  const std::string_view lines(block_.data(), used_);
  used_ = 0;
  return lines.empty() || write_out(lines);
}

bool FdSink::write_out(std::string_view lines) {
  mark_output_begun();
  // Where a write can block, the last look at a pending stop signal before
  // it is the one a NothingOutScope makes, after which the handler itself
  // ends the run: no signal can land unseen in between and leave the write
  // waiting. A terminal or a socket is waited on first, so that its write
  // does not block before its first byte.
  if (kind_.wait_before_write && !wait_until_writable(0)) {
    return false;
  }
  // Only a write of at most PIPE_BUF into a pipe goes out whole or not at
  // all; a longer line, such as a line of --groups, can be cut there too.
  const bool whole_or_nothing = kind_.whole_or_nothing && lines.size() <= atomic_size_;
  if (pending_stop_signal() != 0 && !whole_or_nothing) {
    return stopped();
  }
  long put = 0;
  {
    const NothingOutScope nothing_out(whole_or_nothing);
    put = calls_.write(fd_, lines.data(), lines.size());
  }
  // Almost always everything goes out in one call.
  return put == static_cast<long>(lines.size()) || finish_write(lines, put);
}

bool FdSink::finish_write(std::string_view lines, long put) {
  std::size_t written = 0;
  // Once a stop signal is in, only the line in hand is finished.
  std::size_t target = lines.size();
  for (;;) {
    if (put > 0) {
      written += static_cast<std::size_t>(put);
    } else {
      const int error = put < 0 ? errno : EIO;
      if (error != EINTR && !would_block(error)) {
        return fail(error, line_part(lines, written));
      }
      if (would_block(error) && !wait_until_writable(line_part(lines, written))) {
        return false;
      }
    }
    if (pending_stop_signal() != 0) {
      target = line_end_from(lines, written);
    }
    if (written == target) {
      return written == lines.size() || stopped();
    }
    const NothingOutScope nothing_out(target - written <= atomic_size_ &&
                                      line_part(lines, written) == 0);
    put = calls_.write(fd_, lines.data() + written, target - written);
  }
}

bool FdSink::wait_until_writable(std::size_t written_of_line) {
  for (;;) {
    int error = 0;
    {
      const NothingOutScope nothing_out(written_of_line == 0);
      error = calls_.wait(fd_, true);
    }
    if (error == 0) {
      return true;
    }
    if (error != EINTR) {
      return fail(error, written_of_line);
    }
    if (written_of_line == 0 && pending_stop_signal() != 0) {
      return stopped();
    }
  }
}

bool FdSink::stopped() {
  message_ = "stopped by a signal";
  return false;
}

bool FdSink::fail(int error, std::size_t written_of_line) {
  if (platform::reader_gone(error)) {
    message_.clear();
    return false;
  }
  message_ = platform::describe_error(error);
  if (written_of_line > 0 && kind_.regular_file) {
    // Cut the file back to the end of the last whole line, unless bytes
    // that are not ours follow: a file opened without truncation can go on.
    message_ += cut_back(written_of_line);
  }
  return false;
}

std::string FdSink::cut_back(std::size_t written) {
  const std::int64_t end = calls_.position(fd_);
  if (end < 0) {
    return "; the last line is incomplete: " + platform::describe_error(errno);
  }
  return platform::cut_back(fd_, written, end);
}

}  // namespace graphgen

// ---- generator/fd_stream_posix.cc ----
#ifndef _WIN32

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>


namespace graphgen::platform {

std::size_t atomic_pipe_write() {
  return PIPE_BUF;
}

OutputKind examine_output(int fd) {
  OutputKind kind;
  struct stat st {};
  if (fstat(fd, &st) == 0) {
    kind.regular_file = S_ISREG(st.st_mode);
    // Lines are far shorter than PIPE_BUF, so each write to a pipe is atomic.
    kind.whole_or_nothing = S_ISFIFO(st.st_mode);
    kind.wait_before_write = S_ISSOCK(st.st_mode) || (S_ISCHR(st.st_mode) && isatty(fd) == 1);
  }
  return kind;
}

long write_some(int fd, const char* data, std::size_t size) {
  return convert<long>(::write(fd, data, size));
}

long read_some(int fd, unsigned char* buffer, std::size_t size) {
  return convert<long>(::read(fd, buffer, size));
}

bool is_regular_file(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

void seek_back(int fd, std::size_t bytes) {
  lseek(fd, -static_cast<off_t>(bytes), SEEK_CUR);
}

int wait_until_ready(int fd, bool writing) {
  pollfd ready{fd, static_cast<short>(writing ? POLLOUT : POLLIN), 0};
  return poll(&ready, 1, -1) < 0 ? errno : 0;
}

bool is_terminal(int fd) {
  return isatty(fd) == 1;
}

bool byte_ready(int fd) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0;
}

bool reader_gone(int) {
  // SIGPIPE says it, or EPIPE when the caller chose to ignore SIGPIPE: then
  // it is an error like any other.
  return false;
}

std::string describe_error(int error) {
  return std::strerror(error);
}

std::int64_t file_position(int fd) {
  return convert<std::int64_t>(lseek(fd, 0, SEEK_CUR));
}

std::string cut_back(int fd, std::size_t written, std::int64_t end) {
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    return std::string("; the last line is incomplete: ") + std::strerror(errno);
  }
  if (convert<std::int64_t>(st.st_size) > end) {
    return "; the last line is incomplete, as the file goes on after it";
  }
  if (ftruncate(fd, convert<off_t>(end - static_cast<std::int64_t>(written))) != 0) {
    return std::string("; cutting the file back to its last whole line failed: ") +
           std::strerror(errno);
  }
  return {};
}

}  // namespace graphgen::platform

#endif  // !_WIN32

// ---- generator/fd_stream_win32.cc ----
#ifdef _WIN32

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>


namespace graphgen::platform {

namespace {

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The system's own reason for the last failed call, for the message.
DWORD last_error = 0;

/// The errno that stands for the system's `error`, as the sink tells errors
/// apart by errno.
int errno_for(DWORD error) {
  last_error = error;
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    // The pipe is closing (what Windows says), not connected (what wine
    // says) or broken: its reader has gone.
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_BROKEN_PIPE:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace

std::size_t atomic_pipe_write() {
  // Windows makes no such promise; examine_output() never says "pipe".
  return 0;
}

OutputKind examine_output(int fd) {
  OutputKind kind;
  kind.regular_file = GetFileType(handle_of(fd)) == FILE_TYPE_DISK;
  return kind;
}

long write_some(int fd, const char* data, std::size_t size) {
  // WriteFile says how much went out even when it fails part of the way
  // through, which the C runtime's _write does not; and with the line ends
  // written here, no text mode stands between a line and where it began.
  DWORD put = 0;
  const BOOL ok = WriteFile(handle_of(fd), data, static_cast<DWORD>(size), &put, nullptr);
  if (put > 0) {
    return static_cast<long>(put);
  }
  if (ok) {
    return 0;
  }
  errno = errno_for(GetLastError());
  return -1;
}

long read_some(int fd, unsigned char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}

bool is_regular_file(int fd) {
  return GetFileType(handle_of(fd)) == FILE_TYPE_DISK;
}

void seek_back(int fd, std::size_t bytes) {
  _lseeki64(fd, -static_cast<long long>(bytes), SEEK_CUR);
}

int wait_until_ready(int, bool) {
  // Windows has no non-blocking standard descriptors to wait on.
  return 0;
}

bool is_terminal(int) {
  // The rest of a typed line is left to the console.
  return false;
}

bool byte_ready(int) {
  return false;
}

bool reader_gone(int error) {
  // Windows has no SIGPIPE: a closed pipe ends the run quietly here.
  return error == EPIPE;
}

std::string describe_error(int error) {
  std::string text = std::strerror(error);
  if (error == EIO && last_error != 0) {
    text += " (Windows error " + std::to_string(last_error) + ")";
  }
  return text;
}

std::string_view with_native_line_end(std::string_view line, std::string& buffer) {
  buffer.assign(line.substr(0, line.size() - 1));
  buffer += "\r\n";
  return buffer;
}

std::int64_t file_position(int fd) {
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(handle_of(fd), LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    errno = errno_for(GetLastError());
    return -1;
  }
  return position.QuadPart;
}

std::string cut_back(int fd, std::size_t written, std::int64_t end) {
  const HANDLE file = handle_of(fd);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    return "; the last line is incomplete: " + describe_error(errno_for(GetLastError()));
  }
  if (size.QuadPart > end) {
    return "; the last line is incomplete, as the file goes on after it";
  }
  LARGE_INTEGER start{};
  start.QuadPart = end - static_cast<LONGLONG>(written);
  // A handle that may write may still not be allowed to set the end of the
  // file: wine's handles for files that a Unix shell handed down are not.
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
    return "; cutting the file back to its last whole line failed: " +
           describe_error(errno_for(GetLastError()));
  }
  return {};
}

}  // namespace graphgen::platform

#endif  // _WIN32

// ---- generator/group_cut_points.cc ----
// ---- generator/group_cut_points.h ----
#ifndef GRAPHGEN_GENERATOR_GROUP_CUT_POINTS_H_
#define GRAPHGEN_GENERATOR_GROUP_CUT_POINTS_H_

#include <cstdint>


namespace graphgen {

/// Vertex cut points closer than this to an earlier one are drawn again, so
/// accepted cut points lie at least kCutExclusion + 1 apart.
inline constexpr std::int32_t kCutExclusion = 3;

/// Whether a drawn vertex cut point lies too close to an earlier one:
/// within kCutExclusion of it, bounds included.
constexpr bool cuts_conflict(std::int32_t earlier, std::int32_t drawn) {
  return earlier - kCutExclusion <= drawn && drawn <= earlier + kCutExclusion;
}

/// Sets c[0] = 0 and c[k] = n, in that order, then draws c[1..k-1] in 3..n-4,
/// each at least 4 from the earlier ones, and sorts c[1..k]. Requires
/// 0 <= k <= 200; with k = 0 the second write leaves c[0] = n.
///
/// Before each cut point after the first it checks that some value is still
/// allowed; if none is, it stops there without drawing and returns the number
/// of that cut point (2..k-1). Returns 0 when all were drawn. The first cut
/// point has nothing to conflict with and always passes, whatever n is.
[[nodiscard]] std::int32_t draw_vertex_cuts(std::int32_t n, std::int32_t k, Tables& tables);

/// Sets d[0] = 0 and d[k] = m, then draws d[1..k-1] in 2..m-1, pairwise
/// distinct, and sorts d[1..k]. Requires 0 <= k <= 200, and m >= k + 1 when
/// k >= 2, which leaves room for every draw.
void draw_edge_cuts(std::int32_t m, std::int32_t k, Tables& tables);

/// The smallest value in 3..n-4 at distance 4 or more from every entry of
/// `sorted_cuts[0..count-1]` (in increasing order), or 0 when there is none.
std::int32_t first_free_cut(const std::int32_t* sorted_cuts, std::int32_t count, std::int32_t n);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_GROUP_CUT_POINTS_H_
// ---- end of generator/group_cut_points.h ----

#include <algorithm>
#include <array>
#include <cstddef>


namespace graphgen {

namespace {

/// The drawn value random(bound) + offset, formed in 16 bits and widened with
/// its sign.
std::int32_t draw(std::int32_t bound, std::int16_t offset) {
  return static_cast<std::int16_t>(random(low16(bound)) + offset);
}

/// Whether entry i of `table` conflicts with one of entries 1..i-1, tested in
/// increasing order; the test has no side effects, so stopping at the first
/// conflict changes nothing.
template <typename Conflict>
bool conflicts_with_earlier(const CutTable& table, std::int32_t i, Conflict conflict) {
  const std::int32_t value = table[at(i)];
  return std::any_of(table.begin() + 1, table.begin() + i,
                     [&](std::int32_t earlier) { return conflict(earlier, value); });
}

bool near_earlier_cut(const Tables& tables, std::int32_t i) {
  return conflicts_with_earlier(tables.c, i, cuts_conflict);
}

bool equal_to_earlier_cut(const Tables& tables, std::int32_t i) {
  return conflicts_with_earlier(
      tables.d, i, [](std::int32_t earlier, std::int32_t value) { return earlier == value; });
}

/// Inserts `value` into sorted[0..count-1], keeping it in increasing order.
void insert_sorted(std::array<std::int32_t, kMaxK>& sorted, std::int32_t count,
                   std::int32_t value) {
  const auto end = sorted.begin() + count;
  const auto pos = std::upper_bound(sorted.begin(), end, value);
  std::copy_backward(pos, end, end + 1);
  *pos = value;
}

/// Sorts table[1..k] in increasing order; entry 0 is left alone.
void sort_cuts(CutTable& table, std::int32_t k) {
  // The drawn entries are pairwise distinct and entry k is above them all, so
  // every ascending sort of entries 1..k gives the same table.
  if (k >= 2) {
    std::sort(table.begin() + 1, table.begin() + k + 1);
  }
}

}  // namespace

std::int32_t first_free_cut(const std::int32_t* sorted_cuts, std::int32_t count, std::int32_t n) {
  const std::int32_t distance = kCutExclusion + 1;
  std::int32_t candidate = 3;
  for (std::int32_t j = 0; j < count && candidate <= n - 4; ++j) {
    const std::int32_t cut = sorted_cuts[j];
    if (candidate <= cut - distance) {
      break;
    }
    if (candidate < cut + distance) {
      candidate = cut + distance;
    }
  }
  return candidate <= n - 4 ? candidate : 0;
}

std::int32_t draw_vertex_cuts(std::int32_t n, std::int32_t k, Tables& tables) {
  tables.c[0] = 0;
  tables.c[at(k)] = n;
  // The accepted cut points in increasing order, to tell before each draw
  // whether any value can still pass; without room the draws would never end.
  // The first cut point has nothing to conflict with and always passes.
  std::array<std::int32_t, kMaxK> accepted{};
  for (std::int32_t i = 1; i <= k - 1; ++i) {
    if (i > 1 && first_free_cut(accepted.data(), i - 1, n) == 0) {
      return i;
    }
    do {
      tables.c[at(i)] = draw(n - 6, 3);
    } while (near_earlier_cut(tables, i));
    insert_sorted(accepted, i - 1, tables.c[at(i)]);
  }
  sort_cuts(tables.c, k);
  return 0;
}

void draw_edge_cuts(std::int32_t m, std::int32_t k, Tables& tables) {
  tables.d[0] = 0;
  tables.d[at(k)] = m;
  for (std::int32_t i = 1; i <= k - 1; ++i) {
    do {
      tables.d[at(i)] = draw(m - 2, 2);
    } while (equal_to_earlier_cut(tables, i));
  }
  sort_cuts(tables.d, k);
}

}  // namespace graphgen

// ---- generator/group_listing.cc ----
// ---- generator/group_listing.h ----
#ifndef GRAPHGEN_GENERATOR_GROUP_LISTING_H_
#define GRAPHGEN_GENERATOR_GROUP_LISTING_H_

#include <cstdint>


namespace graphgen {

class LineSink;

/// Writes the hidden groups of a prepared case: k lines, the i-th holding
/// the labels of group i (positions c[i-1]+1..c[i]) in increasing order,
/// separated by single spaces, then a flush. Every label 1..n stands in
/// exactly one line. Returns false when `out` failed.
[[nodiscard]] bool write_groups(std::int32_t k, const Tables& tables, LineSink& out);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_GROUP_LISTING_H_
// ---- end of generator/group_listing.h ----

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>


namespace graphgen {

bool write_groups(std::int32_t k, const Tables& tables, LineSink& out) {
  std::vector<std::int16_t> labels;
  std::string line;
  for (std::int32_t i = 1; i <= k; ++i) {
    // Group i holds positions c[i-1]+1..c[i].
    labels.assign(tables.x.data() + at(tables.c[at(i - 1)] + 1),
                  tables.x.data() + at(tables.c[at(i)]) + 1);
    std::sort(labels.begin(), labels.end());
    line.clear();
    for (const std::int16_t label : labels) {
      std::array<char, 8> digits{};
      const auto [last, error] = std::to_chars(digits.data(), digits.data() + digits.size(), label);
      (void)error;  // a 16-bit value always fits
      if (!line.empty()) {
        line += ' ';
      }
      line.append(digits.data(), last);
    }
    line += '\n';
    if (!out.write_line(line)) {
      return false;
    }
  }
  return out.flush();
}

}  // namespace graphgen

// ---- generator/hidden_labelling.cc ----
// ---- generator/hidden_labelling.h ----
#ifndef GRAPHGEN_GENERATOR_HIDDEN_LABELLING_H_
#define GRAPHGEN_GENERATOR_HIDDEN_LABELLING_H_

#include <cstdint>


namespace graphgen {

/// Number of swaps, whatever n is: every run draws exactly this many values
/// before its first cut point.
inline constexpr std::int32_t kLabelSwaps = 10000;

/// Sets x[1..n] to the identity labelling 1..n. Requires 1 <= n <= 30000.
void fill_labels(std::int32_t n, Tables& tables);

/// Hides the groups behind the labels: kLabelSwaps times, draws a position in
/// 1..n and swaps its label with the label of position n. Requires
/// 1 <= n <= 30000; x[1..n] stays a permutation of 1..n.
void shuffle_labels(std::int32_t n, Tables& tables);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_HIDDEN_LABELLING_H_
// ---- end of generator/hidden_labelling.h ----

#include <cstddef>


namespace graphgen {

void fill_labels(std::int32_t n, Tables& tables) {
  for (std::int32_t i = 1; i <= n; ++i) {
    tables.x[at(i)] = static_cast<std::int16_t>(i);
  }
}

void shuffle_labels(std::int32_t n, Tables& tables) {
  const std::int16_t bound = low16(n);
  const std::size_t last = at(n);
  for (std::int32_t i = 1; i <= kLabelSwaps; ++i) {
    // The position is formed in 16 bits and widened with its sign; for
    // 1 <= n <= 30000 it lies in 1..n.
    const std::int32_t j = static_cast<std::int16_t>(random(bound) + 1);
    const std::size_t drawn = at(j);
    const std::int16_t w = tables.x[drawn];
    tables.x[drawn] = tables.x[last];
    tables.x[last] = w;
  }
}

}  // namespace graphgen

// ---- generator/input_format.cc ----

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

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

std::string escaped(std::string_view bytes, std::size_t limit) {
  std::string text;
  for (const char byte : bytes.substr(0, limit)) {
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

// ---- generator/output_file.cc ----
// ---- generator/output_file.h ----
#ifndef GRAPHGEN_GENERATOR_OUTPUT_FILE_H_
#define GRAPHGEN_GENERATOR_OUTPUT_FILE_H_

#include <string>

namespace graphgen {

/// A file that appears whole under its name, or not at all: it is written
/// under a temporary name in the same folder, and renamed over the name
/// only once everything is in, so that an older file of that name stays as
/// it was until then. A stop signal removes the temporary file (see
/// remove_on_stop()); so does destroying it uncommitted. A path that names
/// something other than a regular file, such as /dev/null or a FIFO, is
/// written to as it is, and a symbolic link is followed: the link stays, and
/// the file it names is replaced.
class WholeFile {
 public:
  /// Creates the temporary file beside `path`. On failure fd() is -1, and
  /// error() says why.
  explicit WholeFile(std::string path);
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  int fd() const { return fd_; }
  const std::string& error() const { return error_; }
  /// Closes the file and renames it over the path. Returns the reason it
  /// failed, in which case the temporary file is gone too; empty on success.
  std::string commit();

 private:
  /// Closes and removes the temporary file, if any.
  void discard();
  /// Stops looking after the temporary name.
  void forget();

  std::string path_;
  std::string temporary_;  // empty once renamed or removed
  int fd_ = -1;
  int place_ = -1;  // where remove_on_stop() keeps the temporary name
  std::string error_;
};

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_OUTPUT_FILE_H_
// ---- end of generator/output_file.h ----

#include <cerrno>
#include <cstring>


#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace graphgen {

namespace {

/// The temporary name beside `path`, hidden where a leading dot hides:
/// "tests/.01.in.graphgen-" and a suffix that makes it new.
std::string temporary_prefix(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, base) + "." + path.substr(base) + ".graphgen-";
}

}  // namespace

#ifndef _WIN32

namespace {

// The calls that put a file in place or take it away.

int close_file(int fd) {
  return close(fd);
}

bool rename_over(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string& path) {
  unlink(path.c_str());
}

std::string last_error() {
  return std::strerror(errno);
}

}  // namespace

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device, a FIFO or a socket is written to as it is: it cannot
    // appear whole, and it must never be replaced by a file.
    fd_ = open(path_.c_str(), O_WRONLY);
    error_ = fd_ < 0 ? last_error() : "";
    return;
  }
  // A symbolic link stays, and the file it names is replaced.
  if (lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* target = realpath(path_.c_str(), nullptr)) {
      path_ = target;
      std::free(target);
    }
  }
  std::string name = temporary_prefix(path_) + "XXXXXX";
  fd_ = mkstemp(name.data());
  if (fd_ < 0) {
    error_ = last_error();
    return;
  }
  temporary_ = std::move(name);
  // The mode a new file would get from the shell, or the one the file being
  // replaced has: mkstemp() makes it readable by its owner alone.
  mode_t mode = 0;
  if (stat(path_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  fchmod(fd_, mode);
  place_ = remove_on_stop(temporary_.c_str());
}

#else

namespace {

int close_file(int fd) {
  return _close(fd);
}

bool rename_over(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void remove_file(const std::string& path) {
  DeleteFileA(path.c_str());
}

std::string last_error() {
  return "Windows error " + std::to_string(GetLastError());
}

}  // namespace

WholeFile::WholeFile(std::string path) : path_(std::move(path)) {
  // A device, such as NUL or a console, is written to as it is.
  const HANDLE existing =
      CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(existing), _O_BINARY);
      if (fd_ < 0) {
        CloseHandle(existing);
        error_ = "no descriptor for the file";
      }
      return;
    }
    CloseHandle(existing);
  }
  // Shared for deletion, so that a stop signal can remove it while open.
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string name = temporary_prefix(path_) + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64() + attempt);
    const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) {
        continue;
      }
      error_ = last_error();
      return;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd_ < 0) {
      CloseHandle(file);
      DeleteFileA(name.c_str());
      error_ = "no descriptor for the file";
      return;
    }
    temporary_ = name;
  }
  if (fd_ < 0) {
    error_ = "no free temporary name";
    return;
  }
  place_ = remove_on_stop(temporary_.c_str());
}

#endif

std::string WholeFile::commit() {
  const int fd = fd_;
  fd_ = -1;
  if (close_file(fd) != 0 || (!temporary_.empty() && !rename_over(temporary_, path_))) {
    const std::string reason = last_error();
    discard();
    return reason;
  }
  forget();
  return {};
}

void WholeFile::discard() {
  if (fd_ >= 0) {
    close_file(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    remove_file(temporary_);
    forget();
  }
}

WholeFile::~WholeFile() {
  discard();
}

void WholeFile::forget() {
  // The name is no longer ours to remove: renamed, or removed already.
  forget_on_stop(place_);
  place_ = -1;
  temporary_.clear();
}

}  // namespace graphgen

// ---- generator/output_format.cc ----

#include <cstring>

namespace graphgen {

namespace {

/// "00" "01" ... "99": two digits per step.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

/// Writes `value` in decimal so that it ends just before `end`, and returns
/// where it starts.
///
/// Not std::to_chars, which first counts the digits and then writes them:
/// formatting is most of what graphgen does per line besides the system
/// call, and this is measurably cheaper (the figures are in bench/RESULTS.md).
/// A test holds it to std::to_chars over a wide range of values.
char* put_decimal_before(char* end, std::int32_t value) {
  // The magnitude in unsigned arithmetic, so that INT32_MIN needs no special
  // case: 0 - 0x80000000 wraps to 0x80000000.
  const std::uint32_t bits = static_cast<std::uint32_t>(value);
  std::uint32_t magnitude = value < 0 ? 0u - bits : bits;
  while (magnitude >= 100u) {
    const std::size_t pair = 2u * (magnitude % 100u);
    magnitude /= 100u;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (magnitude >= 10u) {
    *--end = kDigitPairs[2u * magnitude + 1];
    *--end = kDigitPairs[2u * magnitude];
  } else {
    *--end = static_cast<char>('0' + magnitude);
  }
  if (value < 0) {
    *--end = '-';
  }
  return end;
}

/// "0000" "0001" ... "9999": four digits per step, for the labels.
constexpr std::array<char, 40000> kDigitQuads = [] {
  std::array<char, 40000> quads{};
  for (std::size_t i = 0; i < 10000; ++i) {
    quads[4 * i] = static_cast<char>('0' + i / 1000);
    quads[4 * i + 1] = static_cast<char>('0' + i / 100 % 10);
    quads[4 * i + 2] = static_cast<char>('0' + i / 10 % 10);
    quads[4 * i + 3] = static_cast<char>('0' + i % 10);
  }
  return quads;
}();

/// The same as put_decimal_before() for `value` in 0..99999, as every label
/// is, in one table lookup instead of a loop. Writes the four bytes before
/// `end` even for a shorter number, and one more for five digits: the caller
/// leaves room for them, and only what lies from the returned start on is the
/// number.
char* put_label_before(char* end, std::uint32_t value) {
  std::uint32_t low = value;
  if (value >= 10000u) {
    const std::uint32_t high = value / 10000u;
    low = value - high * 10000u;
    *(end - 5) = static_cast<char>('0' + high);
  }
  std::memcpy(end - 4, kDigitQuads.data() + 4u * low, 4);
  const std::ptrdiff_t digits = value >= 10000u  ? 5
                                : value >= 1000u ? 4
                                : value >= 100u  ? 3
                                : value >= 10u   ? 2
                                                 : 1;
  return end - digits;
}

constexpr bool is_label_sized(std::int32_t value) {
  return value >= 0 && value < 100000;
}

}  // namespace

Line::Line(std::int32_t first, std::int32_t second) {
  // The buffer holds the longest line, "-2147483648 -2147483648\n".
  char* out = bytes_.data() + bytes_.size();
  *--out = '\n';
  if (is_label_sized(first) && is_label_sized(second)) {
    // An edge line: at most 12 bytes, with room before it for the stray
    // bytes that put_label_before() writes.
    out = put_label_before(out, static_cast<std::uint32_t>(second));
    *--out = ' ';
    out = put_label_before(out, static_cast<std::uint32_t>(first));
  } else {
    out = put_decimal_before(out, second);
    *--out = ' ';
    out = put_decimal_before(out, first);
  }
  start_ = static_cast<std::size_t>(out - bytes_.data());
}

}  // namespace graphgen

// ---- generator/run.cc ----


namespace graphgen {

namespace {

RunOutcome write_error(const LineSink& out) {
  const std::string reason = out.error_message();
  return {ExitStatus::kIoError, reason.empty() ? reason : "write error: " + reason};
}

}  // namespace

RunOutcome prepare(const CaseParameters& params, Tables& tables, std::uint32_t state,
                   const WrappedLiterals& wrapped) {
  std::string refusal = check_limits(params, wrapped);
  if (!refusal.empty()) {
    return {ExitStatus::kRejected, std::move(refusal)};
  }
  const auto [n, m, k] = params;
  seed_stream(state);
  fill_labels(n, tables);
  shuffle_labels(n, tables);
  // The draws never depend on what is written, so every draw that can refuse
  // the input is made before the header line: a refused run writes nothing.
  if (draw_vertex_cuts(n, k, tables) != 0) {
    return {ExitStatus::kRejected, describe_no_room(params, state, wrapped)};
  }
  draw_edge_cuts(m, k, tables);
  return {ExitStatus::kSuccess, {}};
}

RunOutcome write_case(const CaseParameters& params, const Tables& tables, LineSink& out) {
  if (!out.write_line(Line(params.n, params.m).view()) || !emit_edges(params.k, tables, out) ||
      !out.flush()) {
    return write_error(out);
  }
  return {ExitStatus::kSuccess, {}};
}

RunOutcome generate(const CaseParameters& params, LineSink& out, Tables& tables,
                    std::uint32_t state, const WrappedLiterals& wrapped) {
  RunOutcome prepared = prepare(params, tables, state, wrapped);
  return prepared.status == ExitStatus::kSuccess ? write_case(params, tables, out) : prepared;
}

RunOutcome run(ByteSource& input, LineSink& out, Tables& tables) {
  const ParameterRead read = read_parameters(input);
  input.finish();
  if (read.outcome.status != ExitStatus::kSuccess) {
    return read.outcome;
  }
  return generate(read.params, out, tables, kDefaultState, read.wrapped);
}

RunOutcome write_text(std::string_view text, LineSink& out) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
    if (!out.write_line(text.substr(0, size))) {
      return write_error(out);
    }
    text.remove_prefix(size);
  }
  if (!out.flush()) {
    return write_error(out);
  }
  return {ExitStatus::kSuccess, {}};
}

}  // namespace graphgen

// ---- generator/stop_signals.cc ----

#include <cstdlib>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace graphgen {

namespace {

/// What every stop signal does when it lands: ends the run at once where no
/// line can be cut, or a second time; otherwise leaves it to the writer.
void note(int signal) {
  using namespace stop_detail;
  if (pending != 0 || output_begun == 0 || may_end_now != 0) {
    end_by_signal(signal);
  }
  pending = signal;
}

/// Removes every file remove_on_stop() was given: async-signal-safe. On
/// Windows the files are opened to be shared for deletion: they go when the
/// process has closed them, as it ends.
void remove_files_on_stop() {
  for (std::atomic<const char*>& path : stop_detail::to_remove) {
    if (const char* file = path.exchange(nullptr); file != nullptr) {
#ifdef _WIN32
      DeleteFileA(file);
#else
      unlink(file);
#endif
    }
  }
}

}  // namespace

int remove_on_stop(const char* path) {
  for (int place = 0; place < stop_detail::kFilesToRemove; ++place) {
    const char* empty = nullptr;
    if (stop_detail::to_remove[place].compare_exchange_strong(empty, path)) {
      return place;
    }
  }
  return -1;
}

void forget_on_stop(int place) {
  if (place >= 0 && place < stop_detail::kFilesToRemove) {
    stop_detail::to_remove[place] = nullptr;
  }
}

#ifndef _WIN32

namespace {

/// Every catchable signal whose default action ends the process, but SIGPIPE
/// (a reader that has gone ends the run quietly, as with other filters) and
/// the signals that report a fault of the program itself. SIGXFSZ is
/// ignored instead.
std::vector<int> stop_signals() {
  std::vector<int> signals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};
#ifdef SIGVTALRM
  signals.push_back(SIGVTALRM);
#endif
#ifdef SIGPROF
  signals.push_back(SIGPROF);
#endif
#ifdef SIGXCPU
  signals.push_back(SIGXCPU);
#endif
#ifdef SIGPOLL
  signals.push_back(SIGPOLL);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
  // Not constants on every system: glibc keeps the first few for itself.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    signals.push_back(signal);
  }
#endif
  return signals;
}

extern "C" void note_stop_signal(int signal) {
  note(signal);
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = note_stop_signal;
  // No SA_RESTART: a write blocked with nothing of its line out must return,
  // so that the writer can stop instead of waiting on.
  action.sa_flags = 0;
  sigemptyset(&action.sa_mask);
  const std::vector<int> signals = stop_signals();
  for (const int signal : signals) {
    sigaddset(&action.sa_mask, signal);
  }
  // One call a signal: each is installed and its old action read back in
  // the same call, with all of them held back meanwhile, so that one ignored
  // at start can be put back before it could reach the handler (a signal
  // held back while ignored is dropped).
  sigset_t before_mask;
  sigprocmask(SIG_BLOCK, &action.sa_mask, &before_mask);
  for (const int signal : signals) {
    struct sigaction before {};
    // A signal ignored by whoever started us (nohup, a background job) stays so.
    if (sigaction(signal, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
      sigaction(signal, &before, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &before_mask, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void end_by_signal(int signal) {
  // Everything here is async-signal-safe: the handler calls it too.
  remove_files_on_stop();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  // Not reached: the default action of every stop signal ends the process.
  std::_Exit(128 + signal);
}

#else

namespace {

/// Console Ctrl-C and Ctrl-Break, which Windows hands to a thread of their
/// own. Closing the console, logging off and shutting down keep their
/// default. Where Ctrl-C was ignored at start, it does not come here.
BOOL WINAPI note_console_stop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
    return FALSE;
  }
  note(SIGINT);
  return TRUE;
}

}  // namespace

void catch_stop_signals() {
  SetConsoleCtrlHandler(note_console_stop, TRUE);
}

void end_by_signal(int) {
  remove_files_on_stop();
  // The status a console program ends with when Ctrl-C stops it.
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

#endif

}  // namespace graphgen

// ---- generator/main.cc ----
// graphgen: writes one graph test case to standard output or to a file, for
// n m k given as arguments (with an optional seed) or read from standard
// input. Everything but the file descriptors lives in the library.
//
// With GRAPHGEN_NO_MAIN defined, as a program that makes cases of its own
// includes the single source file, this part is left out (see embedding.h).

#ifndef GRAPHGEN_NO_MAIN

#include <optional>
#include <string>
#include <string_view>
#include <vector>


#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

/// A stop signal that came while a line was going out ends the run by that
/// signal now, the line whole, and any file not yet in place removed.
void end_by_pending_signal() {
  if (const int signal = graphgen::pending_stop_signal(); signal != 0) {
    graphgen::end_by_signal(signal);
  }
}

/// n m k, from the command line or from standard input.
graphgen::ParameterRead read_case(const graphgen::CommandLine& command) {
  if (command.action == graphgen::Action::kGenerate) {
    return {command.params, {graphgen::ExitStatus::kSuccess, {}}, {}};
  }
#ifdef _WIN32
  // The reader treats CR as whitespace and Ctrl-Z as the end itself; in text
  // mode the C runtime would hold a CR back until it sees what follows.
  _setmode(0, _O_BINARY);
#endif
  // Standard input is never touched when the numbers are arguments.
  graphgen::FdSource input(0);
  graphgen::ParameterRead read = graphgen::read_parameters(input);
  input.finish();
  return read;
}

/// Where one output goes: a file that appears whole, or standard output.
struct Destination {
  std::optional<graphgen::WholeFile> file;
  int fd = 1;
};

/// Opens `path` as a whole-or-absent file; an empty path is standard output.
graphgen::RunOutcome open_destination(const std::string& path, Destination& to) {
  if (path.empty()) {
    return {graphgen::ExitStatus::kSuccess, {}};
  }
  to.file.emplace(path);
  if (to.file->fd() < 0) {
    return {graphgen::ExitStatus::kIoError, "cannot write " + path + ": " + to.file->error()};
  }
  to.fd = to.file->fd();
  return {graphgen::ExitStatus::kSuccess, {}};
}

/// Puts a finished file in place.
graphgen::RunOutcome put_in_place(const std::string& path, Destination& to) {
  if (!to.file) {
    return {graphgen::ExitStatus::kSuccess, {}};
  }
  const std::string reason = to.file->commit();
  if (!reason.empty()) {
    return {graphgen::ExitStatus::kIoError, "cannot write " + path + ": " + reason};
  }
  return {graphgen::ExitStatus::kSuccess, {}};
}

/// Reads, checks and writes the case, and its groups where asked. Nothing is
/// created for a refused case; a file appears only once it is whole.
graphgen::RunOutcome make_case(const graphgen::CommandLine& command, graphgen::Tables& tables) {
  const graphgen::ParameterRead read = read_case(command);
  if (read.outcome.status != graphgen::ExitStatus::kSuccess) {
    return read.outcome;
  }
  graphgen::RunOutcome outcome =
      graphgen::prepare(read.params, tables, command.state, read.wrapped);
  Destination case_to;
  Destination groups_to;
  if (outcome.status == graphgen::ExitStatus::kSuccess) {
    outcome = open_destination(command.output, case_to);
  }
  if (outcome.status == graphgen::ExitStatus::kSuccess) {
    outcome = open_destination(command.groups, groups_to);
  }
  if (outcome.status != graphgen::ExitStatus::kSuccess) {
    return outcome;
  }
  // Lines as they are made for standard input, which has always been read
  // and written a line at a time, and where asked; whole blocks for the
  // command-line form, which contest systems run to its end.
  const bool in_blocks = command.action == graphgen::Action::kGenerate && !command.line_buffered;
  graphgen::FdSink case_sink(
      case_to.fd, {}, in_blocks ? graphgen::Buffering::kBlocks : graphgen::Buffering::kLines);
  outcome = graphgen::write_case(read.params, tables, case_sink);
  if (outcome.status == graphgen::ExitStatus::kSuccess && groups_to.file) {
    graphgen::FdSink groups_sink(groups_to.fd, {}, graphgen::Buffering::kBlocks);
    if (!graphgen::write_groups(read.params.k, tables, groups_sink)) {
      outcome = {graphgen::ExitStatus::kIoError,
                 "write error on " + command.groups + ": " + groups_sink.error_message()};
    }
  }
  if (outcome.status != graphgen::ExitStatus::kSuccess) {
    return outcome;  // the files not yet in place go with their destructors
  }
  // A signal that came during the last lines ends the run before either
  // file is put in place.
  end_by_pending_signal();
  outcome = put_in_place(command.groups, groups_to);
  return outcome.status == graphgen::ExitStatus::kSuccess ? put_in_place(command.output, case_to)
                                                          : outcome;
}

/// Does what the command line asks for.
graphgen::RunOutcome carry_out(const graphgen::CommandLine& command, graphgen::Tables& tables) {
  switch (command.action) {
    case graphgen::Action::kReadStandardInput:
    case graphgen::Action::kGenerate:
      return make_case(command, tables);
    case graphgen::Action::kHelp:
    case graphgen::Action::kVersion: {
      graphgen::FdSink standard_output(1);
      return graphgen::write_text(command.action == graphgen::Action::kHelp
                                      ? graphgen::usage_text()
                                      : graphgen::version_text(),
                                  standard_output);
    }
    case graphgen::Action::kRefuse:
      break;
  }
  return {graphgen::ExitStatus::kRejected, command.message};
}

}  // namespace

int main(int argc, char** argv) {
  graphgen::catch_stop_signals();
  const std::vector<std::string> arguments = graphgen::program_arguments(argc, argv);
  const graphgen::CommandLine command = graphgen::read_command_line(
      std::vector<std::string_view>(arguments.begin(), arguments.end()));
  // About 60 KB: static rather than on the stack.
  static graphgen::Tables tables;
  const graphgen::RunOutcome outcome = carry_out(command, tables);
  end_by_pending_signal();
  if (!outcome.message.empty()) {
    // The message is a line like any other: it waits for a slow or
    // non-blocking standard error, and a stop signal finds it whole.
    graphgen::FdSink errors(2);
    (void)errors.write_line("graphgen: " + outcome.message + "\n");
    end_by_pending_signal();
  }
  return static_cast<int>(outcome.status);
}

#endif  // GRAPHGEN_NO_MAIN

#endif  // C++17
