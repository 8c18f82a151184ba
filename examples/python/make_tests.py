#!/usr/bin/env python3
"""Turns a parameter file into numbered test files 01.in, 02.in, ..., as
examples/shell/make-tests does, with the graphgen module instead of the
program.

Usage: make_tests.py PARAMS [DIR]    (DIR defaults to the current folder)

Each line of PARAMS is "n m k" or "n m k seed", after --shuffle or
--fit=next where wanted; a "#" starts a comment, and blank lines are
skipped. The numbers have two digits, or as many as the count of tests
needs. Each case is written with graphgen.write(), so it appears whole or
not at all; every case is made before any moves in, so a refused line
leaves the folder as it was. Numbered tests beyond the last one, left by a
longer earlier parameter file, are removed.
"""

import os
import re
import sys
import tempfile

import graphgen


def read_params(path):
    """(line number, words, keyword arguments, numbers) for each case."""
    cases = []
    with open(path, encoding="utf-8") as params:
        for number, line in enumerate(params, start=1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            options = {"shuffle": "--shuffle" in words, "fit_next": "--fit=next" in words}
            numbers = [w for w in words if w not in ("--shuffle", "--fit=next")]
            if len(numbers) not in (3, 4) or not all(re.fullmatch(r"-?[0-9]+", w) for w in numbers):
                sys.exit(f"make_tests.py: {path}:{number}: expected [--shuffle] [--fit=next] "
                         f"n m k [seed], read: {line.strip()}")
            cases.append((number, " ".join(words), options, [int(w) for w in numbers]))
    return cases


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit("usage: make_tests.py PARAMS [DIR]")
    params, folder = argv[1], argv[2] if len(argv) == 3 else "."
    cases = read_params(params)
    width = max(2, len(str(len(cases))))
    os.makedirs(folder, exist_ok=True)
    names = [f"{index:0{width}d}.in" for index in range(1, len(cases) + 1)]
    # On the same file system as the tests, so that each moves in with a rename.
    with tempfile.TemporaryDirectory(prefix=".make-tests-", dir=folder) as scratch:
        for name, (number, words, options, numbers) in zip(names, cases):
            try:
                graphgen.write(os.path.join(scratch, name), *numbers, **options)
            except (ValueError, OSError) as error:
                sys.exit(f"make_tests.py: {params}:{number}: {error}")
        for name, (_, words, _, _) in zip(names, cases):
            os.replace(os.path.join(scratch, name), os.path.join(folder, name))
            print(f"{os.path.join(folder, name)}: {words}")
    for old in os.listdir(folder):
        match = re.fullmatch(r"([0-9]+)\.in", old)
        if match and (int(match.group(1)) > len(cases) or len(match.group(1)) != width):
            os.remove(os.path.join(folder, old))
            print(f"make_tests.py: removed {os.path.join(folder, old)}, left from an earlier "
                  f"parameter file", file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv)
