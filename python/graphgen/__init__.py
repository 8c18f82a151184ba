"""graphgen: reproducible test cases for a graph problem, from Python.

A case is a header line "N M", then M edge lines "u v", each joining two
distinct vertices of one of K hidden groups of the N vertices, under
shuffled labels. The same N M K and SEED give the same bytes in every
version and on every platform: these functions run the graphgen program's
own code, and give exactly the bytes the program writes.

    import graphgen
    data = graphgen.case(20, 10, 3)          # b"20 10\\n3 15\\n..."
    graphgen.write("01.in", 1000, 5000, 10, seed=7, groups="01.groups")
    result = graphgen.check("01.in", 1000, 5000, 10, seed=7)
    assert result

Limits: 1 <= N <= 30000, 0 <= K <= 200, SEED 0 to 2147483647 (2003 if
None); see `graphgen --help` or the manual page for M's limits. A case
that graphgen refuses raises ValueError with the program's message; a file
that cannot be read or written raises OSError. Long work runs with the GIL
released, and Ctrl-C (KeyboardInterrupt) stops it at once: a write stopped
so leaves what stood at its paths as it was.
"""

from __future__ import annotations

import dataclasses
import os
from typing import Iterator, List, Optional, Tuple, Union

from . import _graphgen

__all__ = [
    "CheckResult",
    "Identification",
    "MAX_CASE_BYTES",
    "blocks",
    "case",
    "check",
    "digest",
    "edges",
    "fitting_seeds",
    "groups",
    "identify",
    "self_test",
    "size",
    "stats",
    "write",
]

__version__: str = _graphgen.__version__

#: The most bytes case() builds in memory: 1 GiB. Larger cases go to a file
#: with write(), or through blocks().
MAX_CASE_BYTES = 1 << 30

_EXIT_REJECTED = 2
_Path = Union[str, "os.PathLike[str]"]
_Seeds = Union[range, Tuple[int, int]]


def _number(name: str, value: object) -> str:
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    return str(value)


def _case_words(n: int, m: int, k: int, seed: Optional[int]) -> List[str]:
    words = ["--", _number("n", n), _number("m", m), _number("k", k)]
    if seed is not None:
        words.append(_number("seed", seed))
    return words


def _eol(eol: str) -> str:
    if eol not in ("lf", "crlf"):
        raise ValueError(f'eol must be "lf" or "crlf", not {eol!r}')
    return "--eol=" + eol


def _options(*, eol: Optional[str] = None, shuffle: bool = False, fit_next: bool = False) -> List[str]:
    words = [] if eol is None else [_eol(eol)]
    if shuffle:
        words.append("--shuffle")
    if fit_next:
        words.append("--fit=next")
    return words


def _path(path: _Path) -> bytes:
    """The path as the program takes it: its bytes, as the system has them
    (a name need not be UTF-8), and "./" before a name that starts with "-",
    which the program would take for standard input or an option."""
    name = os.fsencode(path)
    if name.startswith(b"-"):
        name = b"./" + name
    return name


def _name(path: _Path) -> str:
    """The path as an OSError names it."""
    return os.fsdecode(path)


def _raise(status: int, message: str, path: Optional[str] = None) -> None:
    if status == _EXIT_REJECTED:
        raise ValueError(message)
    error = _graphgen.errno_of(message)
    if error:
        raise OSError(error, message, path)
    raise OSError(message)


def _run(words: List[Union[str, bytes]], path: Optional[str] = None) -> Tuple[bytes, list]:
    status, message, output, findings = _graphgen.run(words)
    if status != 0 and not findings:
        _raise(status, message, path)
    return output, findings


def size(n: int, m: int, k: int, seed: Optional[int] = None, *, eol: str = "lf",
         shuffle: bool = False, fit_next: bool = False) -> int:
    """The bytes of the case N M K [SEED], as `graphgen N M K [SEED] | wc -c`
    counts them, with the line ends `eol` ("lf" or "crlf"); made from the
    draws without writing the text. Shuffled, a case has the same size, but
    is refused where --shuffle refuses it."""
    options = _options(eol=eol, shuffle=shuffle, fit_next=fit_next)
    output, _ = _run(["--size"] + options + _case_words(n, m, k, seed))
    return int(output)


def _most_bytes(m: object, eol: str) -> Optional[int]:
    """The most bytes a case of m edge lines takes, or None for an m that
    the case would refuse (its refusal then comes from size())."""
    if isinstance(m, bool) or not isinstance(m, int) or not 0 <= m <= 2147483647:
        return None
    line_end = 2 if eol == "crlf" else 1
    return 16 + line_end + m * (11 + line_end)


def case(n: int, m: int, k: int, seed: Optional[int] = None, *, eol: str = "lf",
         shuffle: bool = False, fit_next: bool = False) -> bytes:
    """The exact bytes `graphgen N M K [SEED]` writes: the header line "N M",
    then the M edge lines, each ending in `eol` ("lf" or "crlf").

    shuffle=True gives the edge lines in the seeded order of --shuffle;
    fit_next=True, for a seed whose draws do not fit the groups, the case of
    the next seed that does (--fit=next). A case of more than MAX_CASE_BYTES
    (1 GiB) is refused: write() puts it in a file, and blocks() hands it
    over a block at a time."""
    options = _options(eol=eol, shuffle=shuffle, fit_next=fit_next)
    words = options + _case_words(n, m, k, seed)
    # At most "30000 2147483647" and a line end, then two labels of five
    # digits a line: the memory made for the case, unless that is too much,
    # when the case's size, counted, decides.
    most = _most_bytes(m, eol)
    if most is None or most > MAX_CASE_BYTES:
        most = size(n, m, k, seed, eol=eol, shuffle=shuffle, fit_next=fit_next)
        if most > MAX_CASE_BYTES:
            raise ValueError(f"the case is {most} bytes, more than graphgen.case() builds in "
                             f"memory ({MAX_CASE_BYTES}); use graphgen.write() for a file, or "
                             f"graphgen.blocks() for its bytes a block at a time")
    status, message, data = _graphgen.make_case(words, most)
    if status != 0:
        _raise(status, message)
    return data


def blocks(n: int, m: int, k: int, seed: Optional[int] = None, *, eol: str = "lf",
           shuffle: bool = False, fit_next: bool = False) -> Iterator[bytes]:
    """The bytes of case() as an iterator of blocks of whole lines, for a case
    of any size; joined, they are case()'s bytes. A refusal raises
    ValueError at the first next(). The case is made on a thread of its
    own, a few blocks ahead of the reader; closing the iterator stops it."""
    words = _options(eol=eol, shuffle=shuffle, fit_next=fit_next) + _case_words(n, m, k, seed)
    stream = _graphgen.BlockStream(words)
    try:
        for block in stream:
            if isinstance(block, tuple):
                _raise(*block)
            yield block
    finally:
        stream.close()


def edges(n: int, m: int, k: int, seed: Optional[int] = None, *, shuffle: bool = False,
          fit_next: bool = False) -> Iterator[Tuple[int, int]]:
    """The M edges of the case, as (u, v) pairs of labels in 1..N, in the
    order of its edge lines."""
    header = True
    for block in blocks(n, m, k, seed, shuffle=shuffle, fit_next=fit_next):
        numbers = block.split()
        if header:
            numbers = numbers[2:]
            header = False
        labels = map(int, numbers)
        yield from zip(labels, labels)


def groups(n: int, m: int, k: int, seed: Optional[int] = None, *,
           fit_next: bool = False) -> List[List[int]]:
    """The K hidden groups of the case, as --groups writes them: the i-th
    list holds the labels of group i in increasing order, and every label
    1..N is in one list (none for K = 0)."""
    words = (["--fit=next"] if fit_next else []) + _case_words(n, m, k, seed)
    status, message, lists = _graphgen.groups(words)
    if status != 0:
        _raise(status, message)
    return lists


def write(path: _Path, n: int, m: int, k: int, seed: Optional[int] = None, *,
          groups: Optional[_Path] = None, eol: str = "lf", shuffle: bool = False,
          fit_next: bool = False) -> None:
    """Writes the case to the file `path`, and its groups to `groups` if
    given, as `graphgen -o PATH --groups=GROUPS` does: each file appears
    whole under its name, both together, or neither does and what stood
    there stays, also when the write is stopped by KeyboardInterrupt. A
    file that cannot be written raises OSError with its errno and name."""
    words: List[Union[str, bytes]] = ["-o", _path(path)]
    if groups is not None:
        words.append(b"--groups=" + _path(groups))
    words += _options(eol=eol, shuffle=shuffle, fit_next=fit_next) + _case_words(n, m, k, seed)
    status, message, _, _ = _graphgen.run(words)
    if status != 0:
        # The message names the file it concerns.
        named = _name(path)
        if groups is not None and os.fsdecode(_path(groups)) in message:
            named = _name(groups)
        _raise(status, message, named)


def digest(n: int, m: int, k: int, seed: Optional[int] = None, *, eol: str = "lf",
           shuffle: bool = False, fit_next: bool = False) -> str:
    """The SHA-256 of the case's bytes, as 64 lowercase hex digits: what
    `graphgen --digest` and sha256sum print."""
    words = ["--digest"] + _options(eol=eol, shuffle=shuffle, fit_next=fit_next)
    output, _ = _run(words + _case_words(n, m, k, seed))
    return output.split()[0].decode("ascii")


def stats(n: int, m: int, k: int, seed: Optional[int] = None, *, eol: str = "lf",
          shuffle: bool = False, fit_next: bool = False) -> dict:
    """The summary `graphgen --stats` prints, as a dict of ints by its keys:
    n, m, k, bytes, the group sizes, components, largest_component_vertices,
    isolated_vertices, repeated_edges, largest_degree_with_repeats, ..."""
    words = ["--stats"] + _options(eol=eol, shuffle=shuffle, fit_next=fit_next)
    output, _ = _run(words + _case_words(n, m, k, seed))
    summary = {}
    for line in output.decode("ascii").splitlines():
        key, value = line.split(" ", 1)
        summary[key] = int(value)
    return summary


def _seed_range(seeds: _Seeds) -> str:
    if isinstance(seeds, range):
        if seeds.step != 1 or len(seeds) == 0:
            raise ValueError("seeds must be a non-empty range with step 1")
        first, last = seeds.start, seeds.stop - 1
    else:
        first, last = seeds
    return f"{_number('seeds', first)}..{_number('seeds', last)}"


def fitting_seeds(n: int, m: int, k: int, seeds: _Seeds, *, jobs: Optional[int] = None) -> List[int]:
    """The seeds of `seeds` (a range, or a (first, last) pair, both in it)
    whose draws fit the K groups of N vertices, in increasing order, as
    `graphgen --fitting-seeds=A..B` prints them; searched on every
    processor, or on `jobs` threads."""
    words = ["--fitting-seeds=" + _seed_range(seeds)]
    if jobs is not None:
        words.append("--jobs=" + _number("jobs", jobs))
    output, _ = _run(words + _case_words(n, m, k, None))
    return [int(line) for line in output.split()]


@dataclasses.dataclass(frozen=True)
class CheckResult:
    """What check() found; true exactly when the file is the case.

    match: "same", "differs" (at `line`: the case's line `expected`, the
    file's `found`, without line ends, its bytes outside UTF-8 as
    backslash escapes), "line-ends" (the same lines with the
    other line end), "shorter" (it ends in or before `line`), or "longer"
    (it goes on at `line`, past the case's last). verdict: the line that
    `graphgen --check` prints."""

    is_case: bool
    match: str
    line: Optional[int]
    expected: Optional[str]
    found: Optional[str]
    parameters: str
    verdict: str

    def __bool__(self) -> bool:
        return self.is_case


@dataclasses.dataclass(frozen=True)
class Identification:
    """What identify() found; true exactly when a parameter line makes the
    file: then `parameters` is it ("20 10 3", or "20 10 3 77" for a
    seed of the range tried), with n, m, k and seed (None for the default)
    and eol ("lf" or "crlf"). verdict: the line `graphgen --check` prints."""

    found: bool
    parameters: Optional[str]
    n: Optional[int]
    m: Optional[int]
    k: Optional[int]
    seed: Optional[int]
    eol: Optional[str]
    verdict: str

    def __bool__(self) -> bool:
        return self.found


def check(path: _Path, n: int, m: int, k: int, seed: Optional[int] = None, *, eol: str = "lf",
          shuffle: bool = False, fit_next: bool = False) -> CheckResult:
    """Whether the file `path` is the case N M K [SEED], byte for byte, and
    where it first differs: a CheckResult, never an exception for a file
    that differs. A file that cannot be read raises OSError."""
    words: List[Union[str, bytes]] = [b"--check=" + _path(path)]
    words += _options(eol=eol, shuffle=shuffle, fit_next=fit_next)
    _, findings = _run(words + _case_words(n, m, k, seed), _name(path))
    found = findings[0]
    differs = found["match"] == "differs"
    return CheckResult(
        is_case=found["match"] == "same",
        match=found["match"],
        line=found["line"] or None,
        expected=found["expected"].decode("ascii") if differs else None,
        found=found["found"].decode("utf-8", "backslashreplace") if differs else None,
        parameters=found["parameters"],
        verdict=found["verdict"],
    )


def identify(path: _Path, seeds: Optional[_Seeds] = None, *,
             jobs: Optional[int] = None) -> Identification:
    """The parameter line that makes the file `path`: its header's N and M
    with K = 0..200, with the default seed, or with each seed of `seeds` (a
    range, or a (first, last) pair), searched on every processor or on
    `jobs` threads. Shuffled cases are not searched. An Identification,
    never an exception for a file that no line makes."""
    words: List[Union[str, bytes]] = [b"--check=" + _path(path)]
    if seeds is not None:
        words.append("--seeds=" + _seed_range(seeds))
    if jobs is not None:
        words.append("--jobs=" + _number("jobs", jobs))
    output, findings = _run(words, _name(path))
    found = findings[0]
    if found["match"] != "same":
        return Identification(False, None, None, None, None, None, None, found["verdict"])
    numbers = [int(word) for word in found["parameters"].split()]
    said = output.decode("ascii").split()
    eol = "crlf" if said and said[0] == "--eol=crlf" else "lf"
    return Identification(True, found["parameters"], numbers[0], numbers[1], numbers[2],
                          numbers[3] if len(numbers) > 3 else None, eol, found["verdict"])


def self_test() -> bool:
    """Whether this build makes the cases it should, against the digests
    built in, as `graphgen --self-test` checks."""
    status, message, output, _ = _graphgen.run(["--self-test"])
    return status == 0
