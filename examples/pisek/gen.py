#!/usr/bin/env python3
"""A pisek generator around the graphgen Python module (pisek's generator
type pisek-v1), the same as gen.cc: run with no arguments it lists its
inputs, one name a line; run with a name and a seed of 16 hex digits it
writes that input. The seed is mapped into graphgen's range by its low 31
bits, and below n = 7k-7, where a seed may not fit the groups, the case is
the next seed's up that fits (fit_next, graphgen's --fit=next).

pisek runs it with an empty environment, so `python3` is /usr/bin/python3:
the module must be installed for that Python (see README.md).
"""

import re
import sys

import graphgen

INPUTS = {
    "small": (20, 10, 3),
    "tight": (40, 100, 10),
    "one-group": (30000, 100000, 1),
    "many-groups": (1393, 400, 200),
    "max": (30000, 32768, 200),
}


def main(argv):
    if len(argv) == 1:
        print("\n".join(INPUTS))
        return 0
    if len(argv) != 3 or not re.fullmatch(r"[0-9a-fA-F]{16}", argv[2]):
        print("usage: gen.py [NAME SEED], SEED 16 hex digits", file=sys.stderr)
        return 2
    if argv[1] not in INPUTS:
        print(f"gen.py: no input named {argv[1]}", file=sys.stderr)
        return 2
    seed = int(argv[2], 16) & 0x7FFFFFFF
    try:
        sys.stdout.buffer.write(graphgen.case(*INPUTS[argv[1]], seed, fit_next=True))
    except ValueError as refused:
        print(f"gen.py: {refused}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
