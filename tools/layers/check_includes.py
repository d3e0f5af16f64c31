#!/usr/bin/env python3
"""Fails when a file of src/ includes a project header from a layer above its own.

The build's include folders already refuse such an include; this check says in
words which file and line break the layer order, and which layers it joins.

  check_includes.py SRC_DIR LAYER...

Each LAYER is "name:folder,folder:dep,dep" (the layers it links directly), as
src/CMakeLists.txt declares them.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def parse_layers(arguments):
    layers = {}
    for argument in arguments:
        name, folders, deps = (argument.split(":") + ["", ""])[:3]
        layers[name] = ([f for f in folders.split(",") if f], [d for d in deps.split(",") if d])
    return layers


def reachable(layers, name, seen=None):
    seen = set() if seen is None else seen
    if name in seen or name not in layers:
        return seen
    seen.add(name)
    for dep in layers[name][1]:
        reachable(layers, dep, seen)
    return seen


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = sys.argv[1]
    layers = parse_layers(sys.argv[2:])
    owner = {folder: name for name, (folders, _) in layers.items() for folder in folders}
    failures = []
    checked = 0
    for name, (folders, _) in sorted(layers.items()):
        allowed = {folder for layer in reachable(layers, name) for folder in layers[layer][0]}
        for folder in folders:
            for directory, _, files in os.walk(os.path.join(src, folder)):
                for file_name in sorted(files):
                    if not file_name.endswith((".h", ".cpp")):
                        continue
                    path = os.path.join(directory, file_name)
                    checked += 1
                    with open(path, encoding="utf-8", errors="replace") as source:
                        for number, line in enumerate(source, 1):
                            match = INCLUDE.match(line)
                            if not match or match.group(1) not in owner or match.group(1) in allowed:
                                continue
                            failures.append(
                                f"{os.path.relpath(path, src)}:{number}: layer '{name}' includes "
                                f"\"{line.split(chr(34))[1]}\" of layer '{owner[match.group(1)]}' above it")
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} include(s) point up a layer; move the code down or reach it "
              f"through a services interface")
        return 1
    print(f"{checked} files: every include points to the file's own layer or one below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
