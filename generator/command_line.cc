#include "generator/command_line.h"

#include <array>
#include <cstddef>

#include "generator/input_format.h"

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

CommandLine refuse(std::string message) {
  return {Action::kRefuse, {0, 0, 0}, 0, std::move(message)};
}

/// A mistake in the form of the command, as opposed to a refused number.
CommandLine misused(const std::string& what) {
  return refuse(what + "; try 'graphgen --help'");
}

std::string range_refusal(const char* name, const char* range, std::string_view argument) {
  return std::string(name) + " must be between " + range + ", read " +
         escaped(argument, kShownBytes);
}

/// The numbers, without the options: none, or N M K [SEED].
CommandLine read_numbers(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) {
    return {Action::kReadStandardInput, {0, 0, 0}, kDefaultState, {}};
  }
  if (arguments.size() != 3 && arguments.size() != 4) {
    return misused("expected N M K or N M K SEED, read " + std::to_string(arguments.size()) +
                   (arguments.size() == 1 ? " argument" : " arguments"));
  }
  std::array<std::int64_t, 4> values = {0, 0, 0, kDefaultState};
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    ArgumentNumber number = read_argument(arguments[index], kArgumentNames[index]);
    if (!number.refusal.empty()) {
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
  return {Action::kGenerate, params, static_cast<std::uint32_t>(values[3]), {}};
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string_view>& words) {
  std::vector<std::string_view> arguments;  // the numbers
  bool line_buffered = false;
  for (const std::string_view word : words) {
    if (!is_option(word)) {
      arguments.push_back(word);
    } else if (word == "--help") {
      return {Action::kHelp, {0, 0, 0}, 0, {}};
    } else if (word == "--version") {
      return {Action::kVersion, {0, 0, 0}, 0, {}};
    } else if (word == "--line-buffered") {
      line_buffered = true;
    } else {
      return misused("unknown option '" + escaped(word, kShownBytes) + "'");
    }
  }
  CommandLine command = read_numbers(arguments);
  command.line_buffered = line_buffered;
  return command;
}

std::string usage_text() {
  return "Usage: graphgen [--line-buffered] N M K [SEED]\n"
         "       graphgen < FILE    (N M K read from standard input)\n"
         "Writes one test case for a graph problem: a line \"N M\", then M edge lines,\n"
         "each joining two distinct vertices of one of K hidden groups of the N\n"
         "vertices, under shuffled labels.\n"
         "\n"
         "SEED, 0 to 2147483647, starts the random stream elsewhere; without it the\n"
         "stream starts as for SEED 2003. The same N M K and SEED give the same bytes\n"
         "in every version and on every platform.\n"
         "\n"
         "With N M K as arguments, whole lines are written in blocks (4096 bytes on\n"
         "a pipe, 64 KiB elsewhere), 25 to 50 times sooner than a line at a time;\n"
         "read from standard input, each line is written as soon as it is made, as\n"
         "it always was, for a reader that takes lines as they come.\n"
         "\n"
         "  --line-buffered  write each line as soon as it is made, with arguments too\n"
         "  --help           print this help and exit\n"
         "  --version        print the version and exit\n"
         "\n"
         "Limits, input notations, exit statuses and examples: man graphgen\n";
}

std::string version_text() {
  return "graphgen " GRAPHGEN_VERSION "\n";
}

}  // namespace graphgen
