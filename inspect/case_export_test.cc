#include "inspect/case_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/group_listing.h"
#include "tests/support/test_cases.h"
#include "tests/support/test_support.h"

namespace graphgen {
namespace {

struct Exported {
  std::string text;     // the export
  std::string case_of;  // the case, as written
  std::string groups;   // its groups, as --groups writes them
};

Exported exported(ExportFormat format, const CaseParameters& params, std::uint32_t seed = 2003,
                  bool shuffled = false) {
  // Each write draws the edges afresh from the stream, which starts anew
  // with each prepare().
  Tables tables{};
  const EdgeOrder order{shuffled, seed};
  StringSink out;
  StringSink case_out;
  StringSink groups_out;
  EXPECT_TRUE(prepare(params, tables, seed).ok());
  EXPECT_TRUE(write_export(format, params, tables, order, out).ok());
  EXPECT_TRUE(prepare(params, tables, seed).ok());
  EXPECT_TRUE(write_case(params, tables, case_out, order).ok());
  EXPECT_TRUE(write_groups(params.k, tables, groups_out).ok());
  return {out.text(), case_out.text(), groups_out.text()};
}

/// The edge lines of a case, "a b" each.
std::vector<std::string> edge_lines(const std::string& text) {
  std::vector<std::string> lines = lines_of(text);
  lines.erase(lines.begin());  // the header
  return lines;
}

/// For each line of `text` that starts with `before` and ends with
/// `after`, or with `after` and a comma, what stands between them.
std::vector<std::string> between(const std::string& text, const std::string& before,
                                 const std::string& after) {
  std::vector<std::string> found;
  for (std::string line : lines_of(text)) {
    if (!line.empty() && line.back() == ',') {
      line.pop_back();
    }
    if (line.size() >= before.size() + after.size() && line.rfind(before, 0) == 0 &&
        line.compare(line.size() - after.size(), after.size(), after) == 0) {
      found.push_back(line.substr(before.size(), line.size() - before.size() - after.size()));
    }
  }
  return found;
}

/// `text` with each `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

/// A DOT export read back: its clusters hold the labels of --groups in
/// their order, each captioned with its counts, and its edges are the
/// case's edge lines in their order, repeated ones and all.
TEST(CaseExportTest, DotHoldsTheGroupsAsClustersAndTheEdgeLinesInOrder) {
  for (const auto& [params, shuffled] :
       {std::pair{CaseParameters{20, 10, 3}, false}, std::pair{CaseParameters{30, 400, 1}, false},
        std::pair{CaseParameters{150, 120, 20}, true}}) {
    SCOPED_TRACE(spelled(params, "", " ", " "));
    const Exported made = exported(ExportFormat::kDot, params, 2003, shuffled);
    std::vector<std::string> edges;
    for (const std::string& edge : between(made.text, "  ", ";")) {
      if (edge.find(" -- ") != std::string::npos) {
        edges.push_back(replaced(edge, " -- ", " "));
      }
    }
    EXPECT_EQ(edges, edge_lines(made.case_of));
    // The labels of each cluster, one line of --groups each.
    std::string groups;
    bool in_cluster = false;
    for (const std::string& line : lines_of(made.text)) {
      if (line.rfind("  subgraph cluster_", 0) == 0) {
        in_cluster = true;
      } else if (line == "  }") {
        groups.back() = '\n';
        in_cluster = false;
      } else if (in_cluster && line.find("label=") == std::string::npos) {
        groups += replaced(replaced(line.substr(4), "; ", " "), ";", " ");
      }
    }
    EXPECT_EQ(groups, made.groups);
    EXPECT_EQ(made.text.rfind("graph graphgen {\n", 0), 0u);
    EXPECT_EQ(made.text.substr(made.text.size() - 2), "}\n");
  }
}

/// The captions of 20 10 3: its groups of 5, 6 and 9 vertices with 3, 4
/// and 3 edges, and the parameter line, --shuffle in it where given.
TEST(CaseExportTest, DotCaptionsNameTheCaseAndEachGroupsCounts) {
  const std::string dot = exported(ExportFormat::kDot, {20, 10, 3}).text;
  std::vector<std::string> captions = between(dot, "  label=\"", "\";");
  for (const std::string& caption : between(dot, "    label=\"", "\";")) {
    captions.push_back(caption);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "graphgen 20 10 3 2003: 20 vertices, 10 edges, 3 groups",
                          "group 1: 5 vertices, 3 edges", "group 2: 6 vertices, 4 edges",
                          "group 3: 9 vertices, 3 edges"}));
  EXPECT_NE(exported(ExportFormat::kDot, {2, 1, 1}, 7, true)
                .text.find("label=\"graphgen --shuffle 2 1 1 7: 2 vertices, 1 edge, 1 group\""),
            std::string::npos);
  // With no groups the vertices stand alone.
  EXPECT_EQ(
      between(exported(ExportFormat::kDot, {3, 0, 0}).text, "  ", ";"),
      (std::vector<std::string>{"label=\"graphgen 3 0 0 2003: 3 vertices, 0 edges, 0 groups\"",
                                "labelloc=t", "1", "2", "3"}));
}

/// The JSON export of 20 10 3, read line by line: its partition is the
/// case's groups, each vertex is listed once with its group, and its links
/// are the edge lines in order, the last without a comma.
TEST(CaseExportTest, JsonHoldsTheNodesWithTheirGroupsAndTheEdgeLines) {
  const Exported made = exported(ExportFormat::kJson, {20, 10, 3});
  std::vector<std::string> links;
  for (const std::string& link : between(made.text, "    {\"source\": ", "}")) {
    links.push_back(replaced(link, ", \"target\": ", " "));
  }
  EXPECT_EQ(links, edge_lines(made.case_of));
  EXPECT_NE(made.text.find("{\"source\": 5, \"target\": 1}\n  ]\n}\n"), std::string::npos);
  std::string groups;
  for (const std::string& group : between(made.text, "      [", "]")) {
    groups += replaced(group, ", ", " ") + "\n";
  }
  EXPECT_EQ(groups, made.groups);
  // Vertex 3 stands in group 1, 2 in group 2 and 1 in group 3.
  const std::vector<std::string> nodes = between(made.text, "    {\"id\": ", "}");
  ASSERT_EQ(nodes.size(), 20u);
  EXPECT_EQ(nodes[0], "1, \"group\": 3");
  EXPECT_EQ(nodes[1], "2, \"group\": 2");
  EXPECT_EQ(nodes[2], "3, \"group\": 1");
  EXPECT_NE(made.text.find("\"name\": \"graphgen 20 10 3 2003\""), std::string::npos);
}

/// Beyond a million edges an export is refused; up to it, not.
TEST(CaseExportTest, RefusesMoreEdgesThanTheToolsTake) {
  EXPECT_TRUE(export_refusal({30000, kMostExportedEdges, 1}).empty());
  EXPECT_NE(export_refusal({30000, kMostExportedEdges + 1, 1}).find("1000000"), std::string::npos);
  ExportFormat format = ExportFormat::kDot;
  EXPECT_TRUE(find_export_format("json", format));
  EXPECT_EQ(format, ExportFormat::kJson);
  EXPECT_FALSE(find_export_format("svg", format));
}

}  // namespace
}  // namespace graphgen
