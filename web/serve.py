#!/usr/bin/env python3
"""Serves the browser version's folder: the right types for .wasm and the web app manifest,
precompressed program files to browsers that take gzip, and no stale copies (every file is
revalidated, so a rebuilt site shows at the next reload).

  serve.py DIR [--port N] [--bind ADDRESS]
"""
import argparse
import functools
import http.server
import os


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.json': 'application/json',
        '.webmanifest': 'application/manifest+json',
        '.bin': 'application/octet-stream',
    }

    def send_head(self):
        self.gzipped = False
        path = self.translate_path(self.path)
        accepts_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if accepts_gzip and os.path.isfile(path + '.gz'):
            self.gzipped = True
            self.original_path = path
        return super().send_head()

    def translate_path(self, path):
        translated = super().translate_path(path)
        if getattr(self, 'gzipped', False) and translated == getattr(self, 'original_path', None):
            return translated + '.gz'
        return translated

    def guess_type(self, path):
        if path.endswith('.gz') and getattr(self, 'gzipped', False):
            path = path[:-3]
        return super().guess_type(path)

    def end_headers(self):
        if getattr(self, 'gzipped', False):
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get('FIVECASES_SERVE_QUIET') != '1':
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('dir')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--bind', default='0.0.0.0')
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.dir)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    print('web: serving %s on http://localhost:%d/ (Ctrl+C stops)' % (args.dir, args.port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
