#!/usr/bin/python3
"""Checks that every include of the project's C++ sources keeps to the layers of the README.

Usage: check_layers.py [SOURCE_DIR]   (the folder holding README.md; default: this script's parent's parent)

The layers are the rows of the README's "Layout" table; the table is read here, so the README and the
check cannot say different things. A row's "folder" cell names its folders in backticks (a row with
several folders is one layer); a source file belongs to the row with the longest folder that holds it.
The "may use" cell says what the row's files may include besides their own layer:
  - a folder in backticks: the layer of that row, which must stand above it in the table (`server/`
    does not reach into `server/geometry/`, which is a row of its own);
  - a file in backticks: that one header of a layer otherwise out of reach;
  - "everything above": every row above it;
  - "Qt 6", "Clipper", "GoogleTest", "Google Benchmark": that library's headers. A row that does not
    name a library may not include it ("everything above" names none); the standard library and
    POSIX are open to every row.
An include names a file of the tree whether it is written in quotes or in angle brackets (the tree's
root is an include folder); either way it keeps to the table, and one under a folder of the tree
must name a file there (an include left behind by a file that moved). It also checks that no two sources
include each other, directly or round a longer circle, where a source is a header and its .cpp taken
together (Forms.h + Forms.cpp).

Exit code 0 when every include keeps to the table, 1 otherwise.
"""
import os
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:<([^>]+)>|"([^"]+)")')
ANY_INCLUDE = re.compile(r"^\s*#\s*include\b")
TICKED = re.compile(r"`([^`]+)`")

# The libraries a row must name to include them, each by the headers it is known by.
LIBRARIES = {
    "Qt 6": re.compile(r"^(Q[A-Z]\w*|Qt\w*)(/|$)"),
    "Clipper": re.compile(r"^(polyclipping/|clipper2/)?clipper[\w.]*\.(h|hpp)$"),
    "GoogleTest": re.compile(r"^(gtest|gmock)/"),
    "Google Benchmark": re.compile(r"^benchmark/"),
}


class Layer:
    def __init__(self, number, folders, cell):
        self.number = number
        self.folders = folders
        self.cell = cell
        self.everything_above = "everything above" in cell
        self.libraries = {name for name in LIBRARIES if name in cell}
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
                if name not in by_folder:
                    problems.append(f"README: {layer.name} may use `{name}`, which is no folder of the table")
                elif by_folder[name].number >= layer.number:
                    # The table goes from the bottom up: a row uses only rows before it, so the
                    # layers stand in one strict order.
                    problems.append(f"README: {layer.name} may use `{name}`, which does not stand above it")
                else:
                    layer.layers.add(by_folder[name])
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


def tree_file(root, path):
    """path relative to the tree's root when it names a file of the tree, else None."""
    if not path.is_file():
        return None
    try:
        return path.resolve().relative_to(root.resolve()).as_posix()
    except ValueError:
        return None


def includes(root, rel):
    """(line number, kind, target) of each include. A target that names a file of the tree is
    "ours", made relative to the source folder: a quoted one tried in the including file's folder
    first and then at the root, one in angle brackets at the root, as the compiler finds them. A
    target under a folder of the tree that names no file there is "missing" (a file that moved); any
    other target is a "library"; an include that names no header plainly is "unreadable"."""
    text = (root / rel).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            if ANY_INCLUDE.match(line):
                yield number, "unreadable", line.strip()
            continue
        angled, quoted = m.groups()
        target = angled or quoted
        places = [root / target] if angled else [(root / rel).parent / target, root / target]
        ours = next((t for t in (tree_file(root, p) for p in places) if t), None)
        if ours:
            yield number, "ours", ours
        elif "/" in target and (root / target.split("/", 1)[0]).is_dir():
            yield number, "missing", target
        else:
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
            if kind == "unreadable":
                problems.append(f"{where}: an include that names no header: {target}")
                continue
            if kind == "missing":
                problems.append(f'{where}: includes "{target}", which is no file of the tree')
                continue
            if kind == "library":
                for library, headers in LIBRARIES.items():
                    if headers.match(target) and library not in own.libraries:
                        problems.append(f"{where}: {own.name} may not include the {library} header <{target}>")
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
