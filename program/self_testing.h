#ifndef GRAPHGEN_PROGRAM_SELF_TESTING_H_
#define GRAPHGEN_PROGRAM_SELF_TESTING_H_

#include <cstddef>
#include <string>

#include "generator/outcome.h"
#include "generator/run.h"
#include "program/job.h"

namespace graphgen {

/// One case the self-test makes, with the SHA-256 that every build must
/// give it: the digest locked for its row in the project's table of
/// outputs, which every version since 1.0.0 has written.
struct BuiltInCase {
  bool from_input;     // the text is standard input; otherwise the arguments, split at spaces
  const char* text;    // exactly as that row gives it
  const char* sha256;  // of the case's bytes, with LF line ends unless the arguments say --eol
};

/// The cases of the self-test.
extern const BuiltInCase kBuiltInCases[];
extern const std::size_t kBuiltInCaseCount;

/// The SHA-256 of `built_in`'s case as this build makes it, written one
/// line a call (`in_blocks` false) or in blocks, as the program writes
/// either form; empty, with `refusal` set, when this build refuses it.
std::string built_in_digest(const BuiltInCase& built_in, bool in_blocks, Tables& tables,
                            std::string& refusal);

/// --self-test: makes every case of `cases` (the built-in ones unless
/// given) in memory, in both forms, and prints "graphgen X.Y.Z: all N cases
/// match on this build"; or names the first that differs, a mismatch.
[[nodiscard]] Outcome self_test(Streams& streams, Tables& tables,
                                const BuiltInCase* cases = kBuiltInCases,
                                std::size_t count = kBuiltInCaseCount);

}  // namespace graphgen

#endif  // GRAPHGEN_PROGRAM_SELF_TESTING_H_
