/*
 * Takes a command line apart option by option: find_option() looks a word up in a constant table
 * and splits off a joined value, and take_option() stores the value through the row's callback,
 * noting modes and repeats. mixed_refusal() then judges the finished Options, because a rule such
 * as --seeds needing --check may depend on an option that comes later. Refusals travel as strings,
 * where an empty one means go on. The help text and the list of names are built from the same
 * table, so a new row shows up in both.
 */
#include "program/options.h"

#include <algorithm>
#include <array>

#include "generator/input_format.h"

#ifndef GRAPHGEN_VERSION
#error "GRAPHGEN_VERSION must be defined as the project's version, as a string"
#endif

namespace graphgen {

namespace {

// Given to escaped() for each value quoted in a message here, so that the messages share one
// bound.
constexpr std::size_t kOptionBytesShown = 32;

/// Every option, in the order --help lists them, each with where what it
/// says goes.
constexpr std::array<Option, 19> kOptions = {{
    {OptionKind::kOutput, "-o", "--output", "FILE",
     "write to FILE, which appears whole or not at all",
     [](Options& o, std::string value) { o.output = std::move(value); },
     "the case goes to one file"},
    {OptionKind::kGroups, "", "--groups", "FILE", "also write the K groups to FILE",
     [](Options& o, std::string value) { o.groups = std::move(value); },
     "the groups go to one file"},
    {OptionKind::kLineBuffered, "", "--line-buffered", "",
     "write each line by itself, not in blocks",
     [](Options& o, std::string) { o.line_buffered = true; }, nullptr},
    {OptionKind::kEol, "", "--eol", "lf|crlf", "end the lines with LF or CR LF",
     [](Options& o, std::string value) { o.line_end = std::move(value); }, nullptr},
    {OptionKind::kFit, "", "--fit", "next", "for a seed that does not fit, the next one that does",
     [](Options& o, std::string value) { o.fit = std::move(value); }, nullptr},
    {OptionKind::kShuffle, "", "--shuffle", "",
     "write the edge lines in a random order of their own",
     [](Options& o, std::string) { o.shuffle = true; }, nullptr},
    {OptionKind::kInvalid, "", "--invalid", "KIND",
     "plant a fault a validator must find (list: kinds)",
     [](Options& o, std::string value) { o.invalid = std::move(value); }, nullptr},
    {OptionKind::kExport, "", "--export", "dot|json",
     "the case and its groups, for Graphviz or networkx",
     [](Options& o, std::string value) { o.export_format = std::move(value); }, nullptr},
    {OptionKind::kDigest, "", "--digest", "", "print the case's SHA-256, as sha256sum does",
     [](Options&, std::string) {}, nullptr},
    {OptionKind::kCheck, "", "--check", "FILE",
     "is FILE the case? with no N M K, find what makes it",
     [](Options& o, std::string value) { o.check = std::move(value); }, nullptr},
    {OptionKind::kSeeds, "", "--seeds", "A..B", "with --check=FILE and no N M K, try these seeds",
     [](Options& o, std::string value) { o.seeds = std::move(value); }, nullptr},
    {OptionKind::kStats, "", "--stats", "", "print a summary of the case instead of it",
     [](Options&, std::string) {}, nullptr},
    {OptionKind::kSize, "", "--size", "", "print the case's size in bytes, as wc -c counts it",
     [](Options&, std::string) {}, nullptr},
    {OptionKind::kFittingSeeds, "", "--fitting-seeds", "A..B",
     "print the seeds in A..B that fit the groups",
     [](Options& o, std::string value) { o.fitting = std::move(value); }, nullptr},
    {OptionKind::kJobs, "", "--jobs", "N", "search on N threads (default: all this may use)",
     [](Options& o, std::string value) { o.jobs = std::move(value); }, nullptr},
    {OptionKind::kSelfTest, "", "--self-test", "",
     "check that this build makes the cases it should", [](Options&, std::string) {}, nullptr},
    {OptionKind::kHelp, "-h", "--help", "", "print this help and exit",
     [](Options& o, std::string) { o.whole = Action::kHelp; }, nullptr},
    {OptionKind::kVersion, "", "--version", "", "print the version and exit",
     [](Options& o, std::string) { o.whole = Action::kVersion; }, nullptr},
    {OptionKind::kEndOfOptions, "", "--", "", "end the options",
     [](Options& o, std::string) { o.options_ended = true; }, nullptr},
}};

// The six flags stand in the order of Mode's fields: -o, --groups, --eol, --fit, --shuffle,
// --line-buffered. The --fitting-seeds row, for example, takes only -o and --line-buffered of
// these. An empty text in the third column leaves the reason out of a refusal. Keep one row for
// each kind: mode_of() stops at the first match, and take_option() compares rows by address.
constexpr std::array<Mode, 8> kModes = {{
    {OptionKind::kInvalid, "--invalid", "", true, true, false, true, true, true},
    {OptionKind::kExport, "--export", "", true, true, false, true, true, true},
    {OptionKind::kDigest, "--digest", "", true, true, true, true, true, false},
    {OptionKind::kStats, "--stats", "", true, true, true, true, true, false},
    {OptionKind::kSize, "--size", "", true, true, true, true, true, false},
    {OptionKind::kCheck, "--check", "a verdict, not a case", false, false, true, true, true, false},
    {OptionKind::kFittingSeeds, "--fitting-seeds", "seeds, not a case", true, false, false, false,
     false, true},
    {OptionKind::kSelfTest, "--self-test", "a verdict, not a case", false, false, false, false,
     false, false},
}};

// The pointer leads into a constant array, so Options can hold it for as long as the program runs.
const Mode* mode_of(OptionKind kind) {
  for (const Mode& mode : kModes) {
    if (mode.kind == kind) {
      return &mode;
    }
  }
  // An option without a row here, such as -o or --seeds, is no mode and never conflicts as one.
  return nullptr;
}

}  // namespace

// Tries each row in three forms: the exact name, the short name with its value attached, and the
// long name followed by '='. `value` is a view into `word`, so it is good only while the
// characters behind `word` are.
const Option* find_option(std::string_view word, std::string_view& value, bool& joined) {
  for (const Option& option : kOptions) {
    const std::string_view long_name = option.long_name;
    const std::string_view short_name = option.short_name;
    // Set anew for each row, so an exact match, or no match at all, leaves false and an empty
    // value whatever the caller passed in.
    joined = false;
    value = {};
    // Most rows have "" as their short name; without the test for it, an empty word would match
    // the first such row, --groups.
    if (word == long_name || (!short_name.empty() && word == short_name)) {
      return &option;
    }
    // An option that takes no value matches by its whole name only, so "--digest=x" goes on
    // through the table and finds nothing.
    if (*option.value == '\0') {
      continue;
    }
    // An empty short name is a prefix of every word, so it has to be ruled out here too.
    // "-ocase.in" gives "case.in": all that follows the two characters is the value.
    if (!short_name.empty() && word.substr(0, short_name.size()) == short_name) {
      value = word.substr(short_name.size());
      joined = true;
      return &option;
    }
    // The '=' must come right after the full name, so neither "--out" nor "--outputs" passes for
    // --output. "--output=" does match, with an empty value but `joined` true, which tells it from
    // a bare "--output".
    if (word.size() > long_name.size() && word.substr(0, long_name.size()) == long_name &&
        word[long_name.size()] == '=') {
      value = word.substr(long_name.size() + 1);
      joined = true;
      return &option;
    }
  }
  return nullptr;
}

std::string take_option(const Option& option, std::string_view word, std::string value, bool joined,
                        Options& options) {
  // Rows without a reason in `once` are not tracked: after "--eol=lf --eol=crlf" the second value
  // has simply replaced the first. The kind is compared, not the word, so "-o a --output=b" counts
  // as given twice. The refusal returns before anything in `options` changes.
  if (option.once != nullptr) {
    // A second -o would leave the first file unwritten, silently.
    if (std::count(options.given.begin(), options.given.end(), option.kind) > 0) {
      return std::string(option.long_name) + " is given twice, read " +
             escaped(value, kOptionBytesShown) + " the second time: " + option.once;
    }
    options.given.push_back(option.kind);
  }
  // The same mode given again is no conflict. The first different one is kept for mixed_refusal()
  // to report, and a third changes nothing, so the message names the first two in the order they
  // were given.
  if (const Mode* mode = mode_of(option.kind)) {
    if (options.mode == nullptr) {
      options.mode = mode;
    } else if (options.mode != mode && options.second_mode == nullptr) {
      options.second_mode = mode;
    }
  }
  // A value from the next word that also reads as a number may have been meant as N. "--groups 20
  // 10 3" leaves the note "--groups took 20 as its FILE (write --groups=FILE)", which refuses
  // nothing by itself. A joined value leaves no such doubt, and only the first note is kept.
  if (!joined && *option.value != '\0' && options.took_number.empty() &&
      read_argument(value, "a FILE").refusal.empty()) {
    options.took_number = std::string(word) + " took " + escaped(value, kOptionBytesShown) +
                          " as its " + option.value + " (write " + option.long_name + "=" +
                          option.value + ")";
  }
  // Moves `value` away, so it has to come after the messages above that quote it.
  option.take(options, std::move(value));
  return {};
}

// Reports the first broken rule only. Two modes are refused first, so the rules after that can
// rely on there being one mode at most.
std::string mixed_refusal(const Options& options, bool numbers) {
  // take_option() sets second_mode only once mode is set, so mode needs no null test here.
  if (options.second_mode != nullptr) {
    return std::string(options.mode->name) + " and " + options.second_mode->name +
           " do not go together";
  }
  // --check=FILE with no N M K looks for the parameter line that makes FILE.
  const bool search =
      options.mode != nullptr && options.mode->kind == OptionKind::kCheck && !numbers;
  // An optional holds a value even after "--seeds=", so an option given with nothing in it is
  // still refused where it does not belong.
  if (options.seeds && !search) {
    return "--seeds goes with --check=FILE and no N M K";
  }
  // With --fitting-seeds, --jobs passes whether or not there are numbers; with --check it depends
  // on `numbers`.
  if (options.jobs && !search &&
      (options.mode == nullptr || options.mode->kind != OptionKind::kFittingSeeds)) {
    return "--jobs goes with the searches: --check=FILE with no N M K, and --fitting-seeds";
  }
  // This rule and the two after it cannot come from kModes: the --check row allows --eol, --fit
  // and --shuffle, which is right with N M K, and only the search without them takes none of the
  // three.
  if (options.line_end && search) {
    return "--check=FILE alone takes the line ends of FILE: it takes no --eol";
  }
  if (options.fit && search) {
    return "--check=FILE alone finds the seed that made FILE: it takes no --fit";
  }
  if (options.shuffle && search) {
    return "--check=FILE alone does not search shuffled cases: give N M K [SEED] with --shuffle "
           "to check one";
  }
  // Without a mode the plain case is written, and the remaining rules, which all come from a
  // mode's row, do not apply.
  if (options.mode == nullptr) {
    return {};
  }
  const Mode& mode = *options.mode;
  // Gives "--check writes a verdict, not a case: it takes no -o or --groups"; with an empty `what`
  // the middle part drops out.
  const std::string writes = *mode.what != '\0' ? std::string(" writes ") + mode.what + ":" : "";
  // A mode that takes -o can only get here through --groups, so only that is named. The wording
  // relies on no row taking --groups but not -o.
  if ((!mode.output && !options.output.empty()) || (!mode.groups && !options.groups.empty())) {
    return std::string(mode.name) + writes + " it takes no " +
           (mode.output ? "--groups" : "-o or --groups");
  }
  if (!mode.line_end && options.line_end) {
    return std::string(mode.name) + " takes no --eol";
  }
  if (!mode.fit && options.fit) {
    return std::string(mode.name) + " takes no --fit";
  }
  if (!mode.shuffle && options.shuffle) {
    return std::string(mode.name) + " takes no --shuffle";
  }
  if (!mode.line_buffered && options.line_buffered) {
    return std::string(mode.name) +
           " writes no case to standard output: it takes no "
           "--line-buffered";
  }
  return {};
}

// One name for each row, "--" included; the test of the help text counts on that.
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
  // A missing short name and its comma are replaced by four spaces, so each long name starts at
  // index 6.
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
    // "  -o, --output=FILE" is 19 wide and gets 7 spaces, then the two below, so its description
    // starts at index 28. The comparison keeps the unsigned subtraction from wrapping to a huge
    // count if a name is ever wider than the column.
    text.append(width < kNameColumn ? kNameColumn - width : 0, ' ');
    text += "  ";
    text += option.help;
    text += '\n';
  }
  // These limits are plain text, not computed from the checks, so a changed limit has to be
  // changed here too. For K = 3 they read 4 <= M <= 32768 and N >= 11, with every seed fitting
  // from N = 14 on.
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
         "Without the case, --digest, --stats, --size, --check and --self-test print\n"
         "one line or a few; the default line end is LF, CR LF on Windows.\n"
         "\n"
         "Exit status: 0 the case was written (for --check, FILE is the case); 1\n"
         "reading or writing failed, or --check or --self-test found other bytes; 2\n"
         "the input was refused and nothing was written; 128+S stopped by signal S,\n"
         "with whole lines written. The manual page (man graphgen) says more.\n";
}

// The three literals are joined at compile time, so the macro has to expand to a string literal.
std::string version_text() {
  return "graphgen " GRAPHGEN_VERSION "\n";
}

}  // namespace graphgen
