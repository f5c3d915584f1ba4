"""Makes the C++ node classes from the tables in src/x3d/nodes. docs/nodes.md describes both sides."""

import argparse
import sys
from pathlib import Path

from catalogue import TableError, read_catalogue
from emit import generated_files


def update_folder(folder, files):
    """Leaves unchanged files untouched, so that a change to one table recompiles only what uses it."""
    for name, text in files.items():
        path = folder / name
        if not path.exists() or path.read_text(encoding="utf-8") != text:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")

    for path in list((folder / "x3d/nodes").rglob("*")):
        if path.is_file() and path.relative_to(folder).as_posix() not in files:
            path.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("tables", type=Path, help="the folder src/x3d/nodes")
    parser.add_argument("output", type=Path, help="the include root for generated code")
    parser.add_argument("--list", action="store_true", help="print the names of the generated files")
    arguments = parser.parse_args()

    try:
        files = generated_files(read_catalogue(arguments.tables))
    except TableError as error:
        sys.exit(str(error))

    # Also when CMake asks for the list: the build tool must find a header gone before it decides what to compile, or
    # it misses the users of a class whose header is now written by hand.
    update_folder(arguments.output, files)
    if arguments.list:
        print(";".join(str(arguments.output / name) for name in files), end="")


main()
