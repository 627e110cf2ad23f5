#!/usr/bin/env python3
"""Stages the page's own files into a folder of their own (what a web host serves, nothing of the
build beside it): the module emcc wrote, the manifest, the icons painted by skydisc_icon and the
service worker with the build's version in its cache name. Each file a browser would fetch
compressed gets a gzip (and, where Debian's brotli is installed, a brotli) copy beside it.

usage: stage_site.py BUILD_DIR SOURCE_DIR ICONS_DIR OUT_DIR
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What emcc writes for the page, and the page's own files from app/web.
MODULE = ["index.html", "index.js", "index.wasm", "index.data", "index.worker.js"]
PAGE = ["manifest.webmanifest", "start.js"]
# skydisc_icon's layout (SIZExSIZE/apps/NAME.png) to the page's names.
ICONS = {
    "32x32/apps/skydisc.png": "icons/favicon-32.png",
    "192x192/apps/skydisc.png": "icons/icon-192.png",
    "512x512/apps/skydisc.png": "icons/icon-512.png",
    "512x512/apps/skydisc-maskable.png": "icons/icon-maskable-512.png",
}
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest")


def fail(message):
    sys.stderr.write("stage_site: " + message + "\n")
    sys.exit(1)


def main():
    if len(sys.argv) != 5:
        fail("usage: stage_site.py BUILD_DIR SOURCE_DIR ICONS_DIR OUT_DIR")
    build, source, icons, out = sys.argv[1:]
    files = {}  # name in the site -> path it comes from
    for name in MODULE:
        files[name] = os.path.join(build, name)
    for name in PAGE:
        files[name] = os.path.join(source, name)
    for painted, name in ICONS.items():
        files[name] = os.path.join(icons, painted)
    for name, src in files.items():
        if not os.path.isfile(src):
            fail(f"{src} is missing (the icons come from the desktop build's skydisc_icon: bash scripts/web)")

    # A fresh folder each time: nothing of an earlier build stays to be served or cached.
    if os.path.isdir(out):
        shutil.rmtree(out)
    version = hashlib.sha256()
    for name in sorted(files):
        os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
        shutil.copyfile(files[name], os.path.join(out, name))
        with open(files[name], "rb") as f:
            version.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    version = version.hexdigest()[:16]

    with open(os.path.join(source, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    precache = ["./"] + sorted(files)
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(precache))
    if "@VERSION@" in worker or "@FILES@" in worker:
        fail("sw.js kept a placeholder")
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    with open(os.path.join(out, "version.txt"), "w", encoding="utf-8") as f:
        f.write(version + "\n")

    brotli = shutil.which("brotli")
    for name in list(files) + ["sw.js"]:
        if not name.endswith(COMPRESSED):
            continue
        path = os.path.join(out, name)
        with open(path, "rb") as f:
            raw = f.read()
        packed = gzip.compress(raw, compresslevel=9, mtime=0)
        if len(packed) < len(raw):
            with open(path + ".gz", "wb") as f:
                f.write(packed)
        if brotli:
            subprocess.run([brotli, "-q", "11", "-f", "-k", "-o", path + ".br", path], check=True)
            if os.path.getsize(path + ".br") >= len(raw):
                os.remove(path + ".br")
    print(f"stage_site: {out} (version {version}{', brotli' if brotli else ', gzip only'})")


if __name__ == "__main__":
    main()
