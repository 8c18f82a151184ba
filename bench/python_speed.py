"""Times the Python module against the program, for bench/run.

Usage: python_speed.py GRAPHGEN ROUNDS LARGEST
  GRAPHGEN: the program; the module must be importable (PYTHONPATH)
  ROUNDS: runs of each, taken in turn; LARGEST: 1 to time the largest case too

graphgen.case() is timed in the process, from the call to its return; the
program from its start to its end, writing the same case into /dev/null.
Prints the report's rows, in Markdown.
"""

import os
import statistics
import sys
import time

import graphgen


def program_time(binary, numbers):
    # posix_spawn, which costs far less than subprocess's setup.
    null = os.open(os.devnull, os.O_WRONLY)
    try:
        started = time.perf_counter()
        pid = os.posix_spawn(binary, [binary, *map(str, numbers)], os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
        _, status = os.waitpid(pid, 0)
        elapsed = time.perf_counter() - started
    finally:
        os.close(null)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"python_speed: {binary} failed")
    return elapsed


def case_time(numbers):
    started = time.perf_counter()
    graphgen.case(*numbers)
    return time.perf_counter() - started


def blocks_time(numbers):
    started = time.perf_counter()
    for _ in graphgen.blocks(*numbers):
        pass
    return time.perf_counter() - started


def compare(binary, numbers, timed, rounds):
    """The median times of the module's call and of the program, taken in
    turn, each round starting with the other; the first round is not kept."""
    runs = {"module": lambda: timed(numbers), "program": lambda: program_time(binary, numbers)}
    times = {name: [] for name in runs}
    for round_ in range(rounds + 1):
        order = list(runs) if round_ % 2 == 0 else list(reversed(list(runs)))
        for name in order:
            elapsed = runs[name]()
            if round_ > 0:
                times[name].append(elapsed)
    return statistics.median(times["module"]), statistics.median(times["program"])


def main(argv):
    binary, rounds, largest = argv[1], int(argv[2]), argv[3] == "1"
    # The targets: case() of 10^7 lines within 1.3 of the program, and
    # blocks() of the largest case within 1.2; a quick run times blocks() on
    # 10^7 lines instead, with no target.
    rows = [("graphgen.case", (30000, 10**7, 1), case_time, rounds, 1.3)]
    if largest:
        rows.append(("graphgen.blocks", (30000, 2147483647, 1), blocks_time, 1, 1.2))
    else:
        rows.append(("graphgen.blocks", (30000, 10**7, 1), blocks_time, rounds, None))
    print("| call | case | module | program into /dev/null | module/program | target |")
    print("|---|---|---|---|---|---|")
    for name, numbers, timed, runs, target in rows:
        own, theirs = compare(binary, numbers, timed, runs)
        ratio = own / theirs
        verdict = "-" if target is None else \
            f"<= {target}: {'met' if ratio <= target else 'MISSED'}"
        print(f"| {name} | {' '.join(map(str, numbers))} | {own * 1000:.1f} ms | "
              f"{theirs * 1000:.1f} ms | {ratio:.2f} | {verdict} |")


if __name__ == "__main__":
    main(sys.argv)
