#!/usr/bin/env python3
"""Cuts the web build's fonts down to the glyphs the game can show.

    subset_fonts.py --locale DIR --sources DIR --out DIR [--pyftsubset P] FONT[@INDEX]=NAME ...

The glyphs: printable ASCII and Latin-1 (numbers, names typed by the catalogue),
general punctuation, the Arabic presentation forms the shaper draws, every character
of the locale tables and every non-ASCII character in the game's sources. Each font
keeps what it has of them (fonttools' pyftsubset); the CJK face needs only the few
thousand the tables use, not its 30000.
"""
import argparse
import json
import pathlib
import re
import subprocess
import sys

RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2190, 0x21FF),
          (0x25A0, 0x25FF), (0x2600, 0x26FF), (0x2700, 0x27BF), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF)]


def wanted(locale_dir: pathlib.Path, source_dir: pathlib.Path) -> str:
    chars = set()
    for lo, hi in RANGES:
        chars.update(chr(c) for c in range(lo, hi + 1))
    for table in sorted(locale_dir.glob('*.json')):
        for text in json.loads(table.read_text(encoding='utf-8')).values():
            chars.update(str(text))
    for src in sorted(source_dir.rglob('*')):
        if src.suffix in ('.cpp', '.h'):
            text = src.read_text(encoding='utf-8', errors='ignore')
            chars.update(c for c in text if ord(c) > 0x7E)
            # Characters written as escapes in string literals ("\u2713").
            for code in re.findall(r'\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})', text):
                value = int(code[0] or code[1], 16)
                if value <= 0x10FFFF:
                    chars.add(chr(value))
    return ''.join(sorted(c for c in chars if c.isprintable() or c == '\u00a0'))


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument('--locale', required=True, type=pathlib.Path)
    ap.add_argument('--sources', required=True, type=pathlib.Path)
    ap.add_argument('--out', required=True, type=pathlib.Path)
    ap.add_argument('--pyftsubset', default='pyftsubset')
    ap.add_argument('fonts', nargs='+', help='FONT[@INDEX]=NAME')
    a = ap.parse_args()
    a.out.mkdir(parents=True, exist_ok=True)
    text_file = a.out / 'glyphs.txt'
    text_file.write_text(wanted(a.locale, a.sources), encoding='utf-8')
    for font in a.fonts:
        src, _, name = font.partition('=')
        path, _, index = src.partition('@')
        # SDL_ttf (without HarfBuzz) reads glyphs by code point only: the OpenType layout
        # tables are never used (our shaper picks Arabic presentation forms itself).
        cmd = [a.pyftsubset, path, f'--text-file={text_file}', f'--output-file={a.out / name}',
               '--layout-features=', '--notdef-outline', '--name-IDs=*', '--name-languages=*',
               '--drop-tables+=FFTM,GSUB,GPOS,GDEF']
        if index:
            cmd.append(f'--font-number={index}')
        try:
            subprocess.run(cmd, check=True)
        except (OSError, subprocess.CalledProcessError) as e:
            print(f'subset_fonts.py: {path}: {e} (Debian package fonttools)', file=sys.stderr)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
