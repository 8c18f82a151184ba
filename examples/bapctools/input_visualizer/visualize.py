"""Draws a picture of a test case as testcase.png in the current folder.

Called as: visualize.py INPUT ANSWER. The hidden groups come from the file
graphgen's --groups writes beside the input (testcase.groups for
testcase.in: generators.yaml asks for it with --groups={name}.groups).
BAPCtools runs the generator and this visualizer in the same folder and
copies only the known files into data/, so the listing never reaches the
package.

A small case is drawn as its graph: each group in a region of its own, in a
colour of its own, its connected components side by side in the region,
told apart by the shape of their vertices; an edge made more than once is
drawn thicker, with its count. A large case gets a summary instead: the
vertices and edges of each group, the components by size, the vertices by
degree. Without a listing that fits the input (a test made by hand, or by
another program), the components are drawn without groups, and the title
says so. Needs Debian's python3-networkx and python3-matplotlib.
"""

import math
import sys
from collections import Counter
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # no display: draw into a file
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import FancyBboxPatch  # noqa: E402
from matplotlib.ticker import FuncFormatter, LogFormatter  # noqa: E402
import networkx as nx  # noqa: E402

SMALL = 150  # up to this many vertices, the graph itself is drawn
SHAPES = "os^Dvph8*<>"  # one per component of a group, in order of size


def read_case(path):
    with open(path) as f:
        numbers = f.read().split()
    n, m = int(numbers[0]), int(numbers[1])
    ends = list(map(int, numbers[2 : 2 + 2 * m]))
    return n, list(zip(ends[0::2], ends[1::2]))


def read_groups(path, n, edges):
    """The groups listed in PATH, a list of label lists, and None with the
    reason when there is no listing or it does not fit the case: then the
    picture must not claim groups it cannot know."""
    try:
        lines = Path(path).read_text().splitlines()
    except OSError:
        return None, "groups not known"
    groups = [list(map(int, line.split())) for line in lines]
    group_of = {}
    for index, group in enumerate(groups):
        for v in group:
            if not 1 <= v <= n or v in group_of:
                return None, f"{Path(path).name} does not fit this case"
            group_of[v] = index
    if groups and len(group_of) != n:
        return None, f"{Path(path).name} does not fit this case"
    if any(group_of.get(a, -1) != group_of.get(b, -2) for a, b in edges):
        return None, f"{Path(path).name} does not fit this case"
    return groups, None


def components(vertices, edges):
    """The connected components among VERTICES, largest first, each sorted;
    ties go to the smaller first label, so the picture is the same each time."""
    parent = {v: v for v in vertices}

    def root(v):
        while parent[v] != v:
            parent[v] = parent[parent[v]]
            v = parent[v]
        return v

    for a, b in edges:
        if a in parent and b in parent:
            parent[root(a)] = root(b)
    sets = {}
    for v in sorted(vertices):
        sets.setdefault(root(v), []).append(v)
    return sorted(sets.values(), key=lambda part: (-len(part), part[0]))


def counted(count, thing, things=None):
    return f"{count} {thing if count == 1 else (things or thing + 's')}"


def grid(count, width, height):
    """COUNT cells of about equal size filling a WIDTH x HEIGHT box, row by
    row: a list of (x, y, w, h), y upwards from the box's bottom."""
    columns = max(1, math.ceil(math.sqrt(count * width / height)))
    rows = max(1, math.ceil(count / columns))
    w, h = width / columns, height / rows
    return [((i % columns) * w, height - (i // columns + 1) * h, w, h) for i in range(count)]


def place_component(graph, part, x, y, w, h):
    """Positions of PART's vertices inside the cell (x, y, w, h), with a margin
    so that no two components touch."""
    cx, cy = x + w / 2, y + h / 2
    if len(part) == 1:
        return {part[0]: (cx, cy)}
    if len(part) == 2:
        return {part[0]: (x + 0.25 * w, cy), part[1]: (x + 0.75 * w, cy)}
    # Kamada-Kawai spaces a small component evenly; a fixed start keeps the
    # picture the same from run to run.
    sub = graph.subgraph(part)
    start = nx.circular_layout(sub)
    raw = nx.kamada_kawai_layout(sub, pos=start)
    xs = [p[0] for p in raw.values()]
    ys = [p[1] for p in raw.values()]
    span = max(max(xs) - min(xs), max(ys) - min(ys), 1e-9)
    scale = 0.8 * min(w, h) / span
    mx, my = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    return {v: (cx + (p[0] - mx) * scale, cy + (p[1] - my) * scale) for v, p in raw.items()}


def layout(n, edges, groups):
    """Where each vertex goes, and each group's region (x, y, w, h) in the
    unit square: the groups in a grid of equal regions; inside a region, a
    grid of cells, one per component, so that nothing overlaps. Without
    groups (None, or k = 0), all the vertices share one region. Returns the
    graph, the positions, the regions, the groups drawn and the components
    of each."""
    groups = groups or [list(range(1, n + 1))]
    graph = nx.Graph()
    graph.add_nodes_from(range(1, n + 1))
    graph.add_edges_from(edges)
    position, regions, group_parts = {}, [], []
    for x, y, w, h in grid(len(groups), 1.0, 1.0):
        regions.append((x + 0.01, y + 0.01, w - 0.02, h - 0.02))
    for group, (x, y, w, h) in zip(groups, regions):
        parts = components(group, edges)
        group_parts.append(parts)
        # Room at the top of the region for its caption.
        inner_h = h * 0.86
        for part, (px, py, pw, ph) in zip(parts, grid(len(parts), w, inner_h)):
            position.update(place_component(graph, part, x + px, y + py, pw, ph))
    return graph, position, regions, groups, group_parts


def vertex_size(position):
    """The width of a drawn vertex on the unit square: as large as reads well,
    and small enough that no two vertices touch. (Components sit in cells of
    their own, so no vertex touches another component's edge; inside a dense
    component an edge may pass behind a vertex, as in any drawing of it.)"""
    size = 0.032
    points = sorted(position.values())
    for i, p in enumerate(points):
        for q in points[i + 1:]:
            if q[0] - p[0] >= size:
                break  # sorted by x: the rest are farther
            size = min(size, 0.8 * math.dist(p, q))
    return size


def draw_graph(n, edges, parts, groups, title):
    known = groups is not None
    graph, position, regions, shown, group_parts = layout(n, edges, groups)
    figure = plt.figure(figsize=(9, 9))
    # The unit square fills the axes' height: SQUARE points on the page.
    axes = figure.add_axes((0.02, 0.02, 0.96, 0.92))
    square = 0.92 * 9 * 72
    diameter = vertex_size(position) * square
    # Ten clear hues, repeated past ten groups: a grid of at most seven
    # columns never puts one hue next to itself, and the captions tell the
    # groups apart. (tab20's pairs of shades would make groups look related.)
    palette = plt.get_cmap("tab10")
    multiplicity = Counter(tuple(sorted(e)) for e in edges)
    # Each vertex's component: no component spans two groups.
    part_of = {v: (index, number) for index, parts_of_group in enumerate(group_parts)
               for number, part in enumerate(parts_of_group) for v in part}
    for index, (group, (x, y, w, h)) in enumerate(zip(shown, regions)):
        colour = palette(index % palette.N) if known else "lightgrey"
        axes.add_patch(
            FancyBboxPatch(
                (x, y), w, h, boxstyle="round,pad=0,rounding_size=0.01",
                facecolor=colour, alpha=0.12 if known else 0.3, edgecolor=colour, linewidth=1.5))
        members = set(group)
        inside = [e for e in edges if e[0] in members]
        if known:
            axes.text(
                x + 0.01, y + h - 0.01,
                f"group {index + 1}: {counted(len(group), 'vertex', 'vertices')}, "
                f"{counted(len(inside), 'edge')}",
                va="top", fontsize=9 if len(shown) <= 12 else 6)
        for number, part in enumerate(group_parts[index]):
            nx.draw_networkx_nodes(
                graph, position, nodelist=part, ax=axes,
                node_size=diameter**2, node_shape=SHAPES[number % len(SHAPES)],
                node_color=[colour if known else plt.get_cmap("tab20")(number % 20)],
                edgecolors="black", linewidths=0.6)
    # Where a component has few edges, an edge made more than once gets its
    # count; in a dense one the counts would hide the drawing, and the width
    # alone (up to four times) says it.
    distinct = Counter(part_of[a] for a, _ in multiplicity)
    for (a, b), count in multiplicity.items():
        nx.draw_networkx_edges(
            graph, position, edgelist=[(a, b)], ax=axes, width=min(count, 4), alpha=0.6)
        if count > 1 and distinct[part_of[a]] <= 8:
            (xa, ya), (xb, yb) = position[a], position[b]
            axes.text((xa + xb) / 2, (ya + yb) / 2, f"\u00d7{count}", fontsize=7, ha="center",
                      va="center", bbox={"boxstyle": "round,pad=0.1", "facecolor": "white",
                                         "edgecolor": "none", "alpha": 0.8})
    if n <= 60:
        nx.draw_networkx_labels(graph, position, ax=axes, font_size=min(8, diameter * 0.45))
    axes.set_xlim(0, 1)
    axes.set_ylim(0, 1)
    axes.set_aspect("equal")
    axes.set_title(title)
    axes.axis("off")
    return figure


def draw_summary(n, edges, parts, groups, title):
    degree = Counter()
    for a, b in edges:
        degree[a] += 1
        degree[b] += 1
    panels = 3 if groups is not None else 2
    figure, axes_list = plt.subplots(1, panels, figsize=(6 * panels, 5))
    if groups is not None:
        group_axes = axes_list[0]
        group_of = {v: i for i, group in enumerate(groups) for v in group}
        edge_counts = Counter(group_of[a] for a, _ in edges)
        # One dot a group: how many vertices it has and how many edges it got
        # (a group with no edge sits on the axis).
        sizes = Counter((len(g), edge_counts[i]) for i, g in enumerate(groups))
        group_axes.scatter([s for s, _ in sizes], [e for _, e in sizes],
                           s=[12 + 6 * c for c in sizes.values()], color="tab:green", alpha=0.7)
        group_axes.set_xlabel("vertices of the group")
        group_axes.set_ylabel("edges of the group")
        group_axes.set_xscale("log")
        group_axes.set_yscale("symlog", linthresh=1)
        group_axes.xaxis.set_major_formatter(LogFormatter())
        group_axes.xaxis.set_minor_formatter(LogFormatter(minor_thresholds=(2, 1)))
        group_axes.yaxis.set_major_formatter(FuncFormatter(lambda value, _: f"{value:g}"))
        group_axes.set_ylim(-0.3, 2 * max(1, max(e for _, e in sizes)))
        group_axes.set_title(f"the {len(groups)} groups (a larger dot: several alike)")
    sizes_axes, degrees_axes = axes_list[-2], axes_list[-1]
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


def title_of(n, edges, parts, groups, missing):
    isolated = sum(1 for part in parts if len(part) == 1)
    if groups is not None:
        k = f"k = {len(groups)}"
    else:
        k = f"k unknown ({missing})"
    return (f"n = {n}, m = {len(edges)}, {k}: {counted(len(parts), 'component')}, "
            f"{counted(isolated, 'isolated vertex', 'isolated vertices')}")


def main():
    n, edges = read_case(sys.argv[1])
    groups, missing = read_groups(Path(sys.argv[1]).with_suffix(".groups"), n, edges)
    parts = components(range(1, n + 1), edges)
    title = title_of(n, edges, parts, groups, missing)
    if groups == []:
        groups = None  # k = 0: no group to draw, and no edge; the vertices alone
    draw = draw_graph if n <= SMALL else draw_summary
    # The title goes into the file too, for a program that checks pictures.
    draw(n, edges, parts, groups, title).savefig("testcase.png", dpi=100, metadata={"Title": title})


if __name__ == "__main__":
    main()
