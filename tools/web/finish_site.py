#!/usr/bin/env python3
"""Finishes the web build's site folder after the link:

    finish_site.py --site DIR --worker sw.js --icons DIR [--zopfli PATH]

- the home-screen icons (made by the asset generator) and the web app manifest;
- the service worker, from its template, with the list of the site's files and a
  version that is a hash of their contents: a new build is a new worker, which
  replaces the old cache;
- a .gz beside every file (stale ones removed), for servers that send them as they are;
  with --zopfli made by zopfli (the same gzip format, about 4 % fewer bytes than
  gzip -9 on the program: it is what a first visit waits for).
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

NAME = 'Tessalune'
THEME = '#7B70EE'       # the lobby's sky at the top
BACKGROUND = '#2A2140'  # the page behind the loading bar


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument('--site', required=True, type=pathlib.Path)
    ap.add_argument('--worker', required=True, type=pathlib.Path)
    ap.add_argument('--icons', required=True, type=pathlib.Path)
    ap.add_argument('--zopfli', type=pathlib.Path)
    a = ap.parse_args()
    site = a.site

    for old in site.rglob('*.gz'):
        old.unlink()
    icons = site / 'icons'
    icons.mkdir(exist_ok=True)
    entries = []
    for size in (192, 512):
        src = a.icons / f'icon-{size}.png'
        if not src.is_file():
            print(f'finish_site.py: {src} is missing (made by tessalune-assetgen)', file=sys.stderr)
            return 1
        shutil.copyfile(src, icons / src.name)
        entries.append({'src': f'icons/{src.name}', 'sizes': f'{size}x{size}', 'type': 'image/png',
                        'purpose': 'any maskable'})
    manifest = {'name': NAME, 'short_name': NAME, 'start_url': './', 'scope': './', 'display': 'standalone',
                'orientation': 'portrait', 'theme_color': THEME, 'background_color': BACKGROUND, 'icons': entries}
    (site / 'manifest.webmanifest').write_text(json.dumps(manifest, indent=2) + '\n', encoding='utf-8')

    files = sorted(p for p in site.rglob('*') if p.is_file() and p.name != 'sw.js')
    digest = hashlib.sha256()
    for p in files:
        digest.update(p.relative_to(site).as_posix().encode() + b'\0')
        digest.update(hashlib.sha256(p.read_bytes()).digest())
    version = digest.hexdigest()[:16]
    listed = ['./'] + [p.relative_to(site).as_posix() for p in files]
    worker = a.worker.read_text(encoding='utf-8')
    if '__VERSION__' not in worker or '__FILES__' not in worker:
        print(f'finish_site.py: {a.worker} has no __VERSION__ or __FILES__', file=sys.stderr)
        return 1
    worker = worker.replace('__VERSION__', version).replace('__FILES__', json.dumps(listed))
    (site / 'sw.js').write_text(worker, encoding='utf-8')

    def compress(p: pathlib.Path) -> bool:
        if a.zopfli:
            with open(str(p) + '.gz', 'wb') as z:
                return subprocess.run([str(a.zopfli), '-c', str(p)], stdout=z).returncode == 0
        with open(p, 'rb') as f, gzip.GzipFile(str(p) + '.gz', 'wb', compresslevel=9, mtime=0) as z:
            shutil.copyfileobj(f, z)
        return True

    # Pictures are compressed already.
    plain = sorted(q for q in site.rglob('*') if q.is_file() and q.suffix not in ('.png', '.gz'))
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for p, ok in zip(plain, pool.map(compress, plain)):
            if not ok:
                print(f'finish_site.py: zopfli failed on {p}', file=sys.stderr)
                return 1
    print(f'finish_site.py: version {version}, {len(listed)} files')
    return 0


if __name__ == '__main__':
    sys.exit(main())
