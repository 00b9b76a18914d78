#!/usr/bin/env python3
"""Assembles the browser version into one folder of static files.

The art pack is split along the asset manifest's sections: what the main menu, the case map, the
level select and every screen shared between cases need goes into the start pack, downloaded before
the game starts; each case's stages go into a pack of their own, fetched in the background; files
of the pack that the manifest does not name go last. Packs are named by their content's hash, so a
changed pack is a new file and a cached one never goes stale.

  make_site.py --program DIR --assets DIR --manifest FILE --font FILE --page DIR --out DIR
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

ASSET_SUFFIXES = {'.png', '.jpg', '.jpeg', '.wav', '.mp3', '.ogg', '.plist', '.ttf', '.json', '.xml'}
PAGE_FILES = ['index.html', 'page.css', 'page.js', 'store.js', 'loader.js']
ICON_SOURCES = ['mainscren_handcuffs.png', 'mainscren_Bloody-Hand-Print---VECTOR.png', 'mainscreen_bg.png']
CASE_SECTION = re.compile(r'#\s*LevelScene(\d+)')


def manifest_groups(manifest_path):
    """File name -> pack name, from the manifest's section headings."""
    groups = {}
    group = 'start'
    with open(manifest_path, encoding='utf-8') as manifest:
        for line in manifest:
            line = line.rstrip('\n')
            if line.startswith('#'):
                heading = CASE_SECTION.match(line)
                group = 'case' + heading.group(1) if heading else 'start'
                continue
            fields = line.split('\t')
            if len(fields) >= 4:
                groups.setdefault(fields[-1], group)
    return groups


def pack_order(name):
    if name == 'start':
        return (0, 0)
    if name.startswith('case'):
        return (1, int(name[4:]))
    return (2, 0)


def art_files(assets_dir):
    for root, dirs, files in os.walk(assets_dir):
        dirs[:] = [d for d in dirs if not d.startswith('.') and d != 'CMakeFiles']
        for name in files:
            if os.path.splitext(name)[1].lower() in ASSET_SUFFIXES:
                full = os.path.join(root, name)
                yield os.path.relpath(full, assets_dir).replace(os.sep, '/'), full


def write_pack(out_dir, name, members, start):
    """members: (page path, source file). Returns the pack's entry for site.json."""
    blob = bytearray()
    files = []
    for path, source in members:
        with open(source, 'rb') as f:
            data = f.read()
        files.append({'path': path, 'offset': len(blob), 'size': len(data)})
        blob += data
    digest = hashlib.sha256(blob).hexdigest()[:12]
    file_name = 'packs/%s-%s.bin' % (name, digest)
    os.makedirs(os.path.join(out_dir, 'packs'), exist_ok=True)
    with open(os.path.join(out_dir, file_name), 'wb') as f:
        f.write(blob)
    return {'name': name, 'file': file_name, 'size': len(blob), 'start': start, 'files': files}


def copy_hashed(source, out_dir, stem, suffix):
    with open(source, 'rb') as f:
        data = f.read()
    name = '%s-%s%s' % (stem, hashlib.sha256(data).hexdigest()[:12], suffix)
    with open(os.path.join(out_dir, name), 'wb') as f:
        f.write(data)
    # Served instead of the original to browsers that accept gzip (web/serve.py).
    with open(os.path.join(out_dir, name + '.gz'), 'wb') as f:
        f.write(gzip.compress(data, 9, mtime=0))
    return {'file': name, 'size': len(data)}


def make_icons(assets_dir, out_dir):
    source = next((os.path.join(assets_dir, n) for n in ICON_SOURCES if os.path.exists(os.path.join(assets_dir, n))), None)
    if source is None:
        sys.exit('make_site: no picture in the art pack to make the home-screen icon from')
    for size in (192, 512):
        subprocess.run(['/usr/bin/convert', source, '-resize', '%dx%d' % (size * 3 // 4, size * 3 // 4),
                        '-background', '#000000', '-gravity', 'center', '-extent', '%dx%d' % (size, size),
                        os.path.join(out_dir, 'icon-%d.png' % size)], check=True)


def web_manifest():
    return {
        'name': 'Five Cases',
        'short_name': 'Five Cases',
        'description': 'Find the hidden clues and close five cases.',
        'start_url': './',
        'scope': './',
        'display': 'fullscreen',
        'orientation': 'landscape',
        'background_color': '#000000',
        'theme_color': '#000000',
        'icons': [
            {'src': 'icon-192.png', 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
            {'src': 'icon-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'},
        ],
    }


def main():
    parser = argparse.ArgumentParser()
    for option in ('--program', '--assets', '--manifest', '--font', '--page', '--out'):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)

    groups = manifest_groups(args.manifest)
    packs = {}
    for name, source in sorted(art_files(args.assets)):
        packs.setdefault(groups.get(name, 'extra'), []).append(('/assets/' + name, source))
    packs.setdefault('start', []).append(('/fonts/' + os.path.basename(args.font), args.font))

    site = {
        'program': {
            'js': copy_hashed(os.path.join(args.program, 'fivecases.js'), args.out, 'fivecases', '.js'),
            'wasm': copy_hashed(os.path.join(args.program, 'fivecases.wasm'), args.out, 'fivecases', '.wasm'),
        },
        'packs': [write_pack(args.out, name, packs[name], name == 'start') for name in sorted(packs, key=pack_order)],
    }
    version = hashlib.sha256(json.dumps(site, sort_keys=True).encode()).hexdigest()[:12]
    site['version'] = version
    with open(os.path.join(args.out, 'site.json'), 'w') as f:
        json.dump(site, f)

    for name in PAGE_FILES:
        shutil.copy(os.path.join(args.page, name), os.path.join(args.out, name))
    make_icons(args.assets, args.out)
    with open(os.path.join(args.out, 'manifest.webmanifest'), 'w') as f:
        json.dump(web_manifest(), f, indent=1)

    # The service worker keeps the whole site: everything above, under this build's version.
    keep = ['./', 'site.json', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'] + PAGE_FILES
    keep += [site['program']['js']['file'], site['program']['wasm']['file']] + [p['file'] for p in site['packs']]
    with open(os.path.join(args.page, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    worker = worker.replace('@VERSION@', version).replace('@FILES@', json.dumps(keep))
    with open(os.path.join(args.out, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(worker)

    for pack in site['packs']:
        print('web: pack %-6s %5d files %8d bytes%s' % (pack['name'], len(pack['files']), pack['size'],
                                                       ' (before the first frame)' if pack['start'] else ''))


if __name__ == '__main__':
    main()
