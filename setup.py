"""Builds the graphgen module from the program's own sources (see python/)."""

import glob
import os
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

HERE = os.path.dirname(os.path.abspath(__file__))


def version():
    with open(os.path.join(HERE, "CMakeLists.txt"), encoding="utf-8") as cmake:
        return re.search(r"project\(graphgen\s+VERSION\s+([0-9.]+)", cmake.read()).group(1)


def sources():
    """The program's layers, as CMakeLists.txt builds them, and the module."""
    found = []
    for layer in ("generator", "inspect", "system", "program", "python"):
        for path in sorted(glob.glob(os.path.join(layer, "*.cc"))):
            if not path.endswith("_test.cc") and path != os.path.join("generator", "main.cc"):
                found.append(path)
    return found


ParallelCompile("GRAPHGEN_BUILD_JOBS", default=0).install()
setup(
    version=version(),
    packages=["graphgen"],
    package_dir={"": "python"},
    package_data={"graphgen": ["py.typed", "*.pyi"]},
    ext_modules=[
        Pybind11Extension(
            "graphgen._graphgen",
            sources(),
            include_dirs=[HERE],
            define_macros=[("GRAPHGEN_VERSION", '"%s"' % version())],
            cxx_std=20,
        )
    ],
)
