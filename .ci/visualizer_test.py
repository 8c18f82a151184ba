"""Checks the BAPCtools input visualizer's reading and layout on cases that
graphgen makes: the groups are taken only from a listing that fits the case,
each group is drawn inside its own region, each component inside its
outline, no vertex lies on another vertex or on an edge it is not an end
of, and no text of the picture hides another.

Usage: visualizer_test.py GRAPHGEN
"""

import math
from collections import Counter
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent
                       / "examples" / "bapctools" / "input_visualizer"))
import visualize  # noqa: E402
import matplotlib  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402

GRAPHGEN = None
CASES = ["13 10 3", "20 10 3", "7 3 2", "1 0 1", "5 0 0", "40 100 10 102", "150 120 20", "96 400 13",
         "150 1000 1"]


def made(parameters):
    """The case and its group listing as graphgen writes them, read back."""
    with tempfile.TemporaryDirectory() as folder:
        case = Path(folder) / "testcase.in"
        with case.open("w") as out:
            subprocess.run([GRAPHGEN, f"--groups={folder}/testcase.groups", *parameters.split()],
                           stdout=out, check=True)
        n, edges = visualize.read_case(case)
        listing = (Path(folder) / "testcase.groups").read_text()
    return n, edges, listing


def read_listing(text, n, edges):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "testcase.groups"
        path.write_text(text)
        return visualize.read_groups(path, n, edges)


def case_of(parameters):
    """The case graphgen makes of `parameters`, and its groups as the
    visualizer reads them."""
    n, edges, listing = made(parameters)
    groups, _ = read_listing(listing, n, edges)
    return n, edges, groups


def distance_to_segment(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


class ReadGroups(unittest.TestCase):
    def test_a_listing_that_fits_is_taken(self):
        n, edges, listing = made("20 10 3")
        groups, missing = read_listing(listing, n, edges)
        self.assertIsNone(missing)
        self.assertEqual(sorted(v for g in groups for v in g), list(range(1, n + 1)))
        self.assertEqual(len(groups), 3)

    def test_a_listing_that_does_not_fit_is_not_drawn(self):
        n, edges, listing = made("20 10 3")
        lines = listing.splitlines()
        a, b = edges[0]
        # The end b of an edge moved to another group: that edge would cross groups.
        moved = [" ".join(str(v) for v in map(int, line.split()) if v != b) for line in lines]
        other = next(i for i, line in enumerate(lines) if a not in map(int, line.split()))
        moved[other] += f" {b}"
        # An isolated vertex, which no edge check would miss.
        alone = next(v for v in range(1, n + 1) if all(v not in e for e in edges))
        first = lines[0]

        def without_alone(replacement):
            return "\n".join(" ".join(replacement if w == str(alone) else w for w in line.split()
                                       if replacement or w != str(alone))
                             for line in lines) + "\n"

        wrong = {
            "an edge between groups": "\n".join(moved) + "\n",
            "a label missing": without_alone(""),
            "a label out of range": without_alone(str(n + 1)),
            "a label twice": listing + first + "\n",
        }
        for what, text in wrong.items():
            with self.subTest(what):
                groups, missing = read_listing(text, n, edges)
                self.assertIsNone(groups)
                self.assertIn("does not fit", missing)

    def test_no_listing_leaves_the_groups_unknown(self):
        with tempfile.TemporaryDirectory() as folder:
            groups, missing = visualize.read_groups(Path(folder) / "testcase.groups", 3, [])
        self.assertIsNone(groups)
        self.assertEqual(missing, "groups not known")


class Layout(unittest.TestCase):
    def test_each_group_in_its_region_and_nothing_on_top_of_anything(self):
        for parameters in CASES:
            with self.subTest(parameters):
                n, edges, groups = case_of(parameters)
                _, position, regions, _, group_parts, group_cells = visualize.layout(
                    n, edges, groups)
                self.assertEqual(sorted(position), list(range(1, n + 1)))
                for group, (x, y, w, h) in zip(groups, regions):
                    for v in group:
                        px, py = position[v]
                        self.assertTrue(x < px < x + w and y < py < y + h, (v, position[v]))
                for i, (x, y, w, h) in enumerate(regions):
                    for (x2, y2, w2, h2) in regions[i + 1:]:
                        self.assertTrue(x + w <= x2 or x2 + w2 <= x or y + h <= y2 or y2 + h2 <= y)
                # Vertices are drawn SIZE across: none on another, none on an
                # edge of another component.
                outlined = [cell for cells in group_cells if len(cells) > 1 for cell in cells]
                size = visualize.vertex_size(position, outlined)
                self.assertGreater(size, 0.006)  # over 3 points across: enough to see
                # Where a group's components are outlined, each vertex lies
                # wholly inside its own component's outline.
                for parts, cells in zip(group_parts, group_cells):
                    self.assertEqual(len(parts), len(cells))
                    for part, cell in zip(parts, cells if len(cells) > 1 else []):
                        ox, oy, ow, oh = visualize.outline(cell)
                        for v in part:
                            px, py = position[v]
                            self.assertTrue(ox + size / 2 < px < ox + ow - size / 2
                                            and oy + size / 2 < py < oy + oh - size / 2,
                                            (v, position[v], cell))
                labels = sorted(position)
                for i, u in enumerate(labels):
                    for v in labels[i + 1:]:
                        self.assertGreater(math.dist(position[u], position[v]), size, (u, v))
                component_of = {v: i for i, part in enumerate(visualize.components(labels, edges))
                                for v in part}
                for a, b in set(edges):
                    for v in labels:
                        if component_of[v] != component_of[a]:
                            self.assertGreater(
                                distance_to_segment(position[v], position[a], position[b]),
                                size / 2, (v, a, b))


class Texts(unittest.TestCase):
    def test_no_text_hides_another_and_every_count_is_shown(self):
        for parameters in CASES:
            with self.subTest(parameters):
                n, edges, groups = case_of(parameters)
                parts = visualize.components(range(1, n + 1), edges)
                figure = visualize.draw_graph(n, edges, parts, groups or None, "title")
                renderer = figure.canvas.get_renderer()
                texts = figure.axes[0].texts
                boxes = [(t.get_text(), t.get_window_extent(renderer)) for t in texts]
                for i, (a, box_a) in enumerate(boxes):
                    for b, box_b in boxes[i + 1:]:
                        self.assertFalse(visualize.overlap(box_a, box_b), (a, b))
                # Each edge made more than once in a component of at most 8
                # distinct edges shows its count; the counts add up.
                multiplicity = Counter(tuple(sorted(e)) for e in edges)
                component_of = {v: i for i, part in enumerate(parts) for v in part}
                distinct = Counter(component_of[a] for a, _ in multiplicity)
                shown = sorted(int(t.get_text()[1:]) for t in texts
                               if t.get_text().startswith("\u00d7"))
                self.assertEqual(shown, sorted(c for (a, _), c in multiplicity.items()
                                               if c > 1 and distinct[component_of[a]] <= 8))
                plt.close(figure)

    def test_captions_fit_and_name_the_colour_once_colours_repeat(self):
        palette = plt.get_cmap("tab10")
        for parameters, k in [("150 120 20", 20), ("96 400 13", 13), ("20 10 3", 3)]:
            with self.subTest(parameters):
                n, edges, groups = case_of(parameters)
                parts = visualize.components(range(1, n + 1), edges)
                figure = visualize.draw_graph(n, edges, parts, groups, "title")
                axes, renderer = figure.axes[0], figure.canvas.get_renderer()
                labels = [t for t in axes.texts if t.get_text().startswith("group ")]
                captions = [t.get_text() for t in labels]
                self.assertEqual(len(captions), k)
                # Each within its region's width, not running into the next.
                regions = visualize.layout(n, edges, groups)[2]
                for label, (x, _, w, _) in zip(labels, regions):
                    right = axes.transData.transform((x + w, 0))[0]
                    self.assertLessEqual(label.get_window_extent(renderer).x1, right,
                                         label.get_text())
                for index, text in enumerate(captions):
                    named = text.split("\n")[0].split(":")[0].removeprefix(f"group {index + 1}")
                    if k <= 10:
                        self.assertEqual(named, "")
                        continue
                    # The name is the hue the group is filled with.
                    name = named.strip(" ()").replace("grey", "gray")
                    self.assertEqual(matplotlib.colors.to_rgba(f"tab:{name}"),
                                     palette(index % 10), text)
                plt.close(figure)


def title_of(n, edges, groups, missing):
    return visualize.title_of(n, edges, visualize.components(range(1, n + 1), edges), groups,
                              missing)


class Title(unittest.TestCase):
    def test_counts_and_k_read_right(self):
        rows = [
            # n, edges, groups: the title
            (3, [(1, 2)], [[1, 2, 3]], "n = 3, m = 1, k = 1: 2 components, 1 isolated vertex"),
            (2, [(1, 2)], [[1, 2]], "n = 2, m = 1, k = 1: 1 component, 0 isolated vertices"),
            (4, [], [[1, 2], [3, 4]], "n = 4, m = 0, k = 2: 4 components, 4 isolated vertices"),
            (2, [], [], "n = 2, m = 0, k = 0: 2 components, 2 isolated vertices"),
        ]
        for n, edges, groups, title in rows:
            with self.subTest(title):
                self.assertEqual(title_of(n, edges, groups, None), title)
        self.assertIn("k unknown (groups not known)",
                      title_of(2, [], None, "groups not known"))


if __name__ == "__main__":
    GRAPHGEN = sys.argv.pop(1)
    unittest.main()
