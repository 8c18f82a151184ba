#ifndef GRAPHGEN_PROGRAM_OPTIONS_H_
#define GRAPHGEN_PROGRAM_OPTIONS_H_

// The options: one table that the command line's reader and --help both
// use, the modes that make something else than the case, and the rules
// between options.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/command_line.h"

namespace graphgen {

/// What each option does.
enum class OptionKind {
  kOutput,
  kGroups,
  kLineBuffered,
  kEol,
  kFit,
  kShuffle,
  kInvalid,
  kExport,
  kDigest,
  kCheck,
  kSeeds,
  kStats,
  kSize,
  kFittingSeeds,
  kJobs,
  kSelfTest,
  kHelp,
  kVersion,
  kEndOfOptions
};

/// An option that makes something else than the case, or stands for the
/// whole command with numbers of its own, and which other options it takes.
struct Mode {
  OptionKind kind;
  const char* name;
  const char* what;    // what it writes, for a refusal: "seeds, not a case"
  bool output;         // takes -o
  bool groups;         // takes --groups
  bool line_end;       // takes --eol
  bool fit;            // takes --fit
  bool shuffle;        // takes --shuffle
  bool line_buffered;  // takes --line-buffered: it writes lines, many of them
};

/// What the options beside the numbers say, as read.
struct Options {
  std::string took_number;  // "--groups took 20 as its FILE", for a count that comes out short
  bool line_buffered = false;
  bool shuffle = false;
  std::string output;
  std::string groups;
  std::optional<std::string> line_end;  // --eol's value
  std::optional<std::string> fit;       // --fit's value
  std::string invalid;                  // --invalid=KIND, or list
  std::string export_format;            // --export=dot|json
  std::optional<std::string> seeds;     // --seeds=A..B
  std::string check;                    // --check=FILE
  std::string fitting;                  // --fitting-seeds=A..B
  std::optional<std::string> jobs;      // --jobs=N
  const Mode* mode = nullptr;
  const Mode* second_mode = nullptr;  // another one, which is refused
  bool options_ended = false;         // "--": the rest are numbers
  std::optional<Action> whole;        // --help or --version: the whole command
  std::vector<OptionKind> given;      // the options given once and for all, in order
};

/// One option: its names, what it takes, its line in --help, and where
/// what it says goes.
struct Option {
  OptionKind kind;
  const char* short_name;  // "-o", or "" for none
  const char* long_name;   // "--output"
  const char* value;       // "FILE" for an option that takes one, or ""
  const char* help;
  /// Puts what the option says into `options`: its value, "" for none.
  void (*take)(Options& options, std::string value);
  /// For an option given at most once, why: "the case goes to one file";
  /// nullptr where a later one takes the place of an earlier one.
  const char* once;
};

/// The option that `word` names, with its value in the same word
/// ("-oFILE", "--output=FILE") or not; nullptr for none. `value` gets what
/// follows the name, and `joined` whether there was any.
const Option* find_option(std::string_view word, std::string_view& value, bool& joined);

/// Takes `option`, found in `word` with `value` (`joined` as find_option()
/// says), into `options`: its mode, its value, and the rules each option
/// has by itself. Empty, or the refusal of an option given twice that may
/// be given once only.
std::string take_option(const Option& option, std::string_view word, std::string value, bool joined,
                        Options& options);

/// Whether the options go together, given N M K or not (`numbers`):
/// empty, or the refusal, without the hint at --help.
std::string mixed_refusal(const Options& options, bool numbers);

/// The long name of every option, "--output" and the like, as --help
/// lists them.
std::vector<std::string> option_names();

/// What --help prints, ending in a newline: the options from the same table
/// the reader takes them from.
std::string usage_text();

/// What --version prints, ending in a newline.
std::string version_text();

}  // namespace graphgen

#endif  // GRAPHGEN_PROGRAM_OPTIONS_H_
