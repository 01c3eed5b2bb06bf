#!/usr/bin/env python3
"""Makes the launcher's pictures, icons and sounds from the drawings in this folder.

    make_assets.py <picture folder> <installation folder>

The picture folder receives the pictures built into the launcher (PNG), its window icon and a
resource script that names them; the installation folder receives the eight icon files and the
Sounds folder. The output depends only on this code, so a build always makes the same bytes.
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import artwork  # noqa: E402
import glyphs  # noqa: E402
import raster  # noqa: E402
import sounds  # noqa: E402


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Rewrite only when the bytes differ, so that builds depending on the file stay up to date.
    if os.path.exists(path):
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    with open(path, 'wb') as f:
        f.write(data)


def rc_path(path):
    return '"' + os.path.abspath(path).replace('\\', '/') + '"'


def main(pictures, suite):
    lines = ['// Made by make_assets.py: the launcher\'s pictures and window icon.']
    for name, canvas in artwork.design_pictures().items():
        path = os.path.join(pictures, name.lower() + '.png')
        write(path, raster.png_bytes(canvas))
        lines.append('%s PNG %s' % (name, rc_path(path)))
    icon = os.path.join(pictures, 'Tidewell6.ico')
    write(icon, raster.ico_bytes(artwork.window_icon_sizes()))
    lines.append('1 ICON %s' % rc_path(icon))
    write(os.path.join(pictures, 'launcher_pictures.rc'), ('\n'.join(lines) + '\n').encode('ascii'))

    for name, (kind, colour, size) in artwork.icon_files().items():
        write(os.path.join(suite, name), raster.png_bytes(artwork.icon(kind, size, colour)))
    write(os.path.join(suite, 'Sounds', 'Click.wav'), sounds.wave_bytes(sounds.click()))
    write(os.path.join(suite, 'Sounds', 'FormLoad.wav'), sounds.wave_bytes(sounds.chime()))


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
