#!/usr/bin/env python3
"""Splits the generated pictures and music for the browser into what the first frame
needs, which the page preloads (<first>/sprites, <first>/music), and packages fetched
after it (<packs>/<name>.pack):

- one per look (its pictures but the lobby's preview of it, and its scene's music);
- "later": the other music (the lobby's: it plays when it arrives) and the pictures
  only the game scenes name, which every mode waits for as it waits for its look.

  pack_looks.py --assets DIR --first DIR --packs DIR --looks FILE
                [--game-sources FILE ...] --sources DIR [--zopflipng PATH]

--looks is the asset generator's web/looks.txt ("art Scene" a line, from the game's
look table). A picture goes "later" when its name is written in the game scenes'
sources (--game-sources) and in no other file under --sources; a name made at run time
is in no source, so its picture stays in the first load (never missing, only early).
With --zopflipng every picture is recompressed (losslessly, about a fifth smaller):
they are most of the bytes a visit waits for.

A pack: b"TLP1", the index's length (uint32 little-endian), the index (JSON
[[path, size], ...]), the files' bytes in that order (src/platform/web/looks.js reads it).
"""
import argparse
import concurrent.futures
import json
import re
import shutil
import struct
import subprocess
import sys
from pathlib import Path

LATER = 'later'
NAME = re.compile(r'"([a-z0-9_]{1,64})"')


def read_looks(path: Path) -> dict:
    looks = {}
    for n, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
        if not line.strip():
            continue
        parts = line.split()
        if len(parts) != 2 or not re.fullmatch(r'[a-z0-9]+', parts[0]) or parts[0] == LATER:
            raise ValueError(f'{path}:{n}: "{line}" is not "art Scene"')
        looks[parts[0]] = parts[1]
    if not looks:
        raise ValueError(f'{path} names no look')
    return looks


def game_only_names(sources: Path, game_sources: list) -> set:
    game = {p.resolve() for p in game_sources}
    in_game, elsewhere = set(), set()
    for f in sources.rglob('*'):
        if f.suffix in ('.cpp', '.h') and f.is_file():
            names = set(NAME.findall(f.read_text(encoding='utf-8', errors='replace')))
            (in_game if f.resolve() in game else elsewhere).update(names)
    return in_game - elsewhere


def write_pack(path: Path, files: list) -> None:
    index = json.dumps([[p, f.stat().st_size] for p, f in files], separators=(',', ':')).encode()
    with open(path, 'wb') as out:
        out.write(b'TLP1' + struct.pack('<I', len(index)) + index)
        for _, f in files:
            out.write(f.read_bytes())


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument('--assets', type=Path, required=True)
    ap.add_argument('--first', type=Path, required=True)
    ap.add_argument('--packs', type=Path, required=True)
    ap.add_argument('--looks', type=Path, required=True)
    ap.add_argument('--sources', type=Path, required=True)
    ap.add_argument('--game-sources', type=Path, nargs='*', default=[])
    ap.add_argument('--zopflipng', type=Path)
    a = ap.parse_args()

    try:
        looks = read_looks(a.looks)
    except (OSError, ValueError) as e:
        print(f'pack_looks.py: {e}', file=sys.stderr)
        return 2
    for f in a.game_sources:
        if not f.is_file():
            print(f'pack_looks.py: no game source {f}', file=sys.stderr)
            return 2
    game_only = game_only_names(a.sources, a.game_sources)

    def pack_of(sub: str, name: str):
        stem = name.rsplit('.', 1)[0]
        for art, scene in looks.items():
            if sub == 'sprites' and name.startswith(art + '_') and name != f'{art}_preview.png':
                return art
            if sub == 'music' and stem == scene:
                return art
        if sub == 'music' or (sub == 'sprites' and stem in game_only):
            return LATER
        return None

    # Every file is copied: the first ones into <first>, the packages' beside it, so
    # the pictures can be squeezed in place.
    staged = a.first.parent / (a.first.name + '-packs')
    for d in (a.first, a.packs, staged):
        shutil.rmtree(d, ignore_errors=True)
        d.mkdir(parents=True)
    members = {name: [] for name in [*looks, LATER]}
    for sub in ('sprites', 'music'):
        (a.first / sub).mkdir()
        for f in sorted((a.assets / sub).iterdir()):
            if not f.is_file():
                continue
            pack = pack_of(sub, f.name)
            to = (staged / pack if pack else a.first) / sub / f.name
            to.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(f, to)
            if pack:
                members[pack].append((f'{sub}/{f.name}', to))

    if a.zopflipng:
        pictures = sorted([*a.first.rglob('*.png'), *staged.rglob('*.png')])

        def squeeze(f: Path) -> int:
            # In place; zopflipng keeps the file when it finds nothing smaller.
            return subprocess.run([str(a.zopflipng), '-y', str(f), str(f)], stdout=subprocess.DEVNULL).returncode
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            if any(pool.map(squeeze, pictures)):
                print('pack_looks.py: zopflipng failed', file=sys.stderr)
                return 1

    for name, files in members.items():
        if not files:
            print(f'pack_looks.py: the package {name} has no files', file=sys.stderr)
            return 1
        write_pack(a.packs / f'{name}.pack', files)
    return 0


if __name__ == '__main__':
    sys.exit(main())
