#ifndef GRAPHGEN_PROGRAM_COMMAND_LINE_H_
#define GRAPHGEN_PROGRAM_COMMAND_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/line_sink.h"
#include "generator/run.h"
#include "inspect/case_export.h"
#include "inspect/planted_fault.h"

namespace graphgen {

/// What the arguments ask for.
enum class Action {
  kReadStandardInput,  // no arguments: n m k come from standard input
  kGenerate,           // n m k, and maybe a seed, came as arguments
  kHelp,               // --help: the usage goes to standard output
  kVersion,            // --version
  kFittingSeeds,       // --fitting-seeds=A..B N M K: the seeds in A..B that fit the groups
  kIdentify,           // --check=FILE alone: the N M K [SEED] that make FILE
  kSelfTest,           // --self-test: this build against the digests built in
  kListFaults,         // --invalid=list: the kinds of fault --invalid plants
  kRefuse,             // the arguments cannot be used; `message` says why
};

/// What a case run makes of its case (kReadStandardInput and kGenerate).
enum class Product {
  kCase,     // the case itself
  kDigest,   // --digest: its SHA-256, as sha256sum prints it
  kCheck,    // --check=FILE: whether FILE holds it
  kStats,    // --stats: a summary of it
  kSize,     // --size: its bytes, as wc -c counts them
  kInvalid,  // --invalid=KIND: the case with a fault planted
  kExport,   // --export=FORMAT: the case and its groups for another tool
};

/// The arguments read.
struct CommandLine {
  Action action;
  CaseParameters params;         // for kGenerate
  std::uint32_t state;           // for kGenerate: where the random stream starts
  std::string message;           // for kRefuse: one line, without the program name
  bool line_buffered = false;    // --line-buffered: one write per line
  std::string output;            // -o FILE: where the case goes; empty for standard output
  std::string groups;            // --groups=FILE: where the hidden groups go; empty for nowhere
  std::uint32_t first_seed = 0;  // for kFittingSeeds, and kIdentify with --seeds: the seeds
  std::uint32_t last_seed = 0;   // tried, first_seed..last_seed
  bool seed_given = false;       // for kGenerate: SEED was on the command line
  bool seeds_given = false;      // for kIdentify: --seeds=A..B
  unsigned jobs = 0;             // for kIdentify and kFittingSeeds: --jobs, 0 for every processor
  Product product = Product::kCase;
  std::string check;          // --check=FILE: the file compared with the case
  std::string_view line_end;  // --eol: kLf or kCrLf; empty for the system's own
  bool fit_next = false;      // --fit=next: a seed that does not fit gives the next that does
  bool shuffle = false;       // --shuffle: the edge lines in the order of the second stream
  FaultKind fault = FaultKind::kLoop;               // for kInvalid: what is planted
  ExportFormat export_format = ExportFormat::kDot;  // for kExport
};

/// Reads the arguments after the program name: none; "N M K [SEED]", each
/// one whole integer literal without a leading 0, N M K in 32 signed bits
/// and within the limits, SEED in 0..2^31-1; and options. "-" followed by a
/// digit is a number, any other argument that starts with "-" an option,
/// until "--". --line-buffered, -o FILE (--output=FILE), --groups=FILE and
/// --eol go with either form; --digest and --stats make something else of
/// the case, and take -o, --groups and --eol; --check=FILE takes --eol, and
/// alone --seeds; --fitting-seeds, --self-test, --help (-h) and --version
/// stand for the whole command. Two of those that make something else, or
/// an option with one that takes no such option, are refused. Reads
/// nothing else: standard input is left alone whenever there are numbers.
[[nodiscard]] CommandLine read_command_line(const std::vector<std::string_view>& arguments);

/// The refusal of an -o and a --groups that lead to one file, named `groups`
/// on the command line.
std::string same_file_refusal(const std::string& groups);

/// The refusal of a --groups named `groups` that leads to the file that
/// standard output already is, where the case goes.
std::string standard_output_refusal(const std::string& groups);

}  // namespace graphgen

#endif  // GRAPHGEN_PROGRAM_COMMAND_LINE_H_
