#!/usr/bin/env python3
"""The client's folders include one another's headers only downwards.

Every #include "Name.h" is resolved by its bare file name, as the libraries' public include
directories resolve it, to the folder under client/, core/ or platform/ that holds the header
(ui_Name.h: the folder of Name.ui). Fails when a bare name stands for headers in two folders,
when folders include one another in a circle, when the drawn controls or the downloads include
a header of the program's window (client/app) or of the task views (client/views), or when
core/ or platform/ include one of the client. With --graph, prints which of the client's folders
includes which.
"""

import os
import re
import sys

SCANNED = ("client", "core", "platform")
INDEPENDENT = ("client/controls", "client/download")
PROGRAM = ("client/app", "client/views")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def within(folder, roots):
    return any(folder == root or folder.startswith(root + "/") for root in roots)


def header_folders(root):
    folders = {}
    for top in SCANNED:
        for path, _, names in os.walk(os.path.join(root, top)):
            folder = os.path.relpath(path, root)
            for name in names:
                if name.endswith(".h"):
                    folders.setdefault(name, set()).add(folder)
                elif name.endswith(".ui"):
                    folders.setdefault("ui_" + name[:-3].lower() + ".h", set()).add(folder)
    return folders


def include_graph(root, folders):
    """{folder: {included folder: [including file, ...]}}."""
    graph = {}
    for path, _, names in (walk for top in SCANNED for walk in os.walk(os.path.join(root, top))):
        folder = os.path.relpath(path, root)
        for name in names:
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(path, name), encoding="utf-8") as source:
                text = source.read()
            for included in INCLUDE.findall(text):
                targets = folders.get(os.path.basename(included), set())
                if len(targets) != 1:
                    continue  # not one of ours, or reported as ambiguous
                target = next(iter(targets))
                if target != folder:
                    graph.setdefault(folder, {}).setdefault(target, []).append(name)
    return graph


def circle(graph):
    """One circle of folders as a list, or None."""
    done, path = set(), []

    def visit(folder):
        if folder in path:
            return path[path.index(folder):] + [folder]
        if folder in done:
            return None
        path.append(folder)
        for target in sorted(graph.get(folder, {})):
            found = visit(target)
            if found:
                return found
        path.pop()
        done.add(folder)
        return None

    for folder in sorted(graph):
        found = visit(folder)
        if found:
            return found
    return None


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--graph"]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..")
    folders = header_folders(root)
    graph = include_graph(root, folders)
    faults = []
    for name, places in sorted(folders.items()):
        if len(places) > 1:
            faults.append(f'"{name}" is in {", ".join(sorted(places))}')
    found = circle(graph)
    if found:
        faults.append("folders in a circle: " + " -> ".join(found))
    for folder, targets in sorted(graph.items()):
        if within(folder, INDEPENDENT):
            forbidden = PROGRAM
        elif not within(folder, ("client",)):
            forbidden = ("client",)
        else:
            continue
        for target, files in sorted(targets.items()):
            if within(target, forbidden):
                faults.append(f"{folder} includes {target} ({', '.join(sorted(set(files)))})")
    if "--graph" in sys.argv:
        for folder, targets in sorted(graph.items()):
            if within(folder, ("client",)):
                print(folder, "->", ", ".join(sorted(targets)))
    for fault in faults:
        print("include direction:", fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
