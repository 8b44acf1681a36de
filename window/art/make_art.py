#!/usr/bin/python3
"""Draws the update window's pictures and icon.

Run with /usr/bin/python3 (needs Debian's python3-pil); writes the .png and .ico
files next to this script. The generated files are committed, so the build
itself never needs PIL. Sizes and bit depths are what the window's layout
expects; change colours and shapes freely.
"""
import io
import os
import struct

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))

# Palette: a blue title band over a light body, a warm call-to-action button
# (its text is drawn in the window-text colour, so the button stays light
# enough for dark text).
BAND_TOP = (33, 112, 214)
BAND_BOTTOM = (22, 92, 190)
BAND_HEIGHT = 32
BAND_EDGE = (16, 74, 160)
BODY_TOP = (250, 251, 253)
BODY_BOTTOM = (238, 242, 248)
BORDER = (168, 184, 206)
SEPARATOR = (214, 222, 233)
SEPARATOR_LIGHT = (255, 255, 255)

SS = 4  # supersampling factor for anti-aliased shapes


def lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def band_colour(y):
    return lerp(BAND_TOP, BAND_BOTTOM, y / (BAND_HEIGHT - 1))


def body_colour(y, height):
    t = (y - BAND_HEIGHT) / max(1, height - BAND_HEIGHT - 1)
    return lerp(BODY_TOP, BODY_BOTTOM, t)


def background(width, height):
    """Title band, light body and a thin frame; corners are cut by the
    window's own rounded region."""
    img = Image.new("RGB", (width, height))
    px = img.load()
    for y in range(height):
        c = band_colour(y) if y < BAND_HEIGHT else body_colour(y, height)
        for x in range(width):
            px[x, y] = c
    d = ImageDraw.Draw(img)
    # A darker seam under the band and a soft highlight below it.
    d.line([(0, BAND_HEIGHT - 1), (width - 1, BAND_HEIGHT - 1)], fill=BAND_EDGE)
    d.line([(0, BAND_HEIGHT), (width - 1, BAND_HEIGHT)], fill=(226, 234, 245))
    # Frame: band-coloured on the band, grey on the body.
    for y in range(height):
        edge = BAND_EDGE if y < BAND_HEIGHT else BORDER
        px[0, y] = edge
        px[width - 1, y] = edge
    d.line([(0, height - 1), (width - 1, height - 1)], fill=BORDER)
    d.line([(0, 0), (width - 1, 0)], fill=lerp(BAND_TOP, (255, 255, 255), 0.25))
    return img


def offer_background():
    img = background(420, 262)
    d = ImageDraw.Draw(img)
    # A quiet footer strip behind the button row.
    top = 180
    for y in range(top, 261):
        d.line([(1, y), (418, y)], fill=lerp((241, 244, 249), (233, 238, 245), (y - top) / (260 - top)))
    d.line([(1, top), (418, top)], fill=SEPARATOR)
    return img


def download_background():
    img = background(380, 200)
    d = ImageDraw.Draw(img)
    # A white card behind the hint, the progress bar and the status line.
    rounded(d, (18, 62, 361, 140), 6, fill=(255, 255, 255), outline=(221, 228, 238))
    return img


def rounded(draw, box, radius, fill, outline=None):
    draw.rounded_rectangle(box, radius=radius, fill=fill, outline=outline)


def separator():
    img = Image.new("RGB", (453, 4), BODY_TOP)
    d = ImageDraw.Draw(img)
    d.line([(0, 1), (452, 1)], fill=SEPARATOR)
    d.line([(0, 2), (452, 2)], fill=SEPARATOR_LIGHT)
    return img


def button(size, under, face_top, face_bottom, edge, shine=True, radius=4):
    """A rounded button face over the colour `under` that surrounds it."""
    w, h = size
    big = Image.new("RGB", (w * SS, h * SS), under)
    face = Image.new("RGB", (w * SS, h * SS))
    fp = ImageDraw.Draw(face)
    for y in range(h * SS):
        fp.line([(0, y), (w * SS, y)], fill=lerp(face_top, face_bottom, y / (h * SS - 1)))
    mask = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, w * SS - 1, h * SS - 1), radius=radius * SS, fill=255)
    big.paste(face, (0, 0), mask)
    ring = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(ring).rounded_rectangle((0, 0, w * SS - 1, h * SS - 1), radius=radius * SS,
                                           outline=255, width=SS)
    big.paste(Image.new("RGB", big.size, edge), (0, 0), ring)
    img = big.resize((w, h), Image.LANCZOS)
    if shine:
        d = ImageDraw.Draw(img)
        d.line([(radius, 1), (w - 1 - radius, 1)], fill=lerp(face_top, (255, 255, 255), 0.45))
    return img


def update_buttons(under):
    return {
        "normal": button((146, 26), under, (255, 205, 86), (245, 176, 38), (206, 140, 16)),
        "over": button((146, 26), under, (255, 218, 122), (250, 190, 66), (214, 150, 28)),
        "down": button((146, 26), under, (238, 168, 34), (247, 190, 70), (186, 124, 10), shine=False),
    }


def plain_buttons(size, under, states):
    looks = {
        "normal": ((255, 255, 255), (234, 238, 244), (160, 174, 194), True),
        "over": ((255, 255, 255), (244, 247, 251), (90, 140, 210), True),
        "down": ((222, 228, 237), (236, 240, 246), (120, 136, 160), False),
        "disabled": ((243, 244, 246), (243, 244, 246), (204, 208, 214), False),
    }
    return {s: button(size, under, *looks[s]) for s in states}


def close_buttons():
    """Three faces for the 36 x 23 close button on the band at top 5."""
    w, h, top = 36, 23, 5
    out = {}
    for state, hot in (("normal", None), ("over", (232, 66, 58)), ("down", (196, 43, 36))):
        big = Image.new("RGB", (w * SS, h * SS))
        d = ImageDraw.Draw(big)
        for y in range(h * SS):
            d.line([(0, y), (w * SS, y)], fill=band_colour(top + y // SS))
        if hot:
            d.rounded_rectangle((0, 0, w * SS - 1, h * SS - 1), radius=3 * SS, fill=hot)
        # The cross: two strokes, 10 px across, centred.
        cx, cy, r = w * SS / 2, h * SS / 2, 5 * SS
        stroke = round(1.6 * SS)
        d.line([(cx - r, cy - r), (cx + r, cy + r)], fill=(255, 255, 255), width=stroke)
        d.line([(cx - r, cy + r), (cx + r, cy - r)], fill=(255, 255, 255), width=stroke)
        out[state] = big.resize((w, h), Image.LANCZOS)
    return out


def progress_fill():
    img = Image.new("RGB", (23, 33))
    d = ImageDraw.Draw(img)
    top, bottom = (92, 170, 255), (24, 104, 214)
    for y in range(33):
        c = lerp(top, bottom, y / 32)
        if y < 14:  # gloss on the upper half
            c = lerp(c, (255, 255, 255), 0.25 * (1 - y / 14))
        d.line([(0, y), (22, y)], fill=c)
    return img


def icon_image():
    """64 x 64 RGBA: a blue rounded tile with a white arrow into a tray."""
    n = 64 * SS
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    tile = Image.new("RGBA", (n, n))
    td = ImageDraw.Draw(tile)
    for y in range(n):
        td.line([(0, y), (n, y)], fill=lerp(BAND_TOP, (14, 70, 160), y / (n - 1)) + (255,))
    mask = Image.new("L", (n, n), 0)
    ImageDraw.Draw(mask).rounded_rectangle((2 * SS, 2 * SS, n - 2 * SS - 1, n - 2 * SS - 1),
                                           radius=13 * SS, fill=255)
    img.paste(tile, (0, 0), mask)
    d = ImageDraw.Draw(img)
    white = (255, 255, 255, 255)
    s = SS
    d.rectangle((28 * s, 13 * s, 36 * s, 34 * s), fill=white)                     # shaft
    d.polygon([(18 * s, 31 * s), (46 * s, 31 * s), (32 * s, 45 * s)], fill=white)  # head
    w = 5 * s                                                                      # tray
    d.line([(16 * s, 41 * s), (16 * s, 50 * s), (48 * s, 50 * s), (48 * s, 41 * s)],
           fill=white, width=w, joint="curve")
    amber = (255, 200, 70, 255)
    d.ellipse((45 * s, 7 * s, 57 * s, 19 * s), fill=amber)                        # "new" dot
    return img.resize((64, 64), Image.LANCZOS)


def write_ico(path, rgba):
    """One 64 x 64 image at 32 bits per pixel, stored as PNG inside the icon
    file (read by Windows since Vista and by Wine): a fifth of the DIB form."""
    w, h = rgba.size
    body = png_bytes(rgba)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(body), 6 + 16))
        f.write(body)


def png_bytes(img):
    """PNG without gamma or colour chunks, so that every decoder gives back the
    very pixels drawn here."""
    out = io.BytesIO()
    img.save(out, "PNG", optimize=True)
    return out.getvalue()


def save_png(img, name):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png_bytes(img.convert("RGB")))


def main():
    save_png(offer_background(), "bg_offer.png")
    save_png(download_background(), "bg_download.png")
    save_png(separator(), "separator.png")
    footer = offer_background().getpixel((137, 201))
    for state, img in update_buttons(footer).items():
        save_png(img, "update_%s.png" % state)
    card = download_background().getpixel((172, 121))
    for state, img in plain_buttons((146, 26), card, ("normal", "over", "down")).items():
        save_png(img, "stop_%s.png" % state)
    for state, img in plain_buttons((114, 32), footer, ("normal", "over", "down", "disabled")).items():
        save_png(img, "cancel_%s.png" % state)
    for state, img in close_buttons().items():
        save_png(img, "close_%s.png" % state)
    save_png(progress_fill(), "progress_fill.png")
    write_ico(os.path.join(HERE, "app.ico"), icon_image())


if __name__ == "__main__":
    main()
