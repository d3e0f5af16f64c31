#!/usr/bin/env python3
"""Checks one program's --help against its parser.

  check_help.py --program <exe> --sources <file or folder>... [--help-args "<args>"]...
                [--pattern <regex>]... [--misspelt-args "<args>"]

Every option the sources take -- each "--name" string literal, and each name
a --pattern's first group holds (a quoted list of names counts name by name) --
must be named "--name" in the output of the help runs (by default one run
with --help; each must exit 0 and print a usage line). A misspelt flag
(--no-such-flag, or the --misspelt-args) must exit 2 with a line naming it.
Prints one line per fault and exits 1 on any.
"""
import argparse
import pathlib
import re
import shlex
import subprocess
import sys

LITERAL = re.compile(r'"--([A-Za-z][A-Za-z0-9_-]*)')
QUOTED = re.compile(r'"([A-Za-z][A-Za-z0-9_-]*)"')


def source_files(paths):
    for path in map(pathlib.Path, paths):
        if path.is_dir():
            yield from sorted(p for p in path.rglob("*") if p.suffix in (".cpp", ".h"))
        else:
            yield path


def run(program, arguments):
    return subprocess.run([program] + arguments, capture_output=True, text=True, timeout=120,
                          stdin=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--sources", nargs="+", required=True)
    parser.add_argument("--help-args", action="append")
    parser.add_argument("--pattern", action="append", default=[])
    parser.add_argument("--misspelt-args", default="--no-such-flag")
    options = parser.parse_args()
    name = pathlib.Path(options.program).name
    faults = []

    help_text = ""
    for arguments in options.help_args or ["--help"]:
        result = run(options.program, shlex.split(arguments))
        if result.returncode != 0:
            faults.append(f"{name} {arguments}: exit {result.returncode}, not 0: {result.stderr.strip()[-300:]}")
        if not re.search(r"^usage: ", result.stdout, re.M):
            faults.append(f"{name} {arguments}: no usage line on stdout")
        help_text += result.stdout

    taken = set()
    patterns = [re.compile(p, re.S) for p in options.pattern]
    for path in source_files(options.sources):
        # Comments may quote options the parser does not take.
        text = re.sub(r"(^|\s)//.*$", r"\1", path.read_text(errors="replace"), flags=re.M)
        taken.update(LITERAL.findall(text))
        for pattern in patterns:
            for match in pattern.finditer(text):
                group = match.group(1)
                names = QUOTED.findall(group)
                taken.update(names if names else [group])
    if not taken:
        faults.append(f"{name}: the sources name no option (wrong --sources?)")
    for option in sorted(taken):
        if not re.search(r"--" + re.escape(option) + r"(?![A-Za-z0-9_-])", help_text):
            faults.append(f"{name}: its parser takes --{option}, its help does not name it")

    misspelt = shlex.split(options.misspelt_args)
    flag = next(a for a in misspelt if a.startswith("--no-such"))
    result = run(options.program, misspelt)
    if result.returncode != 2:
        faults.append(f"{name} {options.misspelt_args}: exit {result.returncode}, not 2")
    if flag.lstrip("-").split("=")[0] not in result.stderr:
        faults.append(f"{name} {options.misspelt_args}: the error does not name {flag}: {result.stderr.strip()[-300:]}")

    for fault in faults:
        print(fault)
    print(f"{name}: {len(taken)} options checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
