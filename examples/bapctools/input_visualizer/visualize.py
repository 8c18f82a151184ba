"""Draws a picture of a test case as testcase.png in the current folder.

A small case is drawn as a graph, one colour per connected component, its
isolated vertices included and labelled. A large one gets a summary instead:
how many components there are of each size, and how many vertices of each
degree. Needs Debian's python3-networkx and python3-matplotlib.
"""

import sys
from collections import Counter

import matplotlib

matplotlib.use("Agg")  # no display: draw into a file
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import LogFormatter  # noqa: E402
import networkx as nx  # noqa: E402

SMALL = 150  # up to this many vertices, the graph itself is drawn


def read_case(path):
    with open(path) as f:
        numbers = f.read().split()
    n, m = int(numbers[0]), int(numbers[1])
    ends = list(map(int, numbers[2 : 2 + 2 * m]))
    return n, list(zip(ends[0::2], ends[1::2]))


def components(n, edges):
    """The vertex sets of the connected components, largest first."""
    parent = list(range(n + 1))

    def root(v):
        while parent[v] != v:
            parent[v] = parent[parent[v]]
            v = parent[v]
        return v

    for a, b in edges:
        parent[root(a)] = root(b)
    sets = {}
    for v in range(1, n + 1):
        sets.setdefault(root(v), []).append(v)
    return sorted(sets.values(), key=len, reverse=True)


def draw_graph(n, edges, parts, title):
    graph = nx.Graph()
    graph.add_nodes_from(range(1, n + 1))
    graph.add_edges_from(edges)
    colour_of = {}
    palette = plt.get_cmap("tab20")
    for index, part in enumerate(parts):
        for v in part:
            colour_of[v] = palette(index % 20)
    # Fixed seed: the same case gives the same picture.
    layout = nx.spring_layout(graph, seed=1, k=1.5 / max(1, n) ** 0.5)
    figure, axes = plt.subplots(figsize=(8, 8))
    nx.draw_networkx_edges(graph, layout, ax=axes, alpha=0.5)
    nx.draw_networkx_nodes(
        graph, layout, ax=axes, node_size=220 if n <= 40 else 60,
        node_color=[colour_of[v] for v in graph.nodes()], edgecolors="black", linewidths=0.5)
    if n <= 60:
        nx.draw_networkx_labels(graph, layout, ax=axes, font_size=8)
    axes.set_title(title)
    axes.axis("off")
    return figure


def draw_summary(n, edges, parts, title):
    degree = Counter()
    for a, b in edges:
        degree[a] += 1
        degree[b] += 1
    figure, (sizes_axes, degrees_axes) = plt.subplots(1, 2, figsize=(12, 5))
    size_counts = Counter(len(part) for part in parts)
    sizes = sorted(size_counts)
    counts = [size_counts[s] for s in sizes]
    sizes_axes.vlines(sizes, 0.8, counts, color="tab:blue")
    sizes_axes.plot(sizes, counts, "o", color="tab:blue", markersize=3)
    sizes_axes.set_xlabel("component size (vertices; 1: isolated)")
    sizes_axes.set_ylabel("components")
    sizes_axes.set_xscale("log")
    sizes_axes.set_yscale("log")
    # Plain numbers on the log axes: 2, 3, 10, 100 rather than 2x10^0.
    for axis in (sizes_axes.xaxis, sizes_axes.yaxis):
        axis.set_major_formatter(LogFormatter())
        axis.set_minor_formatter(LogFormatter(minor_thresholds=(2, 1)))
    sizes_axes.set_ylim(bottom=0.8)
    sizes_axes.set_title("components by size")
    degree_counts = Counter(degree[v] for v in range(1, n + 1))
    degrees = sorted(degree_counts)
    degrees_axes.bar(degrees, [degree_counts[d] for d in degrees], width=1.0, color="tab:orange")
    degrees_axes.set_xlabel("degree (0: isolated)")
    degrees_axes.set_ylabel("vertices")
    degrees_axes.set_yscale("log")
    degrees_axes.yaxis.set_major_formatter(LogFormatter())
    degrees_axes.set_ylim(bottom=0.8)
    degrees_axes.set_title("vertices by degree")
    figure.suptitle(title)
    figure.tight_layout()
    return figure


def main():
    n, edges = read_case(sys.argv[1])
    parts = components(n, edges)
    isolated = sum(1 for part in parts if len(part) == 1)
    title = f"n = {n}, m = {len(edges)}: {len(parts)} components, {isolated} isolated vertices"
    draw = draw_graph if n <= SMALL else draw_summary
    draw(n, edges, parts, title).savefig("testcase.png", dpi=100)


if __name__ == "__main__":
    main()
