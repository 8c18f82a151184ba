#!/usr/bin/env python3
"""The faults of --invalid, written from the manual page's description
alone, held against graphgen: for each parameter line of a table and each
kind, the case of `graphgen N M K [SEED]` with the fault planted where the
manual page says must be the bytes of `graphgen --invalid=KIND N M K [SEED]`.

Usage: fault_model.py COMMAND...          check graphgen, run as COMMAND
       fault_model.py --digest KIND N M K [SEED] < CASE
           print the SHA-256 of CASE, the case of N M K [SEED], with the
           fault of KIND planted, as sha256sum prints it: how a locked
           digest is reasoned.
"""
import hashlib
import subprocess
import sys

from shuffle_model import Stream

# Those that go into an edge line; the others change the header or the ends.
EDGE_KINDS = [
    "loop", "label-zero", "label-above-n", "label-wraps", "missing-line", "extra-line",
    "trailing-space", "double-space", "tab", "leading-space", "leading-zero", "plus-sign",
    "not-a-number",
]
KINDS = EDGE_KINDS + ["header-m", "crlf", "no-final-newline", "empty-last-line"]


def planted(case, kind, n, m, k, seed):
    """`case` (bytes, LF ends) with the fault of `kind` planted."""
    stream = Stream(n, m, k, seed, 1)
    line = stream.below(m) if m > 0 else 0
    label = stream.next32() >> 31
    lines = case.split(b"\n")
    assert lines[-1] == b""
    lines = lines[:-1]
    at = 1 + line  # the header is line 0 here
    if kind in EDGE_KINDS:
        labels = lines[at].split(b" ")
        chosen = labels[label]
        edits = {
            "loop": lambda: [chosen, chosen],
            "label-zero": lambda: swap(labels, label, b"0"),
            "label-above-n": lambda: swap(labels, label, str(n + 1).encode()),
            "label-wraps": lambda: swap(labels, label, str(int(chosen) + 65536).encode()),
            "leading-zero": lambda: swap(labels, label, b"0" + chosen),
            "plus-sign": lambda: swap(labels, label, b"+" + chosen),
            "not-a-number": lambda: swap(labels, label, chosen + b"x"),
        }
        if kind in edits:
            lines[at] = b" ".join(edits[kind]())
        elif kind == "missing-line":
            del lines[at]
        elif kind == "extra-line":
            lines.insert(at, lines[at])
        else:
            lines[at] = {
                "trailing-space": lines[at] + b" ",
                "double-space": lines[at].replace(b" ", b"  "),
                "tab": lines[at].replace(b" ", b"\t"),
                "leading-space": b" " + lines[at],
            }[kind]
        return b"".join(line + b"\n" for line in lines)
    if kind == "header-m":
        lines[0] = str(n).encode() + b" " + str(m + 1).encode()
    if kind == "crlf":
        return b"".join(line + b"\r\n" for line in lines)
    if kind == "no-final-newline":
        return b"\n".join(lines)
    if kind == "empty-last-line":
        lines.append(b"")
    return b"".join(line + b"\n" for line in lines)


def swap(labels, index, label):
    changed = list(labels)
    changed[index] = label
    return changed


# The default seed and others; one edge line; none; k = 200; k = 1 with
# many lines.
LINES = ["20 10 3", "20 10 3 7", "2 1 1", "1 0 1", "5 0 0", "1000 5000 10 42",
         "30000 32768 200", "30000 100000 1 9"]


def check(command):
    failed = 0
    tried = 0
    for line in LINES:
        words = line.split()
        n, m, k = (int(word) for word in words[:3])
        seed = int(words[3]) if len(words) > 3 else 2003
        valid = subprocess.run(command + ["--eol=lf"] + words, capture_output=True, check=True)
        for kind in KINDS:
            made = subprocess.run(command + [f"--invalid={kind}"] + words, capture_output=True)
            tried += 1
            if m == 0 and kind in EDGE_KINDS:
                # Refused, with nothing written.
                if made.returncode != 2 or made.stdout or not made.stderr.startswith(b"graphgen: "):
                    print(f"--invalid={kind} {line}: not refused", file=sys.stderr)
                    failed += 1
                continue
            if made.returncode != 0 or made.stderr:
                print(f"--invalid={kind} {line}: status {made.returncode}", file=sys.stderr)
                failed += 1
            elif planted(valid.stdout, kind, n, m, k, seed) != made.stdout:
                print(f"--invalid={kind} {line}: not as the manual page says", file=sys.stderr)
                failed += 1
    print(f"{tried - failed} of {tried} planted faults as defined")
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 5 and argv[0] == "--digest":
        kind = argv[1]
        n, m, k = (int(word) for word in argv[2:5])
        seed = int(argv[5]) if len(argv) > 5 else 2003
        case = sys.stdin.buffer.read()
        print(hashlib.sha256(planted(case, kind, n, m, k, seed)).hexdigest() + "  -")
        return 0
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    return check(argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
