#ifndef GRAPHGEN_INSPECT_PLANTED_FAULT_H_
#define GRAPHGEN_INSPECT_PLANTED_FAULT_H_

// A case with one fault planted, for a setter to test an input validator
// with: the case's own lines, passed on with one line changed, added or
// removed, or with other line ends.

#include <cstdint>
#include <string>
#include <string_view>

#include "generator/line_sink.h"
#include "generator/run.h"

namespace graphgen {

/// The faults --invalid plants, each one that a validator must reject and
/// that validators are known to let through.
enum class FaultKind {
  kLoop,            // an edge from a vertex to itself
  kLabelZero,       // a label 0
  kLabelAboveN,     // a label n+1
  kLabelWraps,      // a label 65536 above a true one: the same in 16 bits
  kMissingLine,     // one edge line fewer than the header says
  kExtraLine,       // one edge line more than the header says
  kHeaderM,         // a header whose m is one more than the edge lines
  kCrLfEnds,        // CR LF line ends
  kTrailingSpace,   // a space before a line end
  kDoubleSpace,     // two spaces between the labels
  kTab,             // a tab between the labels
  kLeadingSpace,    // a space before the first label
  kLeadingZero,     // a label written with a 0 before it
  kPlusSign,        // a label written with a + before it
  kNotANumber,      // a label with a letter after its digits
  kNoFinalNewline,  // the last line without its line end
  kEmptyLastLine,   // an empty line after the last
};

/// A kind, its name on the command line and what it plants, for
/// --invalid=list.
struct FaultKindName {
  FaultKind kind;
  const char* name;
  const char* what;
};

/// The kind named `name`, or nullptr.
const FaultKindName* find_fault_kind(std::string_view name);

/// What --invalid=list prints: each kind's name and what it plants, a line
/// each, ending in a newline.
std::string fault_kinds_text();

/// Whether a fault of `kind` goes into an edge line, so that a case with
/// no edge lines has no place for it.
bool needs_edge_line(FaultKind kind);

/// Empty where a fault of `kind` can be planted in the case of `params`,
/// and otherwise why not.
std::string fault_refusal(FaultKind kind, const CaseParameters& params);

/// Where a fault goes: the edge line, 0 for the first after the header,
/// and which of its labels, 0 for the first. Drawn from the case's fault
/// stream, which n, m, k and the seed that made the case start.
struct FaultPlace {
  std::uint32_t line = 0;
  std::uint32_t label = 0;
};

/// The place of the fault in the case of `params` made with `seed`: the
/// first draw of fault_stream_of() is the line, below(m) (0 where m is
/// 0); the upper bit of the next 32-bit value, the label.
FaultPlace fault_place(const CaseParameters& params, std::uint32_t seed);

/// A sink that passes the lines of a case on to `out` with one fault of
/// `kind` planted at `place`. `out` ends the lines: with LF, and with CR
/// LF for kCrLfEnds, which is that fault. Lines reach `out` one call each, and
/// those of kNoFinalNewline's last line and of kEmptyLastLine are not
/// lines that end in "\n": `out` passes on what it is given.
class FaultSink : public LineSink {
 public:
  FaultSink(FaultKind kind, const CaseParameters& params, FaultPlace place, LineSink& out);

  bool write_line(std::string_view line) override;
  bool flush() override { return out_.flush(); }
  std::string error_message() const override { return out_.error_message(); }

 private:
  /// `line`, the edge line with the fault, which ends in "\n".
  std::string planted(std::string_view line) const;

  FaultKind kind_;
  CaseParameters params_;
  FaultPlace place_;
  LineSink& out_;
  std::int64_t next_line_ = -1;  // the edge line that comes next; -1 for the header
};

}  // namespace graphgen

#endif  // GRAPHGEN_INSPECT_PLANTED_FAULT_H_
