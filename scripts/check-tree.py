#!/usr/bin/env python3
"""Checks the shape of the tree: no library includes a folder of a library
that depends on it.  The layers, bottom up: platform, components, the general
helper module, cartbank, engine, adapter, tools; the data structure library
uses none of them.  Prints each upward include and exits 1 when there is one."""
import pathlib
import re
import subprocess
import sys

root = pathlib.Path(__file__).resolve().parent.parent
layers = ['platform', 'components', 'Common/General', 'cartbank', 'engine', 'adapter', 'tools']
isolated = 'Common/Components/Datastores'


def layer(path):
    if path.startswith(isolated + '/'):
        return -1
    for i, name in enumerate(layers):
        if path.startswith(name + '/'):
            return i
    return None


include = re.compile(r'\s*#\s*include\s+"([^"]+)"')
files = subprocess.check_output(['git', 'ls-files', '*.cpp', '*.h'], cwd=root, text=True).split()
faults = []
for name in files:
    own = layer(name)
    if own is None:
        continue
    for number, line in enumerate((root / name).read_text(errors='replace').splitlines(), 1):
        m = include.match(line)
        if not m:
            continue
        target = layer(m.group(1))
        if target is None:
            continue
        if (own == -1 and target != -1) or (own >= 0 and target > own):
            faults.append(f'{name}:{number}: includes "{m.group(1)}" from a layer above it')
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
