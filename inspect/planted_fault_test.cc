#include "inspect/planted_fault.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/test_cases.h"
#include "tests/support/test_support.h"

namespace graphgen {
namespace {

/// Whatever it is given, as a descriptor's sink passes it on: the last
/// line of no-final-newline has no "\n".
class TextSink : public LineSink {
 public:
  explicit TextSink(std::string_view line_end) : line_end_(line_end) {}
  bool write_line(std::string_view line) override {
    std::string buffer;
    text_ += line.empty() || line.back() != '\n' ? line : with_line_end(line, line_end_, buffer);
    return true;
  }
  std::string error_message() const override { return {}; }
  const std::string& text() const { return text_; }

 private:
  std::string_view line_end_;
  std::string text_;
};

/// The case of `params` and `seed`, with the fault of `kind` planted, or
/// without where `kind` is empty.
std::string made(const CaseParameters& params, std::uint32_t seed, const FaultKind* kind,
                 bool shuffled = false) {
  Tables tables{};
  EXPECT_TRUE(prepare(params, tables, seed).ok());
  const EdgeOrder order{shuffled, seed};
  TextSink out(kind != nullptr && *kind == FaultKind::kCrLfEnds ? kCrLf : kLf);
  if (kind == nullptr) {
    EXPECT_TRUE(write_case(params, tables, out, order).ok());
    return out.text();
  }
  FaultSink faults(*kind, params, fault_place(params, seed), out);
  EXPECT_TRUE(write_case(params, tables, faults, order).ok());
  return out.text();
}

/// Whether a strict reader of the case's format, as a validator should be,
/// takes `text` for a case of n vertices: two numbers a line, one space,
/// LF ends, as many edge lines as the header says, labels 1..n, no loop.
bool valid(const std::string& text, std::int32_t n) {
  const auto lines = parse_lines(text);
  if (!lines || lines->empty() || (*lines)[0].first != n ||
      static_cast<std::size_t>((*lines)[0].second) + 1 != lines->size()) {
    return false;
  }
  for (std::size_t i = 1; i < lines->size(); ++i) {
    const auto [a, b] = (*lines)[i];
    if (a < 1 || a > n || b < 1 || b > n || a == b) {
      return false;
    }
  }
  return true;
}

/// How a kind changes the lines.
enum class Change { kOneLine, kRemoved, kAdded, kHeader, kLineEnds, kLastEnd, kEmptyAdded };

struct FaultCase {
  FaultKind kind;
  Change change;
  /// For kOneLine: the edge line as planted, from the labels "a" and "b"
  /// of the valid one, the chosen one first.
  std::string (*planted)(const std::string& chosen, const std::string& other, bool first,
                         std::int32_t n);
};

std::string in_order(const std::string& chosen, const std::string& other, bool first) {
  return first ? chosen + " " + other : other + " " + chosen;
}

const FaultCase kFaultCases[] = {
    {FaultKind::kLoop, Change::kOneLine,
     [](const std::string& c, const std::string&, bool, std::int32_t) { return c + " " + c; }},
    {FaultKind::kLabelZero, Change::kOneLine,
     [](const std::string&, const std::string& o, bool f, std::int32_t) {
       return in_order("0", o, f);
     }},
    {FaultKind::kLabelAboveN, Change::kOneLine,
     [](const std::string&, const std::string& o, bool f, std::int32_t n) {
       return in_order(std::to_string(n + 1), o, f);
     }},
    {FaultKind::kLabelWraps, Change::kOneLine,
     [](const std::string& c, const std::string& o, bool f, std::int32_t) {
       return in_order(std::to_string(std::stoi(c) + 65536), o, f);
     }},
    {FaultKind::kLeadingZero, Change::kOneLine,
     [](const std::string& c, const std::string& o, bool f, std::int32_t) {
       return in_order("0" + c, o, f);
     }},
    {FaultKind::kPlusSign, Change::kOneLine,
     [](const std::string& c, const std::string& o, bool f, std::int32_t) {
       return in_order("+" + c, o, f);
     }},
    {FaultKind::kNotANumber, Change::kOneLine,
     [](const std::string& c, const std::string& o, bool f, std::int32_t) {
       return in_order(c + "x", o, f);
     }},
    {FaultKind::kTrailingSpace, Change::kOneLine,
     [](const std::string& c, const std::string& o, bool f, std::int32_t) {
       return in_order(c, o, f) + " ";
     }},
    {FaultKind::kLeadingSpace, Change::kOneLine,
     [](const std::string& c, const std::string& o, bool f, std::int32_t) {
       return " " + in_order(c, o, f);
     }},
    {FaultKind::kDoubleSpace, Change::kOneLine,
     [](const std::string& c, const std::string& o, bool f, std::int32_t) {
       return f ? c + "  " + o : o + "  " + c;
     }},
    {FaultKind::kTab, Change::kOneLine,
     [](const std::string& c, const std::string& o, bool f, std::int32_t) {
       return f ? c + "\t" + o : o + "\t" + c;
     }},
    {FaultKind::kMissingLine, Change::kRemoved, nullptr},
    {FaultKind::kExtraLine, Change::kAdded, nullptr},
    {FaultKind::kHeaderM, Change::kHeader, nullptr},
    {FaultKind::kCrLfEnds, Change::kLineEnds, nullptr},
    {FaultKind::kNoFinalNewline, Change::kLastEnd, nullptr},
    {FaultKind::kEmptyLastLine, Change::kEmptyAdded, nullptr},
};

/// The text the valid case's `lines` make with the fault of `fault`
/// planted at `place`, from the table's words for it.
std::string expected(std::vector<std::string> lines, const FaultCase& fault, FaultPlace place,
                     std::int32_t n) {
  const std::size_t at = place.line + 1;  // past the header
  std::string end = "\n";
  std::string after_last = "\n";
  switch (fault.change) {
    case Change::kOneLine: {
      const std::size_t space = lines[at].find(' ');
      const std::string a = lines[at].substr(0, space);
      const std::string b = lines[at].substr(space + 1);
      const bool first = place.label == 0;
      lines[at] = fault.planted(first ? a : b, first ? b : a, first, n);
      break;
    }
    case Change::kRemoved:
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    case Change::kAdded:
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
      break;
    case Change::kHeader:
      lines[0] = std::to_string(n) + " " + std::to_string(lines.size());
      break;
    case Change::kLineEnds:
      end = after_last = "\r\n";
      break;
    case Change::kLastEnd:
      after_last = "";
      break;
    case Change::kEmptyAdded:
      after_last = "\n\n";
      break;
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i] + (i + 1 < lines.size() ? end : after_last);
  }
  return text;
}

/// Each kind, planted in a few cases, differs from the valid case exactly
/// as the table says, read line by line from the valid one, and a strict
/// reader refuses it where it takes the valid one. Among them a case of
/// one edge line, whose last line is the one the fault is planted in.
TEST(PlantedFaultTest, EachKindChangesTheCaseAsItSaysAndAStrictReaderRefusesIt) {
  const std::vector<std::pair<CaseParameters, std::uint32_t>> lines = {
      {{20, 10, 3}, kDefaultState}, {{2, 1, 1}, 5}, {{1000, 5000, 10}, 42}, {{30000, 400, 1}, 7}};
  for (const FaultCase& fault : kFaultCases) {
    for (const auto& [params, seed] : lines) {
      SCOPED_TRACE(std::to_string(static_cast<int>(fault.kind)) + " in " +
                   spelled(params, "", " ", " ") + " " + std::to_string(seed));
      const std::string good = made(params, seed, nullptr);
      const std::string bad = made(params, seed, &fault.kind);
      ASSERT_TRUE(valid(good, params.n));
      EXPECT_FALSE(valid(bad, params.n));
      EXPECT_EQ(bad, expected(lines_of(good), fault, fault_place(params, seed), params.n));
    }
  }
}

/// A shuffled case gets its fault on the same line as the case in its
/// drawn order: the place has a stream of its own, and the shuffled order
/// is the valid shuffled case's.
TEST(PlantedFaultTest, AShuffledCaseGetsItsFaultInTheSameLine) {
  const CaseParameters params{1000, 5000, 10};
  const std::string good = made(params, 42, nullptr, true);
  const FaultKind kind = FaultKind::kLoop;
  EXPECT_EQ(made(params, 42, &kind, true),
            expected(lines_of(good), kFaultCases[0], fault_place(params, 42), params.n));
  EXPECT_NE(good, made(params, 42, nullptr));
}

/// The place depends on the parameter line, the seed among it, and reaches
/// every line and both labels.
TEST(PlantedFaultTest, ThePlaceIsDrawnFromTheParameterLine) {
  const CaseParameters params{20, 10, 3};
  std::set<std::uint32_t> lines;
  std::set<std::uint32_t> labels;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    const FaultPlace place = fault_place(params, seed);
    ASSERT_LT(place.line, 10u);
    lines.insert(place.line);
    labels.insert(place.label);
  }
  EXPECT_EQ(lines.size(), 10u);
  EXPECT_EQ(labels.size(), 2u);
  const FaultPlace one = fault_place({20, 10, 3}, 9);
  const FaultPlace again = fault_place({20, 10, 3}, 9);
  EXPECT_EQ(one.line, again.line);
  EXPECT_EQ(one.label, again.label);
}

/// With no edge line, the kinds that go into one are refused, and the
/// others change what there is: the header, its line end, or what follows.
TEST(PlantedFaultTest, ACaseWithoutEdgeLinesTakesOnlyTheKindsThatNeedNone) {
  for (const CaseParameters params : {CaseParameters{1, 0, 1}, CaseParameters{5, 0, 0}}) {
    for (const FaultCase& fault : kFaultCases) {
      EXPECT_EQ(fault_refusal(fault.kind, params).empty(), !needs_edge_line(fault.kind));
      EXPECT_TRUE(fault_refusal(fault.kind, {20, 10, 3}).empty());
    }
  }
  const std::pair<FaultKind, std::string_view> goldens[] = {
      {FaultKind::kHeaderM, "1 1\n"},
      {FaultKind::kCrLfEnds, "1 0\r\n"},
      {FaultKind::kNoFinalNewline, "1 0"},
      {FaultKind::kEmptyLastLine, "1 0\n\n"},
  };
  for (const auto& [kind, text] : goldens) {
    EXPECT_EQ(made({1, 0, 1}, kDefaultState, &kind), text);
  }
}

/// Every kind has a name that finds it and a line in the list.
TEST(PlantedFaultTest, EveryKindIsListedUnderANameThatFindsIt) {
  const std::vector<std::string> listed = lines_of(fault_kinds_text());
  ASSERT_EQ(listed.size(), std::size(kFaultCases));
  std::set<FaultKind> found;
  for (const std::string& line : listed) {
    const FaultKindName* kind = find_fault_kind(line.substr(0, line.find(' ')));
    ASSERT_NE(kind, nullptr) << line;
    EXPECT_NE(line.find(kind->what), std::string::npos);
    found.insert(kind->kind);
  }
  EXPECT_EQ(found.size(), listed.size());
  EXPECT_EQ(find_fault_kind("list"), nullptr);
  EXPECT_EQ(find_fault_kind("Loop"), nullptr);
}

}  // namespace
}  // namespace graphgen
