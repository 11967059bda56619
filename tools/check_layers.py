#!/usr/bin/python3
"""Checks that every include of the project's C++ sources keeps to the layers of the README.

Usage: check_layers.py [SOURCE_DIR]   (the folder holding README.md; default: this script's parent's parent)

The layers are the rows of the README's "Layout" table; the table is read here, so the README and the
check cannot say different things. A row's "folder" cell names its folders in backticks (a row with
several folders is one layer); a source file belongs to the row with the longest folder that holds it.
The "may use" cell says what the row's files may include besides their own layer:
  - a folder in backticks: the layer of that row (`server/` does not reach into `server/geometry/`,
    which is a row of its own);
  - a file in backticks: that one header of a layer otherwise out of reach;
  - "Qt 6": Qt headers (no other row may include one);
  - "everything above": every row above it, and any library.
It also checks that no two sources include each other, directly or round a longer circle, where a
source is a header and its .cpp taken together (Forms.h + Forms.cpp).

Exit code 0 when every include keeps to the table, 1 otherwise.
"""
import os
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*)(/|$)")
TICKED = re.compile(r"`([^`]+)`")


class Layer:
    def __init__(self, number, folders, cell):
        self.number = number
        self.folders = folders
        self.cell = cell
        self.everything_above = "everything above" in cell
        self.qt = self.everything_above or "Qt 6" in cell
        self.names = [t for t in TICKED.findall(cell) if "/" in t]
        self.layers = set()  # filled by resolve()
        self.files = set()

    @property
    def name(self):
        return ", ".join(self.folders)


def read_table(readme):
    """The rows of the table under '## Layout' that has a 'may use' column."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    try:
        start = lines.index("## Layout")
    except ValueError:
        sys.exit(f"{readme}: no '## Layout' section")
    rows = []
    header = None
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = [c.lower() for c in cells]
            continue
        if set(line) <= set("|-: "):
            continue
        rows.append(dict(zip(header, cells)))
    if not header or "folder" not in header or "may use" not in header:
        sys.exit(f"{readme}: the Layout table needs a 'folder' and a 'may use' column")
    layers = []
    for row in rows:
        folders = [f for f in TICKED.findall(row["folder"]) if f.endswith("/")]
        if not folders:
            sys.exit(f"{readme}: a Layout row names no folder: {row['folder']}")
        layers.append(Layer(len(layers), folders, row["may use"]))
    return layers


def layer_of(path, layers):
    """The layer whose longest folder holds path (a path relative to the source folder)."""
    best, length = None, -1
    for layer in layers:
        for f in layer.folders:
            if path.startswith(f) and len(f) > length:
                best, length = layer, len(f)
    return best


def resolve(layers, root):
    problems = []
    by_folder = {f: layer for layer in layers for f in layer.folders}
    for layer in layers:
        if layer.everything_above:
            layer.layers = {other for other in layers if other.number < layer.number}
        for name in layer.names:
            if name.endswith("/"):
                if name in by_folder:
                    layer.layers.add(by_folder[name])
                else:
                    problems.append(f"README: {layer.name} may use `{name}`, which is no folder of the table")
            elif (root / name).is_file():
                layer.files.add(name)
            else:
                problems.append(f"README: {layer.name} may use `{name}`, which is no file")
    return problems


def is_build_tree(folder):
    return folder.name.startswith("build") or (folder / "CMakeCache.txt").is_file()


def sources(root):
    """The C++ sources under root, relative to it; build trees and hidden folders left out."""
    found = []
    for folder, subfolders, files in os.walk(root):
        here = pathlib.Path(folder)
        subfolders[:] = [d for d in subfolders if not d.startswith(".") and not is_build_tree(here / d)]
        found += [(here / f).relative_to(root).as_posix() for f in files if pathlib.Path(f).suffix in SOURCE_SUFFIXES]
    return sorted(found)


def includes(root, rel):
    """(line number, kind, target) of each include; a quoted target found in the tree is made
    relative to the source folder, trying the including file's folder first as the compiler does."""
    text = (root / rel).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, target = m.groups()
        if kind == '"':
            beside = (root / rel).parent / target
            if beside.is_file():
                yield number, "ours", beside.resolve().relative_to(root.resolve()).as_posix()
                continue
            if (root / target).is_file():
                yield number, "ours", pathlib.PurePosixPath(target).as_posix()
                continue
        yield number, "library", target


def circles(edges):
    """The strongly connected sets of more than one source (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.add(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(group)

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def check(root):
    layers = read_table(root / "README.md")
    problems = resolve(layers, root)
    edges = {}
    for rel in sources(root):
        own = layer_of(rel, layers)
        if own is None:
            problems.append(f"{rel}: in no folder of the README's Layout table")
            continue
        unit = rel.rsplit(".", 1)[0]
        for number, kind, target in includes(root, rel):
            where = f"{rel}:{number}"
            if kind == "library":
                if QT_HEADER.match(target) and not own.qt:
                    problems.append(f"{where}: {own.name} may not include the Qt header <{target}>")
                continue
            target_unit = target.rsplit(".", 1)[0]
            if target_unit != unit:
                edges.setdefault(unit, set()).add(target_unit)
            other = layer_of(target, layers)
            if other is own or other in own.layers or target in own.files:
                continue
            whose = other.name if other else "no layer"
            problems.append(f'{where}: {own.name} may not include "{target}" ({whose})')
    for c in circles(edges):
        problems.append("include circle: " + " <-> ".join(sorted(c)))
    return problems


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) with the layers of the README's Layout table")
        return 1
    print("every include keeps to the layers of the README's Layout table")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
