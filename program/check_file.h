#ifndef GRAPHGEN_PROGRAM_CHECK_FILE_H_
#define GRAPHGEN_PROGRAM_CHECK_FILE_H_

#include "generator/outcome.h"
#include "generator/run.h"
#include "program/command_line.h"
#include "program/job.h"

namespace graphgen {

/// --check=FILE N M K [SEED]: compares FILE with the case `params`, which
/// prepare() accepted into `tables`, its edge lines in `order`, as it is
/// made, and prints the verdict on standard output: success when FILE is
/// the case, kMismatch when it is not. A FILE that cannot be read is an
/// I/O error.
[[nodiscard]] Outcome check_case(const CommandLine& command, const CaseParameters& params,
                                 const EdgeOrder& order, Streams& streams, Tables& tables);

/// --check=FILE alone: looks for the parameter line that makes FILE, the
/// n and m of its header with k = 0..200, with the default seed or each of
/// --seeds' range, and prints it ("20 10 3", or "20 10 3 77" for a seed of
/// the range); kMismatch, with a line that says so, when none does. Each
/// try stops at its first byte that differs from FILE.
[[nodiscard]] Outcome identify_case(const CommandLine& command, Streams& streams, Tables& tables);

/// The parameter line of a case: "n m k", and the seed where one was given.
std::string parameter_line(const CaseParameters& params, bool seed_given, std::uint32_t seed);

}  // namespace graphgen

#endif  // GRAPHGEN_PROGRAM_CHECK_FILE_H_
