/*
 * Plants one chosen fault in a case while its lines pass through to another sink. The table of
 * kinds serves the lookup by name, the printed list and the refusal text. fault_place picks an
 * edge line and one of its two labels from the case's parameters and a seed; FaultSink then counts
 * the lines and changes the picked one, or the header or the end, as the kind asks. kCrLfEnds
 * changes no line here.
 */
#include "inspect/planted_fault.h"

#include <array>

#include "random_source/shuffle_stream.h"

namespace graphgen {

namespace {

/// Every kind, in the order --invalid=list prints them.
constexpr std::array<FaultKindName, 17> kFaultKinds = {{
    {FaultKind::kLoop, "loop", "an edge from a vertex to itself, \"u u\""},
    {FaultKind::kLabelZero, "label-zero", "a label 0"},
    {FaultKind::kLabelAboveN, "label-above-n", "a label N+1"},
    {FaultKind::kLabelWraps, "label-wraps",
     "a label 65536 above a true one, which a 16-bit read takes for it"},
    {FaultKind::kMissingLine, "missing-line", "one edge line fewer than the header's M"},
    {FaultKind::kExtraLine, "extra-line", "one edge line more than the header's M, a repeat"},
    {FaultKind::kHeaderM, "header-m", "a header whose M is one more than the edge lines"},
    {FaultKind::kCrLfEnds, "crlf", "CR LF line ends"},
    {FaultKind::kTrailingSpace, "trailing-space", "a space at the end of an edge line"},
    {FaultKind::kDoubleSpace, "double-space", "two spaces between the labels of an edge"},
    {FaultKind::kTab, "tab", "a tab between the labels of an edge"},
    {FaultKind::kLeadingSpace, "leading-space", "a space at the start of an edge line"},
    {FaultKind::kLeadingZero, "leading-zero", "a label with a 0 before it, \"07\""},
    {FaultKind::kPlusSign, "plus-sign", "a label with a + before it, \"+7\""},
    {FaultKind::kNotANumber, "not-a-number", "a label with a letter after it, \"7x\""},
    {FaultKind::kNoFinalNewline, "no-final-newline", "the last line without its line end"},
    {FaultKind::kEmptyLastLine, "empty-last-line", "an empty line after the last"},
}};

}  // namespace

// The match is exact, case included. The pointer is into the constant table, so it stays valid and
// is not the caller's to free; an unknown name gives null.
const FaultKindName* find_fault_kind(std::string_view name) {
  for (const FaultKindName& kind : kFaultKinds) {
    if (name == kind.name) {
      return &kind;
    }
  }
  return nullptr;
}

std::string fault_kinds_text() {
  // "loop              an edge ...": the names in a column as wide as the
  // widest, then two spaces.
  constexpr std::size_t kNameColumn = 16;
  std::string text;
  for (const FaultKindName& kind : kFaultKinds) {
    const std::string_view name = kind.name;
    text += name;
    // "loop" gets 12 spaces and "no-final-newline", 16 characters wide, none. The test keeps the
    // unsigned subtraction from wrapping to a huge count if a name is longer.
    text.append(name.size() < kNameColumn ? kNameColumn - name.size() : 0, ' ');
    text += "  ";
    text += kind.what;
    text += '\n';
  }
  return text;
}

// A kind not listed here counts as one that goes into an edge line, so a new kind for the header
// or the file's end has to be added to the list.
bool needs_edge_line(FaultKind kind) {
  switch (kind) {
    case FaultKind::kHeaderM:
    case FaultKind::kCrLfEnds:
    case FaultKind::kNoFinalNewline:
    case FaultKind::kEmptyLastLine:
      return false;
    default:
      return true;
  }
}

// An empty string means that the kind can be planted in this case.
std::string fault_refusal(FaultKind kind, const CaseParameters& params) {
  if (params.m > 0 || !needs_edge_line(kind)) {
    return {};
  }
  for (const FaultKindName& name : kFaultKinds) {
    if (name.kind == kind) {
      return std::string("--invalid=") + name.name +
             " goes into an edge line, and a case with M = 0 has none";
    }
  }
  return {};
}

FaultPlace fault_place(const CaseParameters& params, std::uint32_t seed) {
  ShuffleStream stream = fault_stream_of(params.n, params.m, params.k, seed);
  FaultPlace place;
  // The line is drawn before the label; the other order would move the fault for a given seed.
  // With M = 0 this draw is skipped, so no range of zero is asked for.
  place.line = params.m > 0 ? stream.below(static_cast<std::uint32_t>(params.m)) : 0;
  // The top bit of a 32-bit draw: 0 picks the first label, 1 the second.
  place.label = stream.next32() >> 31;
  return place;
}

FaultSink::FaultSink(FaultKind kind, const CaseParameters& params, FaultPlace place, LineSink& out)
    : kind_(kind), params_(params), place_(place), out_(out) {}

bool FaultSink::write_line(std::string_view line) {
  const std::int64_t index = next_line_++;
  // The last line is the header where there are no edge lines.
  const bool last = index == std::int64_t{params_.m} - 1 || (params_.m <= 0 && index == -1);
  if (index == -1 && kind_ == FaultKind::kHeaderM) {
    // Adding in 64 bits lets M = 2147483647 become 2147483648 instead of overflowing.
    const std::string header =
        std::to_string(params_.n) + " " + std::to_string(std::int64_t{params_.m} + 1) + "\n";
    return out_.write_line(header);
  }
  if (last && kind_ == FaultKind::kNoFinalNewline) {
    return out_.write_line(line.substr(0, line.size() - 1));
  }
  bool written = true;
  if (index == std::int64_t{place_.line} && needs_edge_line(kind_)) {
    // Reports success without writing, so that the run goes on to the lines after it.
    if (kind_ == FaultKind::kMissingLine) {
      return true;
    }
    written = kind_ == FaultKind::kExtraLine ? out_.write_line(line) && out_.write_line(line)
                                             : out_.write_line(planted(line));
  } else {
    written = out_.write_line(line);
  }
  if (written && last && kind_ == FaultKind::kEmptyLastLine) {
    written = out_.write_line("\n");
  }
  return written;
}

std::string FaultSink::planted(std::string_view line) const {
  const std::size_t space = line.find(' ');
  std::string first(line.substr(0, space));
  // Leaves out the space and the line feed: in "17 16\n" the space is at 2, and 6 - 2 - 2 gives
  // the two characters "16".
  std::string second(line.substr(space + 1, line.size() - space - 2));
  std::string& label = place_.label == 0 ? first : second;
  const char* separator = " ";
  switch (kind_) {
    // "17 16" becomes "17 17" with label 0 and "16 16" with label 1.
    case FaultKind::kLoop:
      (place_.label == 0 ? second : first) = label;
      break;
    case FaultKind::kLabelZero:
      label.assign(1, '0');
      break;
    case FaultKind::kLabelAboveN:
      label = std::to_string(std::int64_t{params_.n} + 1);
      break;
    case FaultKind::kLabelWraps:
      // 17 becomes 65553, whose low 16 bits are 17 again.
      label = std::to_string(std::stol(label) + 65536);
      break;
    case FaultKind::kLeadingZero:
      label.insert(0, 1, '0');
      break;
    case FaultKind::kPlusSign:
      label.insert(0, 1, '+');
      break;
    case FaultKind::kNotANumber:
      label.push_back('x');
      break;
    case FaultKind::kDoubleSpace:
      separator = "  ";
      break;
    case FaultKind::kTab:
      separator = "\t";
      break;
    // This space and the trailing one go to the line's edges, whichever label was picked.
    case FaultKind::kLeadingSpace:
      first.insert(0, 1, ' ');
      break;
    case FaultKind::kTrailingSpace:
      second.push_back(' ');
      break;
    default:
      break;
  }
  std::string text = std::move(first);
  text.append(separator).append(second).push_back('\n');
  return text;
}

}  // namespace graphgen
