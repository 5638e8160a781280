#!/usr/bin/env python3
"""Serves the web build's site folder (scripts/web.sh serve):

    serve.py DIR [--port N] [--lan]

Files go out as they are stored: a request that accepts gzip gets the .gz beside the
file (Content-Encoding: gzip), the others the file itself. Only files inside DIR are
served. The default address is 127.0.0.1; --lan listens on every address, for a phone
on the same network.
"""
import argparse
import http.server
import os
import pathlib
import socket
import sys

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
         '.json': 'application/json'}


def handler_for(root: pathlib.Path):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):  # noqa: N802 (the standard library's name)
            self.send(True)

        def do_HEAD(self):  # noqa: N802
            self.send(False)

        def send(self, body: bool):
            path = self.path.split('?', 1)[0].split('#', 1)[0]
            rel = path.lstrip('/') or 'index.html'
            try:
                file = (root / rel).resolve()
                file.relative_to(root)
            except (ValueError, OSError):
                self.send_error(404)
                return
            if file.is_dir():
                file = file / 'index.html'
            if not file.is_file():
                self.send_error(404)
                return
            gz = file.with_name(file.name + '.gz')
            zipped = 'gzip' in self.headers.get('Accept-Encoding', '') and gz.is_file()
            data = (gz if zipped else file).read_bytes()
            self.send_response(200)
            self.send_header('Content-Type', TYPES.get(file.suffix, 'application/octet-stream'))
            if zipped:
                self.send_header('Content-Encoding', 'gzip')
            self.send_header('Vary', 'Accept-Encoding')
            # Always asked again (cheaply): a new build shows at the next load.
            self.send_header('Cache-Control', 'no-cache')
            self.send_header('Content-Length', str(len(data)))
            self.end_headers()
            if body:
                self.wfile.write(data)

        def log_message(self, fmt, *args):
            sys.stderr.write('serve: ' + (fmt % args) + '\n')

    return Handler


def lan_address() -> str:
    # The address this machine leaves by (no packet is sent by a UDP connect).
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(('192.0.2.1', 9))
            return s.getsockname()[0]
    except OSError:
        return socket.gethostname()


def main() -> int:
    ap = argparse.ArgumentParser()
    ap.add_argument('site', type=pathlib.Path)
    ap.add_argument('--port', type=int, default=8021)
    ap.add_argument('--lan', action='store_true')
    a = ap.parse_args()
    root = a.site.resolve()
    if not (root / 'index.html').is_file():
        print(f'serve.py: no index.html in {root}', file=sys.stderr)
        return 1
    host = '0.0.0.0' if a.lan else '127.0.0.1'
    server = http.server.ThreadingHTTPServer((host, a.port), handler_for(root))
    print(f'serving http://127.0.0.1:{a.port}/ (Ctrl-C stops)', flush=True)
    if a.lan:
        print(f'on this network: http://{lan_address()}:{a.port}/ (offline play needs https or localhost)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
