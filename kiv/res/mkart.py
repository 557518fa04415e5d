#!/usr/bin/env python3
"""Draws the debugger's icons and coverage bitmaps (our own art) and writes them as
.ico and .bmp files beside this script. Run it again after changing a drawing; the
files it writes are checked in so the build needs no Python.

Every icon is 32 x 32 in 16 colours: a coloured tile with a dark border and one or two
letters of a 5 x 7 pixel font that name the window kind. The coverage bitmaps are
12 x 12: a filled green disc for a covered line, a hollow grey ring for an uncovered one.
The tool bar's bitmaps are 16 x 16 on the button face's grey: a coloured mark (a disc for
the breakpoints, an arrow for the steps and Go, a square for Stop, a frame for the window
toggles) and two letters of a 3 x 5 pixel font. The project browser's tree images are 18 x 15
on white, each in a closed and an open form (folder, file, function, the Functions and
Variables groups' books) and two single ones (variable, structure); its close button's
bitmap is a 12 x 12 cross on the button face's grey; its icon TREEIcon a tile as the others.
"""
import os
import struct

# The 16-colour palette (blue, green, red, 0) in the usual VGA order.
PALETTE = [
    (0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
    (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
    (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255),
]  # as (r, g, b)
BLACK, NAVY, GREEN, TEAL, MAROON, PURPLE, OLIVE, SILVER, GREY, RED, LIME, YELLOW, \
    BLUE, FUCHSIA, AQUA, WHITE = range(16)

FONT = {  # 5 x 7, one string per row, '#' set
    'A': [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    'C': [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    'D': ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    'F': ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    'G': [" ####", "#    ", "#    ", "# ###", "#   #", "#   #", " ### "],
    'K': ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    'L': ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    'M': ["#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"],
    'P': ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    'R': ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    'S': [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    'V': ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    'X': ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    '>': ["#    ", " #   ", "  #  ", "   # ", "  #  ", " #   ", "#    "],
    '5': ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    '0': [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
}

# name: (tile colour, letter colour, letters)
ICONS = {
    'AAAIcon': (NAVY, YELLOW, "05"),
    'KIVIcon': (NAVY, WHITE, "K"),
    'STACKIcon': (TEAL, WHITE, "S"),
    'MONIcon': (GREEN, WHITE, "M"),
    'REGIcon': (MAROON, WHITE, "R"),
    'LISTIcon': (OLIVE, WHITE, "L"),
    'DATAIcon': (PURPLE, WHITE, "D"),
    'DISAIcon': (BLUE, WHITE, "A"),
    'CMDIcon': (BLACK, LIME, ">"),
    'VIEWIcon': (SILVER, NAVY, "C"),
    'VARSIcon': (GREY, YELLOW, "V"),
    'FILEIcon': (SILVER, MAROON, "F"),
    'FUNCIcon': (SILVER, BLUE, "FX"),
    'TREEIcon': (OLIVE, WHITE, "P"),
}


def tile(size, back, fore, letters):
    """A size x size picture, rows top down, of colour indexes."""
    pix = [[back] * size for _ in range(size)]
    for i in range(size):
        for j in (0, size - 1):
            pix[i][j] = pix[j][i] = BLACK
    scale = 3 if len(letters) == 1 else 2
    width = len(letters) * 5 * scale + (len(letters) - 1) * scale
    x0 = (size - width) // 2
    y0 = (size - 7 * scale) // 2
    for n, ch in enumerate(letters):
        for r, row in enumerate(FONT[ch]):
            for c, bit in enumerate(row):
                if bit != '#':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        pix[y0 + r * scale + dy][x0 + n * 6 * scale + c * scale + dx] = fore
    return pix


def dib4(pix, with_mask):
    """A 4-bit DIB (header, palette, bottom-up pixels, optional AND mask)."""
    h = len(pix)
    w = len(pix[0])
    stride = ((w + 7) // 8) * 4
    rows = b""
    for row in reversed(pix):
        data = bytearray()
        for x in range(0, w, 2):
            data.append((row[x] << 4) | (row[x + 1] if x + 1 < w else 0))
        rows += bytes(data) + b"\0" * (stride - len(data))
    mask = b""
    if with_mask:
        mstride = ((w + 31) // 32) * 4
        mask = b"\0" * (mstride * h)  # every pixel opaque
    height = h * 2 if with_mask else h
    header = struct.pack("<IiiHHIIiiII", 40, w, height, 1, 4, 0, len(rows) + len(mask),
                         0, 0, 16, 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    return header + pal + rows + mask


def write_icon(path, pix):
    image = dib4(pix, True)
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", len(pix[0]), len(pix), 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(head + entry + image)


def write_bitmap(path, pix):
    image = dib4(pix, False)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(image), 0, 0, 14 + 40 + 64)
    with open(path, "wb") as f:
        f.write(head + image)


def disc(size, filled, ring, inside):
    pix = [[WHITE] * size for _ in range(size)]
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            if d <= c - 0.2:
                pix[y][x] = inside if filled else WHITE
            if c - 1.6 < d <= c - 0.2:
                pix[y][x] = ring
    return pix


SMALL = {  # 3 x 5, one string per row, '#' set
    'A': [" # ", "# #", "###", "# #", "# #"], 'B': ["## ", "# #", "## ", "# #", "## "],
    'C': [" ##", "#  ", "#  ", "#  ", " ##"], 'D': ["## ", "# #", "# #", "# #", "## "],
    'E': ["###", "#  ", "## ", "#  ", "###"], 'G': [" ##", "#  ", "# #", "# #", " ##"],
    'I': ["###", " # ", " # ", " # ", "###"], 'K': ["# #", "# #", "## ", "# #", "# #"],
    'L': ["#  ", "#  ", "#  ", "#  ", "###"], 'M': ["# #", "###", "###", "# #", "# #"],
    'O': [" # ", "# #", "# #", "# #", " # "], 'P': ["## ", "# #", "## ", "#  ", "#  "],
    'R': ["## ", "# #", "## ", "# #", "# #"], 'S': [" ##", "#  ", " # ", "  #", "## "],
    'T': ["###", " # ", " # ", " # ", " # "],
}

# The palette's bright red and bright blue, by their place in PALETTE.
BRIGHT_RED, BRIGHT_BLUE = 12, 9

# name: (mark, mark colour, letters)
TOOLS = {
    'CBREAKmap': ('disc', BRIGHT_RED, "CB"), 'DBREAKmap': ('disc', MAROON, "DB"),
    'ISTEPmap': ('arrow', NAVY, "AS"), 'CSTEPmap': ('arrow', BRIGHT_BLUE, "CS"),
    'OSTEPmap': ('arrow', TEAL, "SO"), 'GOmap': ('arrow', GREEN, "GO"),
    'STOPmap': ('square', BRIGHT_RED, "ST"), 'PROJECTmap': ('frame', OLIVE, "PR"),
    'COMMANDmap': ('frame', BLACK, "CM"), 'DISAmap': ('frame', BRIGHT_BLUE, "DI"),
    'REGSmap': ('frame', MAROON, "RG"), 'STACKmap': ('frame', TEAL, "SK"),
    'LOCSmap': ('frame', PURPLE, "LO"), 'GLOBSmap': ('frame', GREY, "GL"),
    'MONITmap': ('frame', GREEN, "MO"), 'MEMORYmap': ('frame', NAVY, "ME"),
}


def tool(mark, colour, letters):
    """A 16 x 16 button picture: the mark in the upper part, the letters below it."""
    pix = [[SILVER] * 16 for _ in range(16)]
    for y in range(1, 9):
        for x in range(3, 13):
            inside = False
            if mark == 'disc':
                inside = (x - 7.5) ** 2 + (y - 4.5) ** 2 <= 14
            elif mark == 'arrow':
                inside = abs(y - 4.5) <= (12 - x) / 2.2
            elif mark == 'square':
                inside = 4 <= x <= 11 and 1 <= y <= 8
            elif mark == 'frame':
                inside = y in (1, 2, 8) or x in (3, 12)
            if inside:
                pix[y][x] = colour
    for n, ch in enumerate(letters):
        for r, row in enumerate(SMALL[ch]):
            for c, bit in enumerate(row):
                if bit == '#':
                    pix[10 + r][4 + n * 5 + c] = BLACK
    return pix


def picture(width, height, rows, colours):
    """A picture from rows of characters, each a key of `colours` ('.' the background)."""
    pix = [[colours['.']] * width for _ in range(height)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            pix[y][x] = colours[ch]
    return pix


# The project browser's tree images, 18 x 15, each drawn as rows of characters.
TREE_ROWS = {
    'folder': [
        "                  ",
        "  #####           ",
        " #yyyyy#          ",
        " #yyyyyy########  ",
        " #yyyyyyyyyyyyyy# ",
        " #yyyyyyyyyyyyyy# ",
        " #yyyyyyyyyyyyyy# ",
        " #yyyyyyyyyyyyyy# ",
        " #yyyyyyyyyyyyyy# ",
        " #yyyyyyyyyyyyyy# ",
        " #yyyyyyyyyyyyyy# ",
        " ################ ",
    ],
    'openfolder': [
        "                  ",
        "  #####           ",
        " #yyyyy#          ",
        " #yyyyyy########  ",
        " #yyyyyyyyyyyyyy# ",
        " #yy############# ",
        " #y#oooooooooooo# ",
        " #y#ooooooooooo#  ",
        " ##oooooooooooo#  ",
        " #ooooooooooooo#  ",
        " ###############  ",
    ],
    'file': [
        "    ########      ",
        "    #wwwwww##     ",
        "    #wwwwww#w#    ",
        "    #wwwwww####   ",
        "    #wwwwwwwww#   ",
        "    #wwwwwwwww#   ",
        "    #wwwwwwwww#   ",
        "    #wwwwwwwww#   ",
        "    #wwwwwwwww#   ",
        "    #wwwwwwwww#   ",
        "    #wwwwwwwww#   ",
        "    ###########   ",
    ],
    'openfile': [
        "    ########      ",
        "    #wwwwww##     ",
        "    #wbbbbw#w#    ",
        "    #wwwwww####   ",
        "    #wbbbbbbbw#   ",
        "    #wwwwwwwww#   ",
        "    #wbbbbbbbw#   ",
        "    #wwwwwwwww#   ",
        "    #wbbbbbbbw#   ",
        "    #wwwwwwwww#   ",
        "    #wbbbbbbbw#   ",
        "    ###########   ",
    ],
    'function': [
        "                  ",
        "        b         ",
        "       bbb        ",
        "      bbbbb       ",
        "     bbbbbbb      ",
        "    bbbbbbbbb     ",
        "     bbbbbbb      ",
        "      bbbbb       ",
        "       bbb        ",
        "        b         ",
    ],
    'openfunction': [
        "                  ",
        "        b         ",
        "       b b        ",
        "      b   b       ",
        "     b     b      ",
        "    b       b     ",
        "     b     b      ",
        "      b   b       ",
        "       b b        ",
        "        b         ",
    ],
    'book': [
        "                  ",
        "   ##########     ",
        "   #cccccccc##    ",
        "   #cccccccc#w#   ",
        "   #cccccccc#w#   ",
        "   #cccccccc#w#   ",
        "   #cccccccc#w#   ",
        "   #cccccccc#w#   ",
        "   #cccccccc#w#   ",
        "   #cccccccc#w#   ",
        "   ##########w#   ",
        "    ##########    ",
    ],
    'openbook': [
        "                  ",
        "                  ",
        "  ####     ####   ",
        " #wwww## ##wwww#  ",
        " #wbbww#c#wwbbw#  ",
        " #wwwww#c#wwwww#  ",
        " #wbbww#c#wwbbw#  ",
        " #wwwww#c#wwwww#  ",
        " #wbbww#c#wwbbw#  ",
        " #wwwww#c#wwwww#  ",
        " ccccccc#ccccccc  ",
        "  ccccccccccccc   ",
    ],
    'variable': [
        "                  ",
        "                  ",
        "                  ",
        "      #######     ",
        "      #ttttt#     ",
        "      #ttttt#     ",
        "      #ttttt#     ",
        "      #ttttt#     ",
        "      #ttttt#     ",
        "      #######     ",
    ],
    'structure': [
        "                  ",
        "                  ",
        "   #### #### #### ",
        "   #tt# #tt# #tt# ",
        "   #tt# #tt# #tt# ",
        "   #### #### #### ",
        "                  ",
        "   #### #### #### ",
        "   #tt# #tt# #tt# ",
        "   #tt# #tt# #tt# ",
        "   #### #### #### ",
    ],
}

# name: (drawing, colour of the 'c' parts)
TREE_IMAGES = [
    ('CDIRMAP', 'folder', None), ('ODIRMAP', 'openfolder', None),
    ('CFILEMAP', 'file', None), ('OFILEMAP', 'openfile', None),
    ('FUNCMAP', 'function', None), ('OFUNCMAP', 'openfunction', None),
    ('FBOOKMAP', 'book', MAROON), ('OFBOOKMAP', 'openbook', MAROON),
    ('VBOOKMAP', 'book', GREEN), ('OVBOOKMAP', 'openbook', GREEN),
    ('VARMAP', 'variable', None), ('STRUCTMAP', 'structure', None),
]


def tree_image(drawing, colour):
    colours = {' ': WHITE, '.': WHITE, '#': BLACK, 'y': YELLOW, 'o': OLIVE, 'w': WHITE,
               'b': BRIGHT_BLUE, 't': TEAL, 'c': colour if colour is not None else GREY}
    return picture(18, 15, TREE_ROWS[drawing], colours)


def close_cross():
    """The close button's 12 x 12 picture: a black cross on the button face's grey."""
    pix = [[SILVER] * 12 for _ in range(12)]
    for i in range(2, 10):
        for d in (0, 1):
            if i + d < 10:
                pix[i][i + d] = BLACK
                pix[i][11 - i - d] = BLACK
    return pix


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (back, fore, letters) in ICONS.items():
        write_icon(os.path.join(here, name + ".ico"), tile(32, back, fore, letters))
    write_bitmap(os.path.join(here, "coveron.bmp"), disc(12, True, GREEN, LIME))
    write_bitmap(os.path.join(here, "coveroff.bmp"), disc(12, False, GREY, WHITE))
    for name, (mark, colour, letters) in TOOLS.items():
        write_bitmap(os.path.join(here, name + ".bmp"), tool(mark, colour, letters))
    for name, drawing, colour in TREE_IMAGES:
        write_bitmap(os.path.join(here, name + ".bmp"), tree_image(drawing, colour))
    write_bitmap(os.path.join(here, "CLOSEMAP.bmp"), close_cross())


if __name__ == "__main__":
    main()
