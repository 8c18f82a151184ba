#ifndef GRAPHGEN_GENERATOR_RUN_H_
#define GRAPHGEN_GENERATOR_RUN_H_

#include <array>
#include <cstdint>
#include <string>

namespace graphgen {

class ByteSource;
class LineSink;

/// The three numbers that define a test case, exactly as read.
struct CaseParameters {
  std::int32_t n;  // vertex count
  std::int32_t m;  // edge count
  std::int32_t k;  // group count
};

/// Every table a run works on. Fixed sizes: they set the largest n and k.
struct Tables {
  std::array<std::int16_t, 30001> x;  // label of each vertex position 1..n; entry 0 unused
  std::array<std::int32_t, 201> c;    // vertex cuts: group i holds positions c[i-1]+1..c[i]
  std::array<std::int32_t, 201> d;    // edge cuts: group i receives d[i]-d[i-1] edges
};

/// Process exit statuses; scripts rely on these values.
enum class ExitStatus : int {
  kSuccess = 0,   // the whole test case was written
  kIoError = 1,   // standard input or output failed; output may hold whole lines only
  kRejected = 2,  // the input was refused; nothing was written to standard output
};

/// How a run ended. `message` is empty on success and otherwise one line of
/// text, without the program name or a newline, saying what went wrong.
struct RunOutcome {
  ExitStatus status;
  std::string message;
};

/// Reads n m k from `input` and hands them to generate(): checks them and, when
/// they are accepted, writes the test case to `out`, one line per call.
/// Nothing reaches `out` for rejected input. `tables` holds the labelling and
/// cut tables afterwards, for callers that want to inspect them.
RunOutcome run(ByteSource& input, LineSink& out, Tables& tables);

/// The part of run() after reading: checks `params`, which may hold any
/// values, then seeds the random stream and generates and writes the case.
RunOutcome generate(const CaseParameters& params, LineSink& out, Tables& tables);

}  // namespace graphgen

#endif  // GRAPHGEN_GENERATOR_RUN_H_
