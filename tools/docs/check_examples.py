#!/usr/bin/env python3
"""Checks that every command line in the examples of the given Markdown files parses.

  check_examples.py --bin <build folder> --root <source folder> <file.md>...

A command line is a line of a fenced block (not of a "```text" block, which
shows a program's output); in a block with "$ " lines only
those are commands (the rest is what they print). Leading VAR=value words and
a trailing "# comment" are dropped, a trailing backslash joins the next line.
For a program of apps/ (by its name or a path ending in it) every --option
must be one its --help names (standin admin: `standin admin --help`); for
scripts/play the options are the client's, and client and scripts/play lines
are run as `client <options> --print-env`, which checks every value the way a
real start does; for the other scripts each --option must appear in the
script. Lines of other programs (cmake, ctest, ...) are skipped. Prints one
line per fault and exits 1 on any.
"""
import argparse
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

APPS = ["client", "standin", "contentc", "playerload", "econ_sim", "battlerun", "hud_probe",
        "playfield_probe", "session_probe", "defs_dump", "beast_probe", "artlib", "reel_probe",
        "nav_probe", "objects_probe", "demo2d"]
SCRIPTS = ["play", "test", "deps", "fuzz", "screenshots"]
ENV_WORD = re.compile(r"^[A-Z_][A-Z0-9_]*=")


def command_lines(path):
    text = path.read_text()
    for tag, block in re.findall(r"^```([^\n]*)\n(.*?)^```", text, re.M | re.S):
        if tag.strip() == "text":
            continue
        lines = block.split("\n")
        if any(line.startswith("$ ") for line in lines):
            lines = [line[2:] for line in lines if line.startswith("$ ")]
        joined, pending = [], ""
        for line in lines:
            if line.rstrip().endswith("\\"):
                pending += line.rstrip()[:-1] + " "
                continue
            joined.append(pending + line)
            pending = ""
        for line in joined:
            line = re.sub(r"\s+#.*$", "", line).strip()
            if line and not line.startswith("#"):
                yield line


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("files", nargs="+")
    options = parser.parse_args()
    build = pathlib.Path(options.bin)
    root = pathlib.Path(options.root)
    helps = {}
    faults = []
    checked = 0

    def program_path(name):
        return build / "apps" / name / name

    def help_of(key):
        if key not in helps:
            name, *rest = key.split(" ")
            result = subprocess.run([str(program_path(name))] + rest + ["--help"], capture_output=True,
                                    text=True, timeout=120)
            helps[key] = result.stdout if result.returncode == 0 else None
        return helps[key]

    with tempfile.TemporaryDirectory() as storage:
        for file in options.files:
            for line in command_lines(pathlib.Path(file)):
                try:
                    words = shlex.split(line)
                except ValueError as error:
                    faults.append(f"{file}: {line}: {error}")
                    continue
                while words and ENV_WORD.match(words[0]):
                    words.pop(0)
                if not words:
                    continue
                program, arguments = words[0], words[1:]
                name = os.path.basename(program)
                flags = [w for w in arguments if w.startswith("--") and len(w) > 2]
                if program.endswith("scripts/" + name) and name in SCRIPTS and name != "play":
                    script = (root / "scripts" / name).read_text()
                    for flag in flags:
                        if flag.split("=")[0] not in script:
                            faults.append(f"{file}: {line}: scripts/{name} takes no {flag.split('=')[0]}")
                    checked += 1
                    continue
                if program.endswith("scripts/play"):
                    name = "client"
                elif name not in APPS:
                    continue
                key = "standin admin" if name == "standin" and arguments[:1] == ["admin"] else name
                text = help_of(key)
                checked += 1
                if text is None:
                    faults.append(f"{file}: {line}: {key} --help failed")
                    continue
                for flag in flags:
                    option = flag.split("=")[0]
                    if not re.search(re.escape(option) + r"(?![A-Za-z0-9_-])", text):
                        faults.append(f"{file}: {line}: {key} --help names no {option}")
                if name == "client" and "--help" not in flags:
                    run = subprocess.run([str(program_path("client"))] + arguments +
                                         ["--print-env", "--storageDir=" + storage],
                                         capture_output=True, text=True, timeout=120)
                    if run.returncode != 0:
                        faults.append(f"{file}: {line}: client refuses it: {run.stderr.strip()[-200:]}")
    for fault in faults:
        print(fault)
    print(f"{checked} command lines checked, {len(faults)} faults")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
