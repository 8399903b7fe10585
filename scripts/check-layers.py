#!/usr/bin/env python3
"""Fails when a file of the project includes a header of a layer it may not
use. The layers, lowest first, and what each may include besides itself:
the one-way map of the code. Run from anywhere; prints every fault found."""

import pathlib
import re
import sys

# folder: the folders its files may include from (its own always).
LAYERS = {
    "platform/graphics": [],
    "platform/host": ["platform/graphics"],
    "platform/host/headless": ["platform/host", "platform/graphics"],
    "platform/host/atspi": ["platform/host", "platform/graphics"],
    "platform/host/sdl": ["platform/host/atspi", "platform/host", "platform/graphics"],
    "platform/host/x11": ["platform/host/atspi", "platform/host", "platform/graphics"],
    "platform/script": ["platform/host", "platform/graphics"],
    "platform/record": ["platform/script", "platform/host", "platform/graphics"],
    "platform/theme": ["platform/graphics"],
    "platform/resources": ["platform/graphics"],
    "platform/ui": ["platform/host", "platform/theme", "platform/graphics"],
    "platform/controls": ["platform/ui", "platform/theme", "platform/graphics"],
    "platform/streaming": ["platform/controls", "platform/ui", "platform/resources",
                           "platform/host", "platform/theme", "platform/graphics"],
    "platform/driver": ["platform/host/headless", "platform/script", "platform/ui", "platform/host",
                        "platform/theme", "platform/graphics"],
    "resources": [],
    "src": ["platform/record", "platform/streaming", "platform/controls", "platform/ui",
            "platform/host/sdl",
            "platform/host", "platform/resources", "platform/theme", "platform/graphics"],
    "tools/replay": ["src", "platform/record", "platform/script", "platform/driver", "platform/host/headless", "platform/streaming",
                     "platform/controls", "platform/ui", "platform/host", "platform/resources",
                     "platform/theme", "platform/graphics"],
    "data": ["platform/resources", "platform/graphics"],
}
# Single headers a layer may use from one it may not otherwise: the controls
# take the seam's key and button names, never the Host itself.
EXTRA = {"platform/controls": ["platform/host/input.h"]}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    """The most specific layer a project path belongs to, or None."""
    best = None
    for layer in LAYERS:
        if path == layer or path.startswith(layer + "/"):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    faults = []
    for file in sorted(root.glob("**/*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        rel = file.relative_to(root).as_posix()
        if rel.startswith(("build/", "tests/", "bench/")):
            continue
        own = layer_of(rel)
        if own is None:
            continue
        for header in INCLUDE.findall(file.read_text(errors="replace")):
            target = layer_of(header)
            if target is None or target == own:
                continue
            if target in LAYERS[own] or header in EXTRA.get(own, []):
                continue
            faults.append("%s includes %s: %s may not use %s" % (rel, header, own, target))
    for fault in faults:
        print(fault)
    if faults:
        print("%d include(s) against the layers" % len(faults))
        return 1
    print("every include runs down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
