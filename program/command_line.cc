#include "program/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "generator/case_limits.h"
#include "generator/input_format.h"
#include "generator/line_sink.h"
#include "program/options.h"
#include "system/arguments.h"

namespace graphgen {

namespace {

constexpr std::array<const char*, 4> kArgumentNames = {"n", "m", "k", "seed"};
constexpr std::size_t kShownBytes = 32;

// Bit 31 of the stream's state never reaches the bits a draw is taken from,
// as each step only carries upwards: seeds s and s + 2^31 would give the same
// draws forever. So the seed stops below it, where every seed is a stream of
// its own.
constexpr std::int64_t kMaxSeed = kLargestSeed;

/// `text` with its ASCII capitals made small.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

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

}  // namespace

CommandLine read_command_line(const std::vector<std::string_view>& words) {
  std::vector<std::string_view> arguments;  // the numbers
  Options options;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string_view word = words[at];
    if (options.options_ended || !is_option(word)) {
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
    std::string taken =
        *option->value != '\0' ? file_value(*option, words, at, value, joined, refusal) : "";
    if (refusal.empty()) {
      refusal = take_option(*option, word, std::move(taken), joined, options);
    }
    if (!refusal.empty()) {
      return misused(refusal);
    }
    if (options.whole) {
      return asking_for(*options.whole);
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
  if (std::string mixed = mixed_refusal(options, !arguments.empty()); !mixed.empty()) {
    return misused(mixed);
  }
  std::string_view line_end;
  if (options.line_end) {
    // In either case, as the names of line ends are written both ways.
    const std::string name = lowered(*options.line_end);
    if (name == "lf") {
      line_end = kLf;
    } else if (name == "crlf") {
      line_end = kCrLf;
    } else {
      return misused("--eol takes lf or crlf, read " + escaped(*options.line_end, kShownBytes));
    }
  }
  if (options.fit && lowered(*options.fit) != "next") {
    return misused("--fit takes next, read " + escaped(*options.fit, kShownBytes));
  }
  unsigned jobs = 0;
  if (options.jobs) {
    // More threads than this only wait on one another.
    constexpr std::int64_t kMostJobs = 1024;
    const ArgumentNumber number = read_argument(*options.jobs, "--jobs");
    if (!number.refusal.empty()) {
      return misused(number.refusal);
    }
    if (number.value < 1 || number.value > kMostJobs) {
      return misused(range_refusal("--jobs", "1 and 1024", *options.jobs));
    }
    jobs = static_cast<unsigned>(number.value);
  }
  const OptionKind mode = options.mode != nullptr ? options.mode->kind : OptionKind::kEndOfOptions;
  const FaultKindName* fault = nullptr;
  if (mode == OptionKind::kInvalid) {
    const std::string kind = lowered(options.invalid);
    if (kind == "list") {
      if (!arguments.empty()) {
        return misused("--invalid=list prints the kinds of fault: it takes no N M K");
      }
      if (!options.output.empty() || !options.groups.empty()) {
        return misused("--invalid=list prints the kinds of fault: it takes no -o or --groups");
      }
      return asking_for(Action::kListFaults);
    }
    fault = find_fault_kind(kind);
    if (fault == nullptr) {
      return misused("--invalid takes a kind of fault, read " +
                     escaped(options.invalid, kShownBytes) + " (--invalid=list lists them)");
    }
  }
  ExportFormat export_format = ExportFormat::kDot;
  if (mode == OptionKind::kExport &&
      !find_export_format(lowered(options.export_format), export_format)) {
    return misused("--export takes dot or json, read " +
                   escaped(options.export_format, kShownBytes));
  }
  if (mode == OptionKind::kSelfTest) {
    return arguments.empty() ? asking_for(Action::kSelfTest)
                             : misused("--self-test makes cases of its own: it takes no N M K");
  }
  if (mode == OptionKind::kFittingSeeds) {
    CommandLine command = read_fitting_seeds(arguments, options.fitting);
    command.output = std::move(options.output);
    command.jobs = jobs;
    return command;
  }
  if (mode == OptionKind::kCheck && arguments.empty()) {
    // The file alone: the parameters that make it are looked for.
    CommandLine command = asking_for(Action::kIdentify);
    command.check = options.check;
    command.jobs = jobs;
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
  command.fit_next = options.fit.has_value();
  command.shuffle = options.shuffle;
  command.check = std::move(options.check);
  command.fault = fault != nullptr ? fault->kind : FaultKind::kLoop;
  command.export_format = export_format;
  command.product = mode == OptionKind::kDigest    ? Product::kDigest
                    : mode == OptionKind::kStats   ? Product::kStats
                    : mode == OptionKind::kSize    ? Product::kSize
                    : mode == OptionKind::kCheck   ? Product::kCheck
                    : mode == OptionKind::kInvalid ? Product::kInvalid
                    : mode == OptionKind::kExport  ? Product::kExport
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

}  // namespace graphgen
