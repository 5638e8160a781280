#!/usr/bin/env python3
"""Splits the generated pictures and music for the browser: each look's files (its
pictures but the lobby's preview of it, and its scene's music) into <packs>/<art>.pack,
the rest into <first>/sprites and <first>/music, which the page preloads.

  pack_looks.py --assets DIR --first DIR --packs DIR [--optipng PATH] art=Scene ...

With --optipng the first pictures are recompressed (losslessly): they are the bytes a
first visit waits for.

A pack: b"TLP1", the index's length (uint32 little-endian), the index (JSON
[[path, size], ...]), the files' bytes in that order (src/platform/web/looks.js reads it).
"""
import argparse
import concurrent.futures
import subprocess
import json
import shutil
import struct
import sys
from pathlib import Path


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument('--assets', type=Path, required=True)
    ap.add_argument('--first', type=Path, required=True)
    ap.add_argument('--packs', type=Path, required=True)
    ap.add_argument('--optipng', type=Path)
    ap.add_argument('looks', nargs='+', help='art=Scene')
    a = ap.parse_args()

    looks = {}
    for look in a.looks:
        art, _, scene = look.partition('=')
        if not art or not scene:
            print(f'pack_looks.py: "{look}" is not art=Scene', file=sys.stderr)
            return 2
        looks[art] = scene

    def look_of(sub: str, name: str):
        for art, scene in looks.items():
            if sub == 'sprites' and name.startswith(art + '_') and name != f'{art}_preview.png':
                return art
            if sub == 'music' and name == f'{scene}.ogg':
                return art
        return None

    for d in (a.first, a.packs):
        shutil.rmtree(d, ignore_errors=True)
        d.mkdir(parents=True)
    members = {art: [] for art in looks}
    for sub in ('sprites', 'music'):
        (a.first / sub).mkdir()
        for f in sorted((a.assets / sub).iterdir()):
            if not f.is_file():
                continue
            art = look_of(sub, f.name)
            if art:
                members[art].append((f'{sub}/{f.name}', f))
            else:
                shutil.copyfile(f, a.first / sub / f.name)

    if a.optipng:
        pictures = sorted((a.first / 'sprites').glob('*.png'))
        def squeeze(f: Path) -> int:
            return subprocess.run([str(a.optipng), '-quiet', '-o2', '-strip', 'all', str(f)]).returncode
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            if any(pool.map(squeeze, pictures)):
                print('pack_looks.py: optipng failed', file=sys.stderr)
                return 1

    for art, files in members.items():
        if not files:
            print(f'pack_looks.py: the look {art} has no files', file=sys.stderr)
            return 1
        index = json.dumps([[p, f.stat().st_size] for p, f in files], separators=(',', ':')).encode()
        with open(a.packs / f'{art}.pack', 'wb') as out:
            out.write(b'TLP1' + struct.pack('<I', len(index)) + index)
            for _, f in files:
                out.write(f.read_bytes())
    return 0


if __name__ == '__main__':
    sys.exit(main())
