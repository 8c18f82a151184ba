/*
 * Writes three lines to a sink limited to two; the refused third must change neither text nor
 * count.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace graphgen {
namespace {

TEST(StringSink, RefusesLinesPastItsLimit) {
  StringSink sink(2);
  EXPECT_TRUE(sink.write_line("1 2\n"));
  EXPECT_TRUE(sink.write_line("3 4\n"));
  EXPECT_FALSE(sink.write_line("5 6\n"));
  EXPECT_EQ(sink.text(), "1 2\n3 4\n");
  EXPECT_EQ(sink.lines(), 2u);
}

}  // namespace
}  // namespace graphgen
