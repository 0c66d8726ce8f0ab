#!/usr/bin/env python3
"""Checks that the README's map of the layers lists exactly the links the build makes.

  scripts/check-layers.py [ROOT]

Reads every CMakeLists.txt outside tests/, bench/, fuzz/ and tools/ for add_library(),
add_executable() and target_link_libraries() of our targets (regrese, regrese_*), and compares
each target's links to our other targets with the lines "A → B, C" of the README's map, where
each target has one line. The README's list of the Qt-free libraries must name those of
REGRESE_PLAIN_LIBRARIES in CMakeLists.txt, none of whose sources includes a Qt header.
Exits 1 and prints the differences when they disagree.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
left_out = {"tests", "bench", "fuzz", "tools", "build"}


def commands(text, name):
    """The argument lists of every call of the CMake command `name`, comments removed."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b" + name + r"\s*\(([^)]*)\)", text):
        yield match.group(1).split()


def ours(name):
    # The _soft copies mirror their libraries over the software extended type for a benchmark.
    return re.fullmatch(r"regrese(_\w+)?", name) is not None and not name.endswith("_soft")


built = {}
for path in sorted(root.rglob("CMakeLists.txt")):
    if left_out & set(path.relative_to(root).parts[:-1]):
        continue
    text = path.read_text(encoding="utf-8")
    for kind in ("add_library", "add_executable", "qt_add_executable"):
        for args in commands(text, kind):
            if args and ours(args[0]):
                built.setdefault(args[0], set())
    for args in commands(text, "target_link_libraries"):
        if args and ours(args[0]):
            built.setdefault(args[0], set()).update(a for a in args[1:] if ours(a))

readme = (root / "README.md").read_text(encoding="utf-8")
shown = {}
faults = []
for line in readme.splitlines():
    match = re.fullmatch(r"\s*(regrese\w*)\s+→(.*)", line)
    if match:
        # A second line of a target would hide the first one's links from the check.
        if match.group(1) in shown:
            faults.append(f"{match.group(1)}: more than one line in the README's map")
        links = {a.strip() for a in match.group(2).split(",") if a.strip()}
        shown[match.group(1)] = links

for target in sorted(built.keys() | shown.keys()):
    if target not in shown:
        faults.append(f"{target}: built, but not in the README's map")
    elif target not in built:
        faults.append(f"{target}: in the README's map, but not built")
    elif built[target] != shown[target]:
        missing = ", ".join(sorted(built[target] - shown[target])) or "-"
        extra = ", ".join(sorted(shown[target] - built[target])) or "-"
        faults.append(f"{target}: the README lacks {missing}; the build does not link {extra}")

# The libraries without Qt, as the build lists them, the README names them and their sources are.
plain = next((args[1:] for args in commands((root / "CMakeLists.txt").read_text(encoding="utf-8"), "set")
              if args and args[0] == "REGRESE_PLAIN_LIBRARIES"), [])
listed = re.search(r"The Qt-free libraries \(([^)]*)\)", " ".join(readme.split()))
listed = [a.strip() for a in listed.group(1).split(",")] if listed else []
if sorted(listed) != sorted(plain):
    faults.append(f"the README's Qt-free libraries ({', '.join(listed) or '-'}) are not those of "
                  f"REGRESE_PLAIN_LIBRARIES ({', '.join(plain)})")
qt_include = re.compile(r"^\s*#\s*include\s*<Q", re.M)
# A source a library adds only in the builds with the window (inside if(REGRESE_BUILD_APP)) may
# paint through Qt: `--chart` in cli.
with_window = re.compile(r"if\s*\(\s*REGRESE_BUILD_APP\s*\)(.*?)endif\s*\(", re.S)
for library in plain:
    cmake = (root / library / "CMakeLists.txt").read_text(encoding="utf-8")
    windowed = {word for block in with_window.findall(cmake) for word in block.split()}
    for path in sorted((root / library).rglob("*.[ch]*")):
        if path.name in windowed:
            continue
        if path.suffix in (".h", ".cpp") and qt_include.search(path.read_text(encoding="utf-8")):
            faults.append(f"{path.relative_to(root)}: a Qt header in a Qt-free library")

for fault in faults:
    print(fault)
if faults:
    sys.exit(1)
print(f"README's map of the layers matches the build: {len(built)} targets")
