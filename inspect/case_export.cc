/*
 * Turns a case into a DOT or JSON document by running the ordinary case writer into a sink that
 * rewrites its lines. An ExportWriter supplies the text around the edges and the form of one edge;
 * EdgeExportSink drops the header, splits each edge line into two labels and passes the writer's
 * version to the real sink. write_export() ties these together as opening, edges, closing and
 * flush, stopping at the first failure. The opening is built whole in memory, while the edges
 * stream through one at a time.
 */
#include "inspect/case_export.h"

#include <algorithm>
#include <vector>

#include "generator/group_listing.h"

namespace graphgen {

namespace {

/// The case's parameter line, as a command makes it: "graphgen 20 10 3 2003".
std::string parameter_line(const CaseParameters& params, const EdgeOrder& order) {
  // Goes unescaped into quoted DOT and JSON strings, which works only while no part of it can hold
  // a quote or backslash.
  return std::string("graphgen ") + (order.shuffled ? "--shuffle " : "") +
         std::to_string(params.n) + " " + std::to_string(params.m) + " " +
         std::to_string(params.k) + " " + std::to_string(order.seed);
}

std::string counted(std::int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

/// The lines of an export that come before the edges, and after them, and
/// each edge's line, which takes the labels as the case writes them.
class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  virtual std::string opening(const CaseParameters& params, const Tables& tables,
                              const EdgeOrder& order) const = 0;
  // `last` is for formats that separate edges, as JSON does with commas; DOT ends each statement
  // by itself and ignores it.
  virtual std::string edge(std::string_view a, std::string_view b, bool last) const = 0;
  virtual std::string closing() const = 0;
};

/// Graphviz DOT: an undirected graph, which keeps repeated edges as edges
/// of their own, each group a cluster with its caption.
class DotWriter : public ExportWriter {
 public:
  std::string opening(const CaseParameters& params, const Tables& tables,
                      const EdgeOrder& order) const override {
    std::string text = "graph graphgen {\n  label=\"" + parameter_line(params, order) + ": " +
                       counted(params.n, "vertex", "vertices") + ", " +
                       counted(params.m, "edge", "edges") + ", " +
                       counted(params.k, "group", "groups") + "\";\n  labelloc=t;\n";
    if (params.k == 0) {
      // No groups: the vertices stand alone.
      for (std::int32_t label = 1; label <= params.n; ++label) {
        text += "  " + std::to_string(label) + ";\n";
      }
    }
    for (std::int32_t i = 1; i <= params.k; ++i) {
      const std::vector<std::int16_t> labels = group_labels(i, tables);
      // d holds running totals of edges, so a group's count is the step from the entry before: for
      // 20 10 3 the steps are 3, 4 and 3. Group 1 needs entry 0.
      text +=
          "  subgraph cluster_" + std::to_string(i) + " {\n    label=\"group " + std::to_string(i) +
          ": " + counted(static_cast<std::int64_t>(labels.size()), "vertex", "vertices") + ", " +
          counted(std::int64_t{tables.d[at(i)]} - tables.d[at(i - 1)], "edge", "edges") + "\";\n";
      // Ten labels a line.
      for (std::size_t at_label = 0; at_label < labels.size(); at_label += 10) {
        text += "   ";
        for (std::size_t j = at_label; j < std::min(labels.size(), at_label + 10); ++j) {
          text.append(" ").append(std::to_string(labels[j])).append(";");
        }
        text += "\n";
      }
      text += "  }\n";
    }
    return text;
  }
  std::string edge(std::string_view a, std::string_view b, bool) const override {
    return "  " + std::string(a) + " -- " + std::string(b) + ";\n";
  }
  std::string closing() const override { return "}\n"; }
};

/// networkx's node-link JSON of a multigraph, as node_link_graph() reads
/// it: the groups in the graph's "partition", as networkx's partition
/// graphs keep theirs, and each vertex's group by it.
class JsonWriter : public ExportWriter {
 public:
  std::string opening(const CaseParameters& params, const Tables& tables,
                      const EdgeOrder& order) const override {
    std::string text = "{\n  \"directed\": false,\n  \"multigraph\": true,\n  \"graph\": {\n";
    text += "    \"name\": \"" + parameter_line(params, order) + "\",\n";
    text += "    \"partition\": [";
    // Filled while the partition is written and read when the nodes are. Labels start at 1, hence
    // the extra slot, and 0 means no group, as when k is 0.
    std::vector<std::int32_t> group_of(static_cast<std::size_t>(params.n) + 1, 0);
    for (std::int32_t i = 1; i <= params.k; ++i) {
      const std::vector<std::int16_t> labels = group_labels(i, tables);
      // The comma comes before each group but the first, since JSON allows none after the last.
      text += i == 1 ? "\n      [" : ",\n      [";
      for (std::size_t j = 0; j < labels.size(); ++j) {
        text.append(j == 0 ? "" : ", ").append(std::to_string(labels[j]));
        group_of[static_cast<std::size_t>(labels[j])] = i;
      }
      text += "]";
    }
    text += params.k > 0 ? "\n    ]\n  },\n  \"nodes\": [\n" : "]\n  },\n  \"nodes\": [\n";
    for (std::int32_t label = 1; label <= params.n; ++label) {
      const std::int32_t group = group_of[static_cast<std::size_t>(label)];
      text += "    {\"id\": " + std::to_string(label) +
              (group > 0 ? ", \"group\": " + std::to_string(group) : std::string()) +
              (label < params.n ? "},\n" : "}\n");
    }
    return text + "  ],\n  \"links\": [\n";
  }
  std::string edge(std::string_view a, std::string_view b, bool last) const override {
    return "    {\"source\": " + std::string(a) + ", \"target\": " + std::string(b) +
           (last ? "}\n" : "},\n");
  }
  std::string closing() const override { return "  ]\n}\n"; }
};

/// Takes the case's lines and passes on, for each edge line, the writer's
/// line; the header line is dropped.
class EdgeExportSink : public LineSink {
 public:
  EdgeExportSink(const ExportWriter& writer, std::int32_t m, LineSink& out)
      : writer_(writer), m_(m), out_(out) {}
  bool write_line(std::string_view line) override {
    // The header counts too, so from here on seen_ - 1 is the number of the current edge, from 1.
    if (seen_++ == 0) {
      return true;  // the header
    }
    // For "5 1" and LF the space is at 1 and the size is 4, so the second label is 4 - 1 - 2 = 1
    // byte long. The 2 covers the space and a one-byte line end; CRLF would leave a CR in the
    // label.
    const std::size_t space = line.find(' ');
    return out_.write_line(writer_.edge(line.substr(0, space),
                                        line.substr(space + 1, line.size() - space - 2),
                                        seen_ - 1 == std::int64_t{m_}));
  }
  std::string error_message() const override { return out_.error_message(); }

 private:
  const ExportWriter& writer_;
  std::int32_t m_;
  LineSink& out_;
  std::int64_t seen_ = 0;
};

}  // namespace

// `format` is left as it was when the name is unknown.
bool find_export_format(std::string_view name, ExportFormat& format) {
  if (name == "dot") {
    format = ExportFormat::kDot;
    return true;
  }
  if (name == "json") {
    format = ExportFormat::kJson;
    return true;
  }
  return false;
}

std::string export_refusal(const CaseParameters& params) {
  if (params.m <= kMostExportedEdges) {
    return {};
  }
  return "--export writes at most " + std::to_string(kMostExportedEdges) +
         " edges, past which Graphviz and networkx take too long over a case, not " +
         std::to_string(params.m);
}

Outcome write_export(ExportFormat format, const CaseParameters& params, const Tables& tables,
                     const EdgeOrder& order, LineSink& out) {
  const DotWriter dot;
  const JsonWriter json;
  // The cast gives both branches one type, as the two writers do not convert to each other.
  const ExportWriter& writer =
      format == ExportFormat::kDot ? static_cast<const ExportWriter&>(dot) : json;
  if (!write_text_lines(writer.opening(params, tables, order), out)) {
    return Outcome::io_error(out.error_message());
  }
  EdgeExportSink edges(writer, params.m, out);
  // This draws the edges from the stream that prepare() starts, so the tables must be prepared
  // afresh for each export.
  if (Outcome written = write_case(params, tables, edges, order); !written.ok()) {
    return written;
  }
  // The flush comes last so that a failure to deliver buffered text is reported instead of
  // returned as success.
  if (!write_text_lines(writer.closing(), out) || !out.flush()) {
    return Outcome::io_error(out.error_message());
  }
  return Outcome::success();
}

}  // namespace graphgen
