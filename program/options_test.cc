/*
 * Checks the options table through the functions that read it. One test takes the help text apart
 * again into lines and columns, and the other looks up words in each accepted form and some that
 * must find nothing.
 */
#include "program/options.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace graphgen {
namespace {

TEST(Help, EachOptionsDescriptionStartsInOneColumnOrTwoSpacesAfterALongName) {
  // "  -o, --output=FILE         write ...": names from the third column,
  // the widest "      --fitting-seeds=A..B" (26), then the descriptions
  // from index 28, each line within 80 columns.
  const std::string help = usage_text();
  std::size_t options = 0;
  for (std::size_t at = 0, end = 0; at < help.size(); at = end + 1) {
    end = help.find('\n', at);
    const std::string line = help.substr(at, end - at);
    // Passes over the usage and limits text: "  K = 0:" has no dash at index 2, and the usage
    // lines have no "--" at index 6.
    if (line.rfind("  -", 0) != 0 && line.rfind("      --", 0) != 0) {
      continue;
    }
    ++options;
    // The first dash is at index 2 or 6. Four further on is the start of the long name after "-o,
    // ", or index 10 where there is no short name, so the space found is past the name in both
    // layouts, even for the bare "--".
    const std::size_t name_end = line.find(' ', line.find("-", 2) + 4);
    const std::size_t description = line.find_first_not_of(' ', name_end);
    EXPECT_EQ(description, 28u) << line;
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_EQ(options, option_names().size());  // every option has its line
}

TEST(Options, EachNameFindsItsRowWithItsValueJoinedOrNot) {
  struct Row {
    const char* word;
    const char* long_name;  // nullptr: no option
    const char* value;
    bool joined;
  };
  for (const Row& row :
       {Row{"-o", "--output", "", false}, Row{"-ocase.in", "--output", "case.in", true},
        Row{"--output=case.in", "--output", "case.in", true},
        Row{"--output=", "--output", "", true}, Row{"--groups", "--groups", "", false},
        Row{"--help", "--help", "", false}, Row{"-h", "--help", "", false},
        Row{"--", "--", "", false}, Row{"--digest=x", nullptr, "", false},
        Row{"--out", nullptr, "", false}, Row{"-x", nullptr, "", false}}) {
    SCOPED_TRACE(row.word);
    std::string_view value;
    bool joined = false;
    const Option* option = find_option(row.word, value, joined);
    // For a word that names no option only the null result counts; the row's other fields are not
    // compared.
    if (row.long_name == nullptr) {
      EXPECT_EQ(option, nullptr);
      continue;
    }
    ASSERT_NE(option, nullptr);
    EXPECT_STREQ(option->long_name, row.long_name);
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(joined, row.joined);
  }
}

}  // namespace
}  // namespace graphgen
