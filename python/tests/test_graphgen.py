"""The graphgen module against the locked bytes and against the program.

GRAPHGEN_BINARY names the graphgen program that the module must agree with.
"""

import hashlib
import os
import pathlib
import re
import signal
import subprocess
import threading
import time

import pytest

import graphgen

ROOT = pathlib.Path(__file__).resolve().parents[2]
LOCK = ROOT / ".ci" / "same-bytes.lock"


BINARY = os.environ.get("GRAPHGEN_BINARY")
if BINARY:
    BINARY = os.path.abspath(BINARY)


def program():
    if not BINARY:
        pytest.fail("GRAPHGEN_BINARY must name the graphgen program to compare with")
    return BINARY


def run_program(*words, stdin=b""):
    done = subprocess.run([program(), *words], input=stdin, capture_output=True, check=False)
    return done.returncode, done.stdout, done.stderr.decode()


def lock_rows():
    """The locked rows that make a case from decimal numbers and the options
    the module takes: (words, status, sha256)."""
    rows = []
    text = LOCK.read_text(encoding="utf-8")
    for block in text.split("== ")[1:]:
        lines = block.splitlines()
        kind, _, rest = lines[0].partition(" ")
        if kind != "arguments":
            continue  # standard input reads numbers otherwise
        words = rest.split(" ")
        status = int(lines[1].split()[1])
        digest = lines[3].rsplit(" ", 1)[1]
        numbers = [w for w in words if not w.startswith("--")]
        options = [w for w in words if w.startswith("--")]
        if not all(re.fullmatch(r"-?[1-9][0-9]*|0", w) for w in numbers) or not 3 <= len(numbers) <= 4:
            continue
        if not all(o in ("--eol=lf", "--eol=crlf", "--shuffle", "--fit=next") for o in options):
            continue
        rows.append((options, [int(w) for w in numbers], status, digest))
    return rows


def keywords(options):
    found = {}
    for option in options:
        if option.startswith("--eol="):
            found["eol"] = option[len("--eol="):]
        elif option == "--shuffle":
            found["shuffle"] = True
        elif option == "--fit=next":
            found["fit_next"] = True
    return found


@pytest.mark.parametrize("options,numbers,status,digest", lock_rows(),
                         ids=lambda value: " ".join(map(str, value)) if isinstance(value, list) else None)
def test_every_locked_case_has_its_locked_bytes(options, numbers, status, digest):
    kwargs = keywords(options)
    if status == 2:
        with pytest.raises(ValueError):
            graphgen.case(*numbers, **kwargs)
        with pytest.raises(ValueError):
            graphgen.digest(*numbers, **kwargs)
        return
    assert status == 0
    data = graphgen.case(*numbers, **kwargs)
    assert hashlib.sha256(data).hexdigest() == digest
    assert graphgen.digest(*numbers, **kwargs) == digest
    assert graphgen.size(*numbers, **kwargs) == len(data)


def test_the_lock_gives_rows_of_each_kind():
    rows = lock_rows()
    assert any(status == 2 for _, _, status, _ in rows)
    assert any("--shuffle" in options for options, _, _, _ in rows)
    assert any("--eol=crlf" in options for options, _, _, _ in rows)
    assert any(len(numbers) == 4 for _, numbers, _, _ in rows)


CASES = [
    ((20, 10, 3), {}),
    ((1000, 5000, 10, 42), {}),
    ((30000, 32768, 200, 7), {"eol": "crlf"}),
    ((30000, 300000, 1, 5), {"shuffle": True}),
    ((12, 10, 3, 3), {"fit_next": True}),
    ((20, 0, 0), {}),
]


def program_words(numbers, kwargs):
    words = []
    if "eol" in kwargs:
        words.append("--eol=" + kwargs["eol"])
    if kwargs.get("shuffle"):
        words.append("--shuffle")
    if kwargs.get("fit_next"):
        words.append("--fit=next")
    return words + [str(n) for n in numbers]


@pytest.mark.parametrize("numbers,kwargs", CASES)
def test_case_blocks_edges_and_groups_are_the_programs(numbers, kwargs, tmp_path):
    groups_file = tmp_path / "groups"
    words = program_words(numbers, kwargs)
    status, written, _ = run_program("--groups=" + str(groups_file), *words)
    assert status == 0
    assert graphgen.case(*numbers, **kwargs) == written
    assert b"".join(graphgen.blocks(*numbers, **kwargs)) == written
    lines = written.replace(b"\r\n", b"\n").split(b"\n")[1:-1]
    expected_edges = [tuple(int(x) for x in line.split()) for line in lines]
    edge_kwargs = {k: v for k, v in kwargs.items() if k != "eol"}
    assert list(graphgen.edges(*numbers, **edge_kwargs)) == expected_edges
    group_kwargs = {k: v for k, v in kwargs.items() if k == "fit_next"}
    group_lines = groups_file.read_bytes().replace(b"\r\n", b"\n").splitlines()
    assert graphgen.groups(*numbers, **group_kwargs) == [
        [int(x) for x in line.split()] for line in group_lines]


def test_size_digest_stats_and_fitting_seeds_are_what_the_program_prints():
    _, said, _ = run_program("--stats", "30000", "30000", "50", "9")
    expected = {line.split()[0]: int(line.split()[1]) for line in said.decode().splitlines()}
    assert graphgen.stats(30000, 30000, 50, 9) == expected
    _, said, _ = run_program("--size", "--eol=crlf", "30000", "100000", "1")
    assert graphgen.size(30000, 100000, 1, eol="crlf") == int(said)
    _, said, _ = run_program("--digest", "--shuffle", "1000", "5000", "10")
    assert graphgen.digest(1000, 5000, 10, shuffle=True) == said.split()[0].decode()
    _, said, _ = run_program("--fitting-seeds=0..5000", "40", "100", "10")
    expected_seeds = [int(x) for x in said.split()]
    assert graphgen.fitting_seeds(40, 100, 10, range(0, 5001)) == expected_seeds
    assert graphgen.fitting_seeds(40, 100, 10, (0, 5000), jobs=1) == expected_seeds


@pytest.mark.parametrize("words", [
    ["5", "10", "3"],
    ["20", "10", "3", "-1"],
    ["20", "10", "3", "2147483648"],
    ["99999999999", "10", "3"],
    ["30000", "134217729", "1"],
])
def test_a_refusal_is_a_value_error_with_the_programs_message(words):
    status, _, message = run_program(*(["--shuffle"] if words[1] == "134217729" else []), *words)
    assert status == 2 and message.startswith("graphgen: ")
    with pytest.raises(ValueError) as refused:
        graphgen.case(*(int(w) for w in words), shuffle=words[1] == "134217729")
    assert str(refused.value) == message[len("graphgen: "):].rstrip("\n")


def test_arguments_of_the_wrong_kind_are_type_and_value_errors():
    with pytest.raises(TypeError):
        graphgen.case(20, 10, "3")
    with pytest.raises(TypeError):
        graphgen.case(20, 10, True)
    with pytest.raises(ValueError):
        graphgen.case(20, 10, 3, eol="cr")
    with pytest.raises(ValueError):
        graphgen.fitting_seeds(40, 100, 10, range(0, 10, 2))


def test_a_case_larger_than_memory_takes_points_to_write_and_blocks():
    with pytest.raises(ValueError, match=r"graphgen\.write\(\).*graphgen\.blocks\(\)"):
        graphgen.case(30000, 2147483647, 1)


@pytest.mark.parametrize("numbers,kwargs", CASES)
def test_a_case_counted_before_it_is_made_has_the_same_bytes(numbers, kwargs, monkeypatch):
    # Where the most a case can take is more than case() builds, its size is
    # counted first, and the case is made into exactly that much memory.
    expected = run_program(*program_words(numbers, kwargs))[1]
    monkeypatch.setattr(graphgen, "MAX_CASE_BYTES", len(expected))
    assert graphgen.case(*numbers, **kwargs) == expected
    monkeypatch.setattr(graphgen, "MAX_CASE_BYTES", len(expected) - 1)
    with pytest.raises(ValueError, match=f"the case is {len(expected)} bytes"):
        graphgen.case(*numbers, **kwargs)


def test_read_and_write_failures_are_os_errors_with_errno_and_name(tmp_path):
    missing = tmp_path / "nowhere" / "case.in"
    with pytest.raises(FileNotFoundError) as failed:
        graphgen.write(missing, 20, 10, 3)
    assert failed.value.filename == str(missing)
    with pytest.raises(FileNotFoundError) as failed:
        graphgen.check(missing, 20, 10, 3)
    assert failed.value.filename == str(missing)
    # The program refuses a folder as a name before it tries to write.
    with pytest.raises(ValueError, match="it is a folder"):
        graphgen.write(tmp_path, 20, 10, 3)


def test_write_puts_the_case_and_its_groups_in_place_as_o_does(tmp_path, monkeypatch):
    case_file, groups_file = tmp_path / "01.in", tmp_path / "01.groups"
    graphgen.write(case_file, 1000, 5000, 10, seed=42, groups=groups_file, eol="crlf")
    status, written, _ = run_program("--eol=crlf", "1000", "5000", "10", "42")
    assert status == 0 and case_file.read_bytes() == written
    assert [[int(x) for x in line.split()] for line in groups_file.read_text().splitlines()] == \
        graphgen.groups(1000, 5000, 10, seed=42)
    # A name that starts with "-" is a file, not standard input.
    monkeypatch.chdir(tmp_path)
    graphgen.write("-dash.in", 20, 10, 3)
    assert (tmp_path / "-dash.in").read_bytes() == graphgen.case(20, 10, 3)
    # A name that is not UTF-8, as bytes, which the system takes as they are.
    odd = os.fsencode(tmp_path) + b"/\xff.in"
    graphgen.write(odd, 20, 10, 3)
    assert graphgen.check(odd, 20, 10, 3)
    assert graphgen.identify(odd).parameters == "20 10 3"
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted(
        ["-dash.in", "01.groups", "01.in", os.fsdecode(b"\xff.in")])


def interrupt_soon(seconds):
    main = threading.main_thread().ident
    timer = threading.Timer(seconds, lambda: signal.pthread_kill(main, signal.SIGINT))
    timer.start()
    return timer


def test_an_interrupted_write_leaves_the_old_file_and_no_temporary(tmp_path):
    target = tmp_path / "big.in"
    target.write_bytes(b"old\n")
    timer = interrupt_soon(0.3)
    with pytest.raises(KeyboardInterrupt):
        # About 2.3 GB: far more than is written in the time given.
        graphgen.write(target, 30000, 200000000, 1, groups=tmp_path / "big.groups")
    timer.join()
    assert target.read_bytes() == b"old\n"
    assert [p.name for p in tmp_path.iterdir()] == ["big.in"]


def test_an_interrupted_iteration_and_an_interrupted_search_stop_too(tmp_path):
    timer = interrupt_soon(0.3)
    with pytest.raises(KeyboardInterrupt):
        graphgen.case(30000, 80000000, 1)  # about 900 MB
    timer.join()
    timer = interrupt_soon(0.3)
    with pytest.raises(KeyboardInterrupt):
        for _ in graphgen.blocks(30000, 2147483647, 1):
            pass
    timer.join()
    timer = interrupt_soon(0.3)
    with pytest.raises(KeyboardInterrupt):
        graphgen.fitting_seeds(30000, 32768, 200, range(0, 2147483648), jobs=1)
    timer.join()


def test_other_threads_run_while_a_case_is_made():
    ticks = 0
    stop = threading.Event()

    def tick():
        nonlocal ticks
        while not stop.is_set():
            ticks += 1
            time.sleep(0)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        # The ticker has the GIL at times only if the case gives it up.
        time.sleep(0.05)
        before = ticks
        graphgen.case(30000, 10**7, 1)
        during = ticks - before
    finally:
        stop.set()
        ticker.join()
    assert during > 0


def test_jobs_on_several_threads_give_the_bytes_of_one():
    results = {}

    def make(seed):
        results[seed] = graphgen.digest(30000, 1000000, 1, seed)

    threads = [threading.Thread(target=make, args=(seed,)) for seed in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for seed in range(4):
        assert results[seed] == run_program("--digest", "30000", "1000000", "1", str(seed))[1].split()[0].decode()


def test_closing_blocks_early_stops_the_case():
    stream = graphgen.blocks(30000, 2147483647, 1)
    first = next(stream)
    assert first.startswith(b"30000 2147483647\n") and first.endswith(b"\n")
    stream.close()


def made(tmp_path, name, *words):
    status, written, _ = run_program(*words)
    assert status == 0
    path = tmp_path / name
    path.write_bytes(written)
    return path, written


def test_check_says_whether_a_file_is_the_case_and_where_it_differs(tmp_path):
    path, written = made(tmp_path, "f", "20", "10", "3")
    result = graphgen.check(path, 20, 10, 3)
    assert result and result.match == "same" and result.line is None
    assert result.verdict == f"{path} is the case 20 10 3"
    changed = tmp_path / "changed"
    changed.write_bytes(written.replace(b"20 8\n", b"40 8\n"))  # line 5
    result = graphgen.check(changed, 20, 10, 3)
    assert not result
    assert (result.match, result.line, result.expected, result.found) == ("differs", 5, "20 8", "40 8")
    status, said, _ = run_program("--check=" + str(changed), "20", "10", "3")
    assert status == 1 and said.decode().rstrip("\n") == result.verdict
    short = tmp_path / "short"
    short.write_bytes(b"20 10\n3 15\n4 3\n19 4\n")
    assert (graphgen.check(short, 20, 10, 3).match, graphgen.check(short, 20, 10, 3).line) == ("shorter", 5)
    # A line that is no text at all.
    binary = tmp_path / "binary"
    binary.write_bytes(written.replace(b"20 8\n", b"\xff\xfe 8\n"))
    result = graphgen.check(binary, 20, 10, 3)
    assert (result.match, result.line, result.found) == ("differs", 5, "\\xff\\xfe 8")
    crlf = tmp_path / "crlf"
    crlf.write_bytes(written.replace(b"\n", b"\r\n"))
    assert graphgen.check(crlf, 20, 10, 3).match == "line-ends"
    assert graphgen.check(crlf, 20, 10, 3, eol="crlf")


def test_identify_finds_the_parameter_line_that_makes_a_file(tmp_path):
    path, _ = made(tmp_path, "f", "70", "100", "10", "45678")
    found = graphgen.identify(path, range(45000, 46001))
    assert found and found.parameters == "70 100 10 45678"
    assert (found.n, found.m, found.k, found.seed, found.eol) == (70, 100, 10, 45678, "lf")
    assert graphgen.identify(path, (45000, 46000), jobs=1) == found
    crlf, _ = made(tmp_path, "g", "--eol=crlf", "60", "300", "10")
    found = graphgen.identify(crlf)
    assert found and (found.parameters, found.seed, found.eol) == ("60 300 10", None, "crlf")
    other = tmp_path / "other"
    other.write_bytes(b"hello\n")
    found = graphgen.identify(other)
    assert not found and found.parameters is None and "is not a graphgen case" in found.verdict


def test_self_test_and_version():
    assert graphgen.self_test() is True
    status, said, _ = run_program("--version")
    assert said.decode().split()[1] == graphgen.__version__


def test_the_make_tests_example_makes_what_the_shell_one_makes(tmp_path):
    import sys
    params = tmp_path / "params"
    params.write_text("20 10 3\n# a comment\n\n--shuffle 1000 5000 10 7\n--fit=next 12 10 3 3\n")
    env = dict(os.environ, GRAPHGEN=program())
    python_dir, shell_dir = tmp_path / "python", tmp_path / "shell"
    script = ROOT / "examples" / "python" / "make_tests.py"
    subprocess.run([sys.executable, str(script), str(params), str(python_dir)], check=True,
                   capture_output=True, env=env)
    subprocess.run([str(ROOT / "examples" / "shell" / "make-tests"), str(params), str(shell_dir)],
                   check=True, capture_output=True, env=env)
    names = sorted(p.name for p in python_dir.iterdir())
    assert names == ["01.in", "02.in", "03.in"]
    assert names == sorted(p.name for p in shell_dir.iterdir())
    for name in names:
        assert (python_dir / name).read_bytes() == (shell_dir / name).read_bytes()
    # A refused line leaves the set as it was, and says where it is.
    params.write_text("20 10 3\n5 10 3\n")
    refused = subprocess.run([sys.executable, str(script), str(params), str(python_dir)],
                             capture_output=True, env=env, text=True)
    assert refused.returncode != 0 and f"{params}:2: n must be at least" in refused.stderr
    assert sorted(p.name for p in python_dir.iterdir()) == names


def test_where_no_thread_can_be_started_the_work_is_done_on_the_callers():
    # RLIMIT_NPROC binds a user other than root only: the test runs the
    # module as nobody, which takes root to switch to.
    import shutil
    import sys
    if os.geteuid() != 0 or not shutil.which("setpriv"):
        pytest.skip("needs root and setpriv, to run as another user under RLIMIT_NPROC")
    script = (
        "import resource, sys\n"
        "resource.setrlimit(resource.RLIMIT_NPROC, (1, 1))\n"
        "import graphgen, threading\n"
        "try:\n"
        "    threading.Thread(target=print).start()\n"
        "    sys.exit('a thread was started')\n"
        "except RuntimeError:\n"
        "    pass\n"
        "sys.stdout.buffer.write(graphgen.case(20, 10, 3))\n")
    module_dir = os.path.dirname(os.path.dirname(os.path.abspath(graphgen.__file__)))
    done = subprocess.run(
        ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", sys.executable, "-c", script],
        capture_output=True, env=dict(os.environ, PYTHONPATH=module_dir), check=False)
    assert done.returncode == 0, done.stderr.decode()
    assert done.stdout == run_program("20", "10", "3")[1]
