#!/usr/bin/env python3
"""Serves the browser version's folder: the right types for .wasm and the web app manifest,
precompressed program files to browsers that take gzip, the rest of a file from a given byte on
(so the page can go on with an art pack it stopped fetching), and no stale copies (every file is
revalidated, so a rebuilt site shows at the next reload).

  serve.py DIR [--port N] [--bind ADDRESS]
"""
import argparse
import functools
import http.server
import os
import re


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
        self.range_left = None
        path = self.translate_path(self.path)
        accepts_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if accepts_gzip and os.path.isfile(path + '.gz'):
            self.gzipped = True
            self.original_path = path
            return super().send_head()
        wanted = re.fullmatch(r'bytes=(\d+)-(\d*)', self.headers.get('Range', '').strip())
        if wanted and os.path.isfile(path):
            return self.send_part(path, int(wanted.group(1)), wanted.group(2))
        return super().send_head()

    def send_part(self, path, start, last):
        size = os.path.getsize(path)
        end = min(int(last), size - 1) if last else size - 1
        if start >= size or end < start:
            self.send_response(416)
            self.send_header('Content-Range', 'bytes */%d' % size)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return None
        source = open(path, 'rb')
        source.seek(start)
        self.send_response(206)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Range', 'bytes %d-%d/%d' % (start, end, size))
        self.send_header('Content-Length', str(end - start + 1))
        self.end_headers()
        self.range_left = end - start + 1
        return source

    def copyfile(self, source, outputfile):
        try:
            if self.range_left is None:
                return super().copyfile(source, outputfile)
            while self.range_left > 0:
                chunk = source.read(min(64 * 1024, self.range_left))
                if not chunk:
                    break
                outputfile.write(chunk)
                self.range_left -= len(chunk)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page stopped this download to fetch a more urgent one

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
        self.send_header('Accept-Ranges', 'bytes')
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
