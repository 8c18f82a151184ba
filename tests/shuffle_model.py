#!/usr/bin/env python3
"""The order of --shuffle, written from the manual page's definition alone,
held against graphgen: for each parameter line of a table, the lines of
`graphgen N M K [SEED]` put in that order must be the bytes of
`graphgen --shuffle N M K [SEED]`.

Usage: shuffle_model.py COMMAND...          check graphgen, run as COMMAND
       shuffle_model.py --digest N M K [SEED] < CASE
           print the SHA-256 of the shuffled CASE, the case of N M K [SEED]
           as drawn, as sha256sum prints it: how a locked digest is reasoned.
"""
import hashlib
import subprocess
import sys

MASK = (1 << 64) - 1
GAMMA = 0x9E3779B97F4A7C15


def mix(z):
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return z ^ (z >> 31)


class Stream:
    """SplitMix64, read as 32-bit values, each output's upper half first."""

    def __init__(self, *values):
        """The stream whose state takes in `values`, each a 32-bit number."""
        state = 0
        for value in values:
            state = mix(((state ^ value) + GAMMA) & MASK)
        self.state = state
        self.pending = []

    def next32(self):
        if not self.pending:
            self.state = (self.state + GAMMA) & MASK
            output = mix(self.state)
            self.pending = [output & 0xFFFFFFFF, output >> 32]
        return self.pending.pop()

    def below(self, bound):
        """Lemire's method: uniform in 0..bound-1."""
        product = self.next32() * bound
        low = product & 0xFFFFFFFF
        if low < bound:
            threshold = (2**32 - bound) % bound
            while low < threshold:
                product = self.next32() * bound
                low = product & 0xFFFFFFFF
        return product >> 32


def shuffled(case, k, seed):
    """The lines of `case` (bytes, LF ends), of k groups drawn with `seed`, shuffled."""
    lines = case.split(b"\n")
    assert lines[-1] == b""
    header, edges = lines[0], lines[1:-1]
    n, m = (int(word) for word in header.split())
    stream = Stream(n, m, k, seed)
    bits = 0
    while m > 2 ** (bits + 15):
        bits += 1
    bins = [[] for _ in range(2**bits)]
    for edge in edges:
        value = stream.next32()
        first, second = edge.split(b" ")
        bins[value >> (32 - bits) if bits else 0].append(
            second + b" " + first if value & 1 else edge)
    out = [header]
    for bin_edges in bins:
        for i in range(len(bin_edges) - 1, 0, -1):
            j = stream.below(i + 1)
            bin_edges[i], bin_edges[j] = bin_edges[j], bin_edges[i]
        out.extend(bin_edges)
    return b"\n".join(out) + b"\n"


# One bin and two, at the boundary between them; 32 bins; no edges; the
# default seed and others; k = 200.
LINES = [
    "20 10 3", "20 10 3 7", "2 1 1", "5 0 0", "1000 5000 10 42", "30000 32768 200",
    "30000 32769 1 9", "30000 1000000 1",
]


def check(command):
    failed = 0
    for line in LINES:
        words = line.split()
        n, m, k = (int(word) for word in words[:3])
        seed = int(words[3]) if len(words) > 3 else 2003
        drawn = subprocess.run(command + ["--eol=lf"] + words, capture_output=True, check=True)
        mixed = subprocess.run(command + ["--eol=lf", "--shuffle"] + words, capture_output=True,
                               check=True)
        if shuffled(drawn.stdout, k, seed) != mixed.stdout:
            print(f"--shuffle {line}: not in the order the manual page defines", file=sys.stderr)
            failed += 1
        elif mixed.stdout == drawn.stdout and m > 1:
            print(f"--shuffle {line}: the order drawn, unshuffled", file=sys.stderr)
            failed += 1
    print(f"{len(LINES) - failed} of {len(LINES)} shuffled cases as defined")
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 4 and argv[0] == "--digest":
        n, m, k = (int(word) for word in argv[1:4])
        seed = int(argv[4]) if len(argv) > 4 else 2003
        case = sys.stdin.buffer.read()
        print(hashlib.sha256(shuffled(case, k, seed)).hexdigest() + "  -")
        return 0
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    return check(argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
