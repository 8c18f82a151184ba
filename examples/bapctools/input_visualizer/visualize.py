"""Draws a picture of a test case as testcase.png in the current folder.

Called as: visualize.py INPUT ANSWER. The hidden groups come from the file
graphgen's --groups writes beside the input (testcase.groups for
testcase.in: generators.yaml asks for it with --groups={name}.groups).
BAPCtools runs the generator and this visualizer in the same folder and
copies only the known files into data/, so the listing never reaches the
package.

A small case is drawn as its graph: each group in a region of its own, in
one of ten colours (named in the captions once they repeat), its connected
components side by side in the region, each in an outline of its own; an
edge made more than once is drawn thicker, with its count where no other
text hides it; up to 60 vertices, with their labels. A large case gets a
summary instead: the vertices and edges of each group, the components by
size, the vertices by degree. Without a listing that fits the input (a test
made by hand, or by another program), the components are drawn without
groups, and the title says so. Needs Debian's python3-networkx and
python3-matplotlib.
"""

import math
import sys
from collections import Counter
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # no display: draw into a file
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import FancyBboxPatch  # noqa: E402
from matplotlib.transforms import Bbox  # noqa: E402
from matplotlib.ticker import FuncFormatter, LogFormatter  # noqa: E402
import networkx as nx  # noqa: E402

SMALL = 150  # up to this many vertices, the graph itself is drawn
SHAPES = "os^Dvph8*<>"  # one per component of a group, in order of size
# tab10's hues by name, for the captions once they repeat past ten groups.
COLOUR_NAMES = ["blue", "orange", "green", "red", "purple", "brown", "pink", "grey", "olive",
                "cyan"]
MARGIN = 0.02  # inside a region, around its cells: more than a vertex's radius
# A component's span, as a share of its cell's shorter side: alone in its
# group, or beside others, each within an outline.
ALONE, COMPONENT = 0.8, 0.7
OUTLINE = 0.47  # a cell's outline from its centre, as a share of that side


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


def place_component(graph, part, x, y, w, h, share):
    """Positions of PART's vertices inside the cell (x, y, w, h), spanning at
    most SHARE of its width and of its height, so that no two components
    touch."""
    cx, cy = x + w / 2, y + h / 2
    if len(part) == 1:
        return {part[0]: (cx, cy)}
    if len(part) == 2:
        raw = {part[0]: (0.0, 0.0), part[1]: (1.0, 0.0)}
    else:
        # Kamada-Kawai spaces a small component evenly; a fixed start keeps
        # the picture the same from run to run.
        sub = graph.subgraph(part)
        raw = nx.kamada_kawai_layout(sub, pos=nx.circular_layout(sub))
        raw = {v: (float(p[0]), float(p[1])) for v, p in raw.items()}
    xs = [p[0] for p in raw.values()]
    ys = [p[1] for p in raw.values()]
    # A long component lies along the cell's longer side: a path gets room
    # between its vertices.
    if (max(xs) - min(xs) > max(ys) - min(ys)) != (w > h):
        raw = {v: (py, px) for v, (px, py) in raw.items()}
        xs, ys = ys, xs
    scale = share * min(w / max(max(xs) - min(xs), 1e-9), h / max(max(ys) - min(ys), 1e-9))
    mx, my = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    return {v: (cx + (p[0] - mx) * scale, cy + (p[1] - my) * scale) for v, p in raw.items()}


def layout(n, edges, groups):
    """Where each vertex goes, and each group's region (x, y, w, h) in the
    unit square: the groups in a grid of equal regions; inside a region, a
    grid of cells, one per component, so that nothing overlaps. Without
    groups (None, or k = 0), all the vertices share one region. Returns the
    graph, the positions, the regions, the groups drawn, the components of
    each and the cell of each component, (x, y, w, h) like a region."""
    groups = groups or [list(range(1, n + 1))]
    graph = nx.Graph()
    graph.add_nodes_from(range(1, n + 1))
    graph.add_edges_from(edges)
    position, regions, group_parts, group_cells = {}, [], [], []
    for x, y, w, h in grid(len(groups), 1.0, 1.0):
        regions.append((x + 0.01, y + 0.01, w - 0.02, h - 0.02))
    for group, (x, y, w, h) in zip(groups, regions):
        parts = components(group, edges)
        group_parts.append(parts)
        # Room at the top of the region for its caption, and a margin all
        # round, so that no vertex is drawn over the region's border.
        inner_w, inner_h = w - 2 * MARGIN, h * 0.86 - 2 * MARGIN
        cells = [(x + MARGIN + px, y + MARGIN + py, pw, ph)
                 for px, py, pw, ph in grid(len(parts), inner_w, inner_h)]
        group_cells.append(cells[:len(parts)])
        for part, cell in zip(parts, cells):
            position.update(
                place_component(graph, part, *cell, ALONE if len(parts) == 1 else COMPONENT))
    return graph, position, regions, groups, group_parts, group_cells


def vertex_size(position, cells=()):
    """The width of a drawn vertex on the unit square: as large as reads well,
    and small enough that no two vertices touch and that each stays inside
    the outline of its component's cell. (Components sit in cells of their
    own, so no vertex touches another component's edge; inside a dense
    component an edge may pass behind a vertex, as in any drawing of it.)"""
    size = 0.032
    for _, _, w, h in cells:
        size = min(size, 2 * (OUTLINE - COMPONENT / 2) * min(w, h) * 0.9)
    points = sorted(position.values())
    for i, p in enumerate(points):
        for q in points[i + 1:]:
            if q[0] - p[0] >= size:
                break  # sorted by x: the rest are farther
            size = min(size, 0.8 * math.dist(p, q))
    return size


def outline(cell):
    """The outline drawn round a component's cell, (x, y, w, h): inset from
    the cell, so that two cells side by side show two lines with a gap."""
    x, y, w, h = cell
    inset = (0.5 - OUTLINE) * min(w, h)
    return x + inset, y + inset, w - 2 * inset, h - 2 * inset


def overlap(a, b):
    """Whether two boxes of the display (matplotlib Bbox) share any area."""
    return a.x0 < b.x1 and b.x0 < a.x1 and a.y0 < b.y1 and b.y0 < a.y1


def caption(index, group, edge_count, named):
    what = f"{counted(len(group), 'vertex', 'vertices')}, {counted(edge_count, 'edge')}"
    colour = f" ({COLOUR_NAMES[index % len(COLOUR_NAMES)]})" if named else ""
    return f"group {index + 1}{colour}", what


def caption_style(axes, renderer, regions, captions, fontsize):
    """How the captions are set, the same for every group: on one line where
    each fits its region's width, else on two, smaller until they fit. A
    list of (text, font size), one for each region."""
    for lines, size in [(1, fontsize), (2, fontsize), (2, fontsize * 0.8), (2, fontsize * 0.65)]:
        texts = [(": " if lines == 1 else "\n").join(words) for words in captions]
        fits = True
        for (x, _, w, _), text in zip(regions, texts):
            label = axes.text(x + 0.01, 0.5, text, fontsize=size)
            room = axes.transData.transform((x + w - 0.005, 0))[0]
            fits = fits and label.get_window_extent(renderer).x1 <= room
            label.remove()
        if fits:
            break
    return [(text, size) for text in texts]


def place_count(axes, renderer, a, b, text, taken, vertices):
    """The count of an edge made more than once, on the edge from A to B,
    where its box overlaps no text placed before it (TAKEN) and, if it can,
    no vertex: at the middle, else further along the edge, else beside it.
    Adds its box to TAKEN."""
    (xa, ya), (xb, yb) = a, b
    length = max(math.dist(a, b), 1e-9)
    nx_, ny_ = -(yb - ya) / length, (xb - xa) / length  # across the edge
    best, best_score = None, None
    for t in (0.5, 0.35, 0.65, 0.25, 0.75, 0.15, 0.85):
        for across in (0.0, 0.018, -0.018, 0.032, -0.032):
            spot = (xa + t * (xb - xa) + across * nx_, ya + t * (yb - ya) + across * ny_)
            label = axes.text(*spot, text, fontsize=7, ha="center", va="center",
                              bbox={"boxstyle": "round,pad=0.1", "facecolor": "white",
                                    "edgecolor": "none", "alpha": 0.8})
            box = label.get_window_extent(renderer)
            score = (sum(overlap(box, other) for other in taken),
                     sum(overlap(box, other) for other in vertices))
            if best_score is None or score < best_score:
                if best is not None:
                    best.remove()
                best, best_score = label, score
            else:
                label.remove()
            if best_score == (0, 0):
                break
        if best_score == (0, 0):
            break
    taken.append(best.get_window_extent(renderer))
    return best


def draw_graph(n, edges, parts, groups, title):
    known = groups is not None
    graph, position, regions, shown, group_parts, group_cells = layout(n, edges, groups)
    figure = plt.figure(figsize=(9, 9))
    # The unit square fills the axes' height: SQUARE points on the page.
    axes = figure.add_axes((0.02, 0.02, 0.96, 0.92))
    axes.set_xlim(0, 1)
    axes.set_ylim(0, 1)
    axes.set_aspect("equal")
    axes.axis("off")
    renderer = figure.canvas.get_renderer()
    square = 0.92 * 9 * 72
    outlined = [cell for cells in group_cells if len(cells) > 1 for cell in cells]
    size = vertex_size(position, outlined)
    diameter = size * square
    # Ten clear hues, repeated past ten groups: a grid of at most seven
    # columns never puts one hue next to itself, and the captions name the
    # colour once they repeat. (tab20's pairs of shades would make groups
    # look related.)
    palette = plt.get_cmap("tab10")
    named = known and len(shown) > len(COLOUR_NAMES)
    multiplicity = Counter(tuple(sorted(e)) for e in edges)
    # Each vertex's component: no component spans two groups.
    part_of = {v: (index, number) for index, parts_of_group in enumerate(group_parts)
               for number, part in enumerate(parts_of_group) for v in part}
    taken = []  # the boxes of the texts placed so far, in display points
    if known:
        captions = [caption(index, group, sum(1 for e in edges if e[0] in set(group)), named)
                    for index, group in enumerate(shown)]
        styles = caption_style(axes, renderer, regions, captions, 9 if len(shown) <= 12 else 6)
    for index, (group, region) in enumerate(zip(shown, regions)):
        colour = palette(index % palette.N) if known else "lightgrey"
        x, y, w, h = region
        axes.add_patch(
            FancyBboxPatch(
                (x, y), w, h, boxstyle="round,pad=0,rounding_size=0.01",
                facecolor=colour, alpha=0.12 if known else 0.3, edgecolor=colour, linewidth=1.5))
        if known:
            text, fontsize = styles[index]
            label = axes.text(x + 0.01, y + h - 0.01, text, va="top", fontsize=fontsize)
            taken.append(label.get_window_extent(renderer))
        # Where a group has several components, each gets a faint outline:
        # a path of touching dots never seems to run into its neighbour.
        if len(group_cells[index]) > 1:
            for cell in group_cells[index]:
                ox, oy, ow, oh = outline(cell)
                axes.add_patch(FancyBboxPatch(
                    (ox, oy), ow, oh, boxstyle="round,pad=0,rounding_size=0.005",
                    facecolor="none", edgecolor=colour if known else "grey", alpha=0.6,
                    linewidth=0.6, linestyle=(0, (3, 2))))
        for number, part in enumerate(group_parts[index]):
            nx.draw_networkx_nodes(
                graph, position, nodelist=part, ax=axes,
                node_size=diameter**2, node_shape=SHAPES[number % len(SHAPES)],
                node_color=[colour if known else plt.get_cmap("tab20")(number % 20)],
                edgecolors="black", linewidths=0.6)
    if n <= 60:
        for v, text in nx.draw_networkx_labels(
                graph, position, ax=axes, font_size=min(8, diameter * 0.45)).items():
            taken.append(text.get_window_extent(renderer))
    # A vertex's square on the display, which a count avoids where it can.
    vertices = []
    for px, py in position.values():
        (x0, y0), (x1, y1) = axes.transData.transform(
            [(px - size / 2, py - size / 2), (px + size / 2, py + size / 2)])
        vertices.append(Bbox([[x0, y0], [x1, y1]]))
    # Where a component has few edges, an edge made more than once gets its
    # count; in a dense one the counts would hide the drawing, and the width
    # alone (up to four times) says it.
    distinct = Counter(part_of[a] for a, _ in multiplicity)
    for (a, b), count in multiplicity.items():
        nx.draw_networkx_edges(
            graph, position, edgelist=[(a, b)], ax=axes, width=min(count, 4), alpha=0.6)
    for (a, b), count in sorted(multiplicity.items()):
        if count > 1 and distinct[part_of[a]] <= 8:
            place_count(axes, renderer, position[a], position[b], f"\u00d7{count}", taken,
                        vertices)
    axes.set_title(title)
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
