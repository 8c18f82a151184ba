#include "program/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "generator/case_limits.h"
#include "generator/input_format.h"
#include "generator/line_sink.h"
#include "system/arguments.h"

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
  // Past 32 bits a number is refused with its own bounds, those that hold
  // for every k; m's upper one depends on k, and is 2147483647 at most.
  constexpr std::array<const char*, 3> kWideRanges = {"n must be between 1 and 30000",
                                                      "m must be between 0 and 2147483647",
                                                      "k must be between 0 and 200"};
  for (std::size_t index = 0; index < 3; ++index) {
    if (values[index] < INT32_MIN || values[index] > INT32_MAX) {
      const std::string read = ", read " + escaped(arguments[index], kShownBytes);
      return refuse(index == 1 && values[index] > 0 ? "m is at most 2147483647" + read
                                                    : kWideRanges[index] + read);
    }
  }
  if (values[3] < 0 || values[3] > kMaxSeed) {
    std::string refusal = range_refusal(kArgumentNames[3], "0 and 2147483647", arguments[3]);
    // Only a seed that fits the stream's 32 bits has a twin 2^31 below it.
    if (values[3] > kMaxSeed && values[3] <= INT64_C(0xFFFFFFFF)) {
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
  command.seed_given = arguments.size() == 4;
  return command;
}

/// What each option does.
enum class OptionKind {
  kOutput,
  kGroups,
  kLineBuffered,
  kEol,
  kDigest,
  kCheck,
  kSeeds,
  kStats,
  kFittingSeeds,
  kSelfTest,
  kHelp,
  kVersion,
  kEndOfOptions
};

/// One option: its names, what it takes, and its line in --help.
struct Option {
  OptionKind kind;
  const char* short_name;  // "-o", or "" for none
  const char* long_name;   // "--output"
  const char* value;       // "FILE" for an option that takes one, or ""
  const char* help;
};

/// Every option, in the order --help lists them.
constexpr std::array<Option, 13> kOptions = {{
    {OptionKind::kOutput, "-o", "--output", "FILE",
     "write to FILE, which appears whole or not at all"},
    {OptionKind::kGroups, "", "--groups", "FILE", "also write the K groups to FILE"},
    {OptionKind::kLineBuffered, "", "--line-buffered", "",
     "write each line by itself, not in blocks"},
    {OptionKind::kEol, "", "--eol", "lf|crlf", "end the lines with LF or CR LF"},
    {OptionKind::kDigest, "", "--digest", "", "print the case's SHA-256, as sha256sum does"},
    {OptionKind::kCheck, "", "--check", "FILE",
     "is FILE the case? with no N M K, find what makes it"},
    {OptionKind::kSeeds, "", "--seeds", "A..B", "with --check=FILE and no N M K, try these seeds"},
    {OptionKind::kStats, "", "--stats", "", "print a summary of the case instead of it"},
    {OptionKind::kFittingSeeds, "", "--fitting-seeds", "A..B",
     "print the seeds in A..B that fit the groups"},
    {OptionKind::kSelfTest, "", "--self-test", "",
     "check that this build makes the cases it should"},
    {OptionKind::kHelp, "-h", "--help", "", "print this help and exit"},
    {OptionKind::kVersion, "", "--version", "", "print the version and exit"},
    {OptionKind::kEndOfOptions, "", "--", "", "end the options"},
}};

/// The option that `word` names, with its value in the same word
/// ("-oFILE", "--output=FILE") or not; nullptr for none. `value` gets what
/// follows the name, and `joined` whether there was any.
const Option* find_option(std::string_view word, std::string_view& value, bool& joined) {
  for (const Option& option : kOptions) {
    const std::string_view long_name = option.long_name;
    const std::string_view short_name = option.short_name;
    joined = false;
    value = {};
    if (word == long_name || (!short_name.empty() && word == short_name)) {
      return &option;
    }
    if (*option.value == '\0') {
      continue;
    }
    if (!short_name.empty() && word.substr(0, short_name.size()) == short_name) {
      value = word.substr(short_name.size());
      joined = true;
      return &option;
    }
    if (word.size() > long_name.size() && word.substr(0, long_name.size()) == long_name &&
        word[long_name.size()] == '=') {
      value = word.substr(long_name.size() + 1);
      joined = true;
      return &option;
    }
  }
  return nullptr;
}

/// The FILE of an option found in words[at], taken from the next word when
/// it is not in the same one, which `at` then steps over; or a refusal.
std::string file_value(const Option& option, const std::vector<std::string_view>& words,
                       std::size_t& at, std::string_view value, bool joined, std::string& refusal) {
  if (joined && value.empty()) {
    // "-o" alone takes the next word; "--output=" says it has no FILE.
    refusal = "option '" + std::string(option.long_name) + "' needs a " + option.value +
              ", read an empty one";
    return {};
  }
  if (joined) {
    return std::string(value);
  }
  if (at + 1 >= words.size() || words[at + 1].empty()) {
    refusal = "option '" + std::string(words[at]) + "' needs a " + option.value;
    return {};
  }
  return std::string(words[++at]);
}

/// The range A..B of the option `name`, each end a seed, into `command`'s
/// first_seed and last_seed; or, when it is not one, the refusal.
std::optional<CommandLine> read_seed_range(const char* name, const std::string& seeds,
                                           CommandLine& command) {
  const std::size_t dots = seeds.find("..");
  if (dots == std::string::npos) {
    return misused(std::string(name) + " takes a range A..B, read " + escaped(seeds, kShownBytes));
  }
  std::array<std::int64_t, 2> ends{};
  for (std::size_t end = 0; end < 2; ++end) {
    const std::string_view text = end == 0 ? std::string_view(seeds).substr(0, dots)
                                           : std::string_view(seeds).substr(dots + 2);
    ArgumentNumber number = read_argument(text, end == 0 ? "the first seed" : "the last seed");
    if (!number.refusal.empty()) {
      return refuse(std::move(number.refusal));
    }
    if (number.value < 0 || number.value > kMaxSeed) {
      return refuse(
          range_refusal(end == 0 ? "the first seed" : "the last seed", "0 and 2147483647", text));
    }
    ends[end] = number.value;
  }
  if (ends[0] > ends[1]) {
    return refuse("the range of " + std::string(name) + " goes up, read " +
                  escaped(seeds, kShownBytes));
  }
  command.first_seed = static_cast<std::uint32_t>(ends[0]);
  command.last_seed = static_cast<std::uint32_t>(ends[1]);
  return std::nullopt;
}

/// --fitting-seeds=A..B with its N M K: the range, each end a seed.
CommandLine read_fitting_seeds(const std::vector<std::string_view>& arguments,
                               const std::string& seeds) {
  if (arguments.size() != 3) {
    return misused("--fitting-seeds takes N M K, and tries the seeds itself, read " +
                   std::to_string(arguments.size()) +
                   (arguments.size() == 1 ? " argument" : " arguments"));
  }
  CommandLine range{};
  if (std::optional<CommandLine> refused = read_seed_range("--fitting-seeds", seeds, range)) {
    return *refused;
  }
  CommandLine command = read_numbers(arguments);
  if (command.action != Action::kGenerate) {
    return command;
  }
  command.action = Action::kFittingSeeds;
  command.first_seed = range.first_seed;
  command.last_seed = range.last_seed;
  return command;
}

/// The options that make something else than the case, or stand for the
/// whole command with numbers of its own, and which other options each
/// takes.
struct Mode {
  OptionKind kind;
  const char* name;
  const char* what;  // what it writes, for a refusal: "seeds, not a case"
  bool output;       // takes -o
  bool groups;       // takes --groups
  bool line_end;     // takes --eol
};

constexpr std::array<Mode, 5> kModes = {{
    {OptionKind::kDigest, "--digest", "", true, true, true},
    {OptionKind::kStats, "--stats", "", true, true, true},
    {OptionKind::kCheck, "--check", "a verdict, not a case", false, false, true},
    {OptionKind::kFittingSeeds, "--fitting-seeds", "seeds, not a case", true, false, false},
    {OptionKind::kSelfTest, "--self-test", "a verdict, not a case", false, false, false},
}};

/// What the options beside the numbers say, as read.
struct Options {
  std::string took_number;  // "--groups took 20 as its FILE", for a count that comes out short
  bool line_buffered = false;
  std::string output;
  std::string groups;
  std::optional<std::string> line_end;  // --eol's value
  std::optional<std::string> seeds;     // --seeds=A..B
  std::string check;                    // --check=FILE
  std::string fitting;                  // --fitting-seeds=A..B
  const Mode* mode = nullptr;
  const Mode* second_mode = nullptr;  // another one, which is refused
};

const Mode* mode_of(OptionKind kind) {
  for (const Mode& mode : kModes) {
    if (mode.kind == kind) {
      return &mode;
    }
  }
  return nullptr;
}

/// Whether `options` go together, given N M K or not (`numbers`); if not,
/// the refusal.
std::optional<CommandLine> refuse_mixed(const Options& options, bool numbers) {
  if (options.second_mode != nullptr) {
    return misused(std::string(options.mode->name) + " and " + options.second_mode->name +
                   " do not go together");
  }
  // --check=FILE with no N M K looks for the parameter line that makes FILE.
  const bool search =
      options.mode != nullptr && options.mode->kind == OptionKind::kCheck && !numbers;
  if (options.seeds && !search) {
    return misused("--seeds goes with --check=FILE and no N M K");
  }
  if (options.line_end && search) {
    return misused("--check=FILE alone takes the line ends of FILE: it takes no --eol");
  }
  if (options.mode == nullptr) {
    return std::nullopt;
  }
  const Mode& mode = *options.mode;
  const std::string writes = *mode.what != '\0' ? std::string(" writes ") + mode.what + ":" : "";
  if ((!mode.output && !options.output.empty()) || (!mode.groups && !options.groups.empty())) {
    return misused(std::string(mode.name) + writes + " it takes no " +
                   (mode.output ? "--groups" : "-o or --groups"));
  }
  if (!mode.line_end && options.line_end) {
    return misused(std::string(mode.name) + " takes no --eol");
  }
  if (options.line_buffered && mode.kind != OptionKind::kFittingSeeds) {
    return misused(std::string(mode.name) +
                   " writes no case to standard output: it takes no "
                   "--line-buffered");
  }
  return std::nullopt;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string_view>& words) {
  std::vector<std::string_view> arguments;  // the numbers
  Options options;
  bool options_ended = false;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string_view word = words[at];
    if (options_ended || !is_option(word)) {
      arguments.push_back(word);
      continue;
    }
    std::string_view value;
    bool joined = false;
    const Option* option = find_option(word, value, joined);
    if (option == nullptr) {
      return misused("unknown option '" + escaped(word, kShownBytes) + "'");
    }
    std::string refusal;
    // The value of an option that takes one, from this word or the next.
    const std::string taken =
        *option->value != '\0' ? file_value(*option, words, at, value, joined, refusal) : "";
    if (const Mode* mode = mode_of(option->kind)) {
      if (options.mode == nullptr) {
        options.mode = mode;
      } else if (options.mode != mode && options.second_mode == nullptr) {
        options.second_mode = mode;
      }
    }
    switch (option->kind) {
      case OptionKind::kEndOfOptions:
        options_ended = true;
        break;
      case OptionKind::kHelp:
        return asking_for(Action::kHelp);
      case OptionKind::kVersion:
        return asking_for(Action::kVersion);
      case OptionKind::kLineBuffered:
        options.line_buffered = true;
        break;
      case OptionKind::kOutput:
        options.output = taken;
        break;
      case OptionKind::kGroups:
        options.groups = taken;
        break;
      case OptionKind::kEol:
        options.line_end = taken;
        break;
      case OptionKind::kSeeds:
        options.seeds = taken;
        break;
      case OptionKind::kCheck:
        options.check = taken;
        break;
      case OptionKind::kFittingSeeds:
        options.fitting = taken;
        break;
      case OptionKind::kDigest:
      case OptionKind::kStats:
      case OptionKind::kSelfTest:
        break;
    }
    if (!refusal.empty()) {
      return misused(refusal);
    }
    if (!joined && *option->value != '\0' && options.took_number.empty() &&
        read_argument(taken, "a FILE").refusal.empty()) {
      options.took_number = std::string(word) + " took " + escaped(taken, kShownBytes) +
                            " as its " + option->value + " (write " + option->long_name + "=" +
                            option->value + ")";
    }
  }
  // A number taken for an option's file leaves the numbers one short.
  if (!options.took_number.empty() && (arguments.size() == 1 || arguments.size() == 2)) {
    return misused("expected N M K or N M K SEED, read " + std::to_string(arguments.size()) +
                   (arguments.size() == 1 ? " argument: " : " arguments: ") + options.took_number);
  }
  // "-o -" is standard output, as it is for other tools.
  if (options.output == "-") {
    options.output.clear();
  }
  if (options.groups == "-") {
    return misused("--groups needs a file: standard output holds the case");
  }
  if (!options.groups.empty() && options.groups == options.output) {
    return refuse(same_file_refusal(options.groups));
  }
  if (std::optional<CommandLine> refused = refuse_mixed(options, !arguments.empty())) {
    return *refused;
  }
  std::string_view line_end;
  if (options.line_end) {
    // In either case, as the names of line ends are written both ways.
    std::string name = *options.line_end;
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (name == "lf") {
      line_end = kLf;
    } else if (name == "crlf") {
      line_end = kCrLf;
    } else {
      return misused("--eol takes lf or crlf, read " + escaped(*options.line_end, kShownBytes));
    }
  }
  const OptionKind mode = options.mode != nullptr ? options.mode->kind : OptionKind::kEndOfOptions;
  if (mode == OptionKind::kSelfTest) {
    return arguments.empty() ? asking_for(Action::kSelfTest)
                             : misused("--self-test makes cases of its own: it takes no N M K");
  }
  if (mode == OptionKind::kFittingSeeds) {
    CommandLine command = read_fitting_seeds(arguments, options.fitting);
    command.output = std::move(options.output);
    return command;
  }
  if (mode == OptionKind::kCheck && arguments.empty()) {
    // The file alone: the parameters that make it are looked for.
    CommandLine command = asking_for(Action::kIdentify);
    command.check = options.check;
    if (options.seeds) {
      if (std::optional<CommandLine> refused =
              read_seed_range("--seeds", *options.seeds, command)) {
        return *refused;
      }
      command.seeds_given = true;
    }
    return command;
  }
  CommandLine command = read_numbers(arguments);
  command.line_buffered = options.line_buffered;
  command.output = std::move(options.output);
  command.groups = std::move(options.groups);
  command.line_end = line_end;
  command.check = std::move(options.check);
  command.product = mode == OptionKind::kDigest  ? Product::kDigest
                    : mode == OptionKind::kStats ? Product::kStats
                    : mode == OptionKind::kCheck ? Product::kCheck
                                                 : Product::kCase;
  return command;
}

std::string same_file_refusal(const std::string& groups) {
  return "-o and --groups name the same file, " +
         escaped(groups, kShownBytes, backslash_separates_folders()) + "; try 'graphgen --help'";
}

std::string standard_output_refusal(const std::string& groups) {
  return "--groups names the file that standard output already is, " +
         escaped(groups, kShownBytes, backslash_separates_folders()) +
         ", which the case goes to; give it another name";
}

std::vector<std::string> option_names() {
  std::vector<std::string> names;
  for (const Option& option : kOptions) {
    names.emplace_back(option.long_name);
  }
  return names;
}

std::string usage_text() {
  std::string text =
      "Usage: graphgen [OPTION]... N M K [SEED]\n"
      "       graphgen [OPTION]... < FILE    (N M K from standard input)\n"
      "       graphgen --check=FILE [--seeds=A..B]    (the N M K [SEED] of FILE)\n"
      "       graphgen --self-test\n"
      "Writes one test case for a graph problem: a line \"N M\", then M edge lines,\n"
      "each joining two distinct vertices of one of K hidden groups of the N\n"
      "vertices, under shuffled labels. The same N M K and SEED give the same\n"
      "bytes in every version and on every platform.\n"
      "\n";
  // "  -o, --output=FILE         write ...": the names in a column as wide
  // as the widest, "      --fitting-seeds=A..B", then two spaces.
  constexpr std::size_t kNameColumn = 26;
  for (const Option& option : kOptions) {
    const std::size_t start = text.size();
    text += "  ";
    text += *option.short_name != '\0' ? option.short_name : "  ";
    text += *option.short_name != '\0' ? ", " : "  ";
    text += option.long_name;
    if (*option.value != '\0') {
      text += '=';
      text += option.value;
    }
    const std::size_t width = text.size() - start;
    text.append(width < kNameColumn ? kNameColumn - width : 0, ' ');
    text += "  ";
    text += option.help;
    text += '\n';
  }
  return text +
         "\n"
         "Limits: 1 <= N <= 30000, 0 <= K <= 200, SEED 0 to 2147483647 (2003 if none).\n"
         "  K = 0:   M = 0.\n"
         "  K = 1:   0 <= M <= 2147483647, and N >= 2 if M >= 1.\n"
         "  K = 2:   3 <= M <= 32768, and N >= 5.\n"
         "  K >= 3:  K+1 <= M <= 32768, and N >= 4K-1; every seed fits the groups\n"
         "           from N = 7K-7 on; below, a share that falls fast under N = 5K\n"
         "           (a refusal says how many; --fitting-seeds lists them).\n"
         "Numbers are decimal, or hex with 0x; on the command line a leading 0 is\n"
         "refused, as it would read as octal. Standard input gives N M K only, and\n"
         "anything after them is left unread: a SEED goes on the command line.\n"
         "\n"
         "Without the case, --digest, --stats, --check and --self-test print one\n"
         "line or a few; the default line end is LF, CR LF on Windows.\n"
         "\n"
         "Exit status: 0 the case was written (for --check, FILE is the case); 1\n"
         "reading or writing failed, or --check or --self-test found other bytes; 2\n"
         "the input was refused and nothing was written; 128+S stopped by signal S,\n"
         "with whole lines written. The manual page (man graphgen) says more.\n";
}

std::string version_text() {
  return "graphgen " GRAPHGEN_VERSION "\n";
}

}  // namespace graphgen
