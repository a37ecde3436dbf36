#!/usr/bin/env python3
"""Draws the engine's 32x32, 16-colour icon (a crate with a downward arrow) as an .ico file.

16 colours so that Windows 95 shows it as drawn; run once, the result is committed."""
import struct, sys

W = H = 32
palette = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BROWN, DARK, YELLOW, WHITE, BLUE = 3, 0, 11, 15, 12

def pixel(x, y):
    """Colour index, or None for transparent. y counts from the top."""
    if 14 <= y <= 29 and 3 <= x <= 28:          # crate
        if y in (14, 29) or x in (3, 28):
            return DARK
        if y in (19, 24):
            return DARK
        return BROWN
    if 2 <= y <= 8 and 13 <= x <= 18:           # arrow shaft
        return BLUE
    if 9 <= y <= 13 and abs(x - 15.5) <= (13 - y) + 1.5:  # arrow head
        return BLUE
    return None

xor_rows, and_rows = [], []
for y in range(H - 1, -1, -1):                   # bitmaps are stored bottom-up
    row = bytearray()
    mask = bytearray(4)
    for x in range(0, W, 2):
        a, b = pixel(x, y), pixel(x + 1, y)
        row.append(((a or 0) << 4) | (b or 0))
    for x in range(W):
        if pixel(x, y) is None:
            mask[x // 8] |= 0x80 >> (x % 8)
    xor_rows.append(bytes(row)); and_rows.append(bytes(mask))

header = struct.pack('<IiiHHIIiiII', 40, W, H * 2, 1, 4, 0, 0, 0, 0, 16, 0)
colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
image = header + colours + b''.join(xor_rows) + b''.join(and_rows)
ico = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', W, H, 16, 0, 1, 4, len(image), 22) + image
open(sys.argv[1], 'wb').write(ico)
