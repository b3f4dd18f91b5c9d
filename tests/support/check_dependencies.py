"""Checks that the areas of src/ depend one way: no area's C++ includes, QML imports or library links
reach an area above it. Run by CTest; prints each offending line."""

import os
import re
import sys

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SRC = os.path.join(TOP, "src")

# What each area may use besides itself, lowest first.
ALLOWED = {
    "platform": set(),
    "status": {"platform"},
    "skins": {"platform", "status"},
    "window": {"platform", "status", "skins"},
    "connection": {"platform", "status", "skins"},
    "skin_ui": {"platform", "status", "skins", "window", "connection"},
    "preferences": {"platform", "status", "skins", "window", "connection", "skin_ui"},
    "app": {"platform", "status", "skins", "window", "connection", "skin_ui", "preferences"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"(\w+)/')
IMPORT = re.compile(r"^\s*import\s+Purrview\.(\w+)")
LINK = re.compile(r"\bpurrview_(\w+?)(?:plugin)?\b")


def module_area(module):
    """The area of a QML module: Purrview.SkinUi is skin_ui."""
    return re.sub(r"(?<!^)([A-Z])", r"_\1", module).lower()


def used_areas(path, pattern, to_area):
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = pattern.match(line)
            if match:
                yield number, to_area(match.group(1))


def offences():
    for area, allowed in ALLOWED.items():
        folder = os.path.join(SRC, area)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name.endswith((".h", ".cpp")):
                for number, used in used_areas(path, INCLUDE, str):
                    if used in ALLOWED and used not in allowed | {area}:
                        yield f"src/{area}/{name}:{number}: includes {used}"
            elif name.endswith(".qml"):
                for number, used in used_areas(path, IMPORT, module_area):
                    if used not in allowed | {area}:
                        yield f"src/{area}/{name}:{number}: imports {used}"
            elif name == "CMakeLists.txt":
                with open(path, encoding="utf-8") as cmake:
                    text = cmake.read()
                links = re.search(r"purrview_area\((.*?)\)", text, re.S)
                for used in LINK.findall(links.group(1) if links else ""):
                    if used in ALLOWED and used not in allowed | {area}:
                        yield f"src/{area}/CMakeLists.txt: links purrview_{used}"


def main():
    found = list(offences())
    for line in found:
        print(line)
    print(f"{len(ALLOWED)} areas checked, {len(found)} dependencies against the order")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
