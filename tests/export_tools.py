#!/usr/bin/env python3
"""--export through the tools it is for: Graphviz's dot must draw every
exported case of a table, and networkx must load each JSON export as a
multigraph with the case's edges, the case's vertices, and the groups of
--groups as its partition.

Usage: export_tools.py DOT COMMAND...   (graphgen run as COMMAND)
"""
import collections
import json
import subprocess
import sys
import tempfile

import networkx
from networkx.readwrite import json_graph

# The example; one vertex; no groups; the smallest groups; 20 groups of a
# few vertices, repeated edges among them; k = 1 with many; shuffled; one
# found by --fit=next.
LINES = [
    ["20", "10", "3"], ["1", "0", "1"], ["5", "0", "0"], ["7", "3", "2"], ["150", "120", "20"],
    ["30", "400", "1", "5"], ["--shuffle", "300", "1000", "10", "4"],
    ["--fit=next", "12", "10", "3", "3"],
]
# Too large for dot to lay out in a test's time (past a few thousand edges
# it takes minutes), but not to load.
LOADED_ONLY = [["--shuffle", "1000", "5000", "10", "4"], ["30000", "32768", "200"],
               ["30000", "200000", "1"]]


def run(command, *arguments, cwd=None):
    return subprocess.run(command + list(arguments), capture_output=True, check=True,
                          cwd=cwd).stdout


def edge_multiset(pairs):
    return collections.Counter(tuple(sorted(pair)) for pair in pairs)


def load(text):
    data = json.loads(text)
    try:
        return json_graph.node_link_graph(data, edges="links")  # networkx 3.4 and later
    except TypeError:
        return json_graph.node_link_graph(data)


def check_json(command, words, folder):
    """Whether networkx finds the case of `words` and its groups in the export."""
    case = run(command, "--eol=lf", "--groups=groups.txt", *words, cwd=folder)
    with open(f"{folder}/groups.txt", "rb") as listing:
        groups = [[int(label) for label in line.split()] for line in listing.read().splitlines()]
    lines = case.decode().splitlines()
    n, m = (int(word) for word in lines[0].split())
    edges = [tuple(int(label) for label in line.split()) for line in lines[1:]]
    graph = load(run(command, "--export=json", *words))
    problems = []
    if not isinstance(graph, networkx.MultiGraph) or graph.is_directed():
        problems.append("not an undirected multigraph")
    if sorted(graph.nodes) != list(range(1, n + 1)):
        problems.append("not the vertices 1..n")
    if graph.number_of_edges() != m or edge_multiset(graph.edges()) != edge_multiset(edges):
        problems.append("not the case's edges")
    if graph.graph.get("partition") != groups:
        problems.append("a partition other than --groups")
    for index, group in enumerate(groups, start=1):
        if any(graph.nodes[label].get("group") != index for label in group):
            problems.append(f"a vertex of group {index} not in it")
            break
    return problems


def check_dot(dot, command, words):
    drawn = subprocess.run([dot, "-Tsvg"], input=run(command, "--export=dot", *words),
                           capture_output=True)
    if drawn.returncode != 0 or drawn.stderr:
        return [f"dot: status {drawn.returncode}, {drawn.stderr.decode().strip()}"]
    return [] if b"</svg>" in drawn.stdout else ["dot wrote no picture"]


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    dot, command = argv[0], argv[1:]
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for words in LINES + LOADED_ONLY:
            problems = check_json(command, words, folder)
            if words in LINES:
                problems += check_dot(dot, command, words)
            for problem in problems:
                print(f"--export {' '.join(words)}: {problem}", file=sys.stderr)
            failed += bool(problems)
    total = len(LINES) + len(LOADED_ONLY)
    print(f"{total - failed} of {total} exports read by networkx as the case, "
          f"{len(LINES)} drawn by dot")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
