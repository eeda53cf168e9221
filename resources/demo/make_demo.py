#!/usr/bin/env python3
"""Writes the demo recording ZETI0001.LOG: three videotex pages as a centre sends
them, LY2-framed ("LY2" and a zero byte, then blocks with CRC-16), each page ending
in DCT so that playback stops page by page."""
import sys

STX, ETX, ETB, DLE = 0x02, 0x03, 0x17, 0x10


def crc16(data, crc=0):
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def block(data, terminator, transparent):
    covered = bytes(data) + bytes([terminator])
    crc = crc16(covered)
    if transparent:
        body = bytearray([DLE, STX])
        for b in data:
            body.append(b)
            if b == DLE:
                body.append(DLE)
        body += bytes([DLE, terminator])
    else:
        body = bytearray([STX]) + bytes(data) + bytes([terminator])
    return bytes(body) + bytes([crc & 0xFF, crc >> 8])


def at(col, row):
    return bytes([0x1F, 0x41 + row, 0x41 + col])


def text(s):
    return s.encode("latin-1")


RESET = bytes([0x1F, 0x2F, 0x41, 0x0C])  # serial attributes, then clear the screen
DOUBLE, NORMAL = bytes([0x8D]), bytes([0x8C])
RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = (bytes([0x80 + n]) for n in range(1, 8))
MOS_BLUE, MOS_YELLOW, MOS_CYAN, MOS_RED = (bytes([0x90 + n]) for n in (4, 3, 6, 1))
NEW_BG, BLACK_BG, HOLD = bytes([0x9D]), bytes([0x9C]), bytes([0x9E])
DIAERESIS = bytes([0x19, 0x48])  # SS2, non-spacing diaeresis; the next letter carries it
DCT = bytes([0x1A])


def rpt(count):
    return bytes([0x12, 0x40 + count])


def title_bar(title, page_number):
    p = at(0, 0) + MOS_BLUE + NEW_BG + YELLOW + DOUBLE + text(title)
    p += at(30, 0) + WHITE + NORMAL + text(page_number)
    p += at(0, 2) + MOS_CYAN + bytes([0x2C]) + rpt(38)  # a mosaic rule under the title
    return p


def footer(hint):
    return at(0, 23) + MOS_BLUE + NEW_BG + WHITE + text(hint)


def start_page():
    p = RESET + title_bar("Zeti Bildschirmtext", "*0#")
    p += at(2, 4) + GREEN + text("Willkommen im Demo-Dienst von Zeti")
    # A little picture of mosaics: a house with a red roof and a yellow window.
    p += at(28, 6) + MOS_RED + bytes([0x60]) + bytes([0x7F]) + rpt(6) + bytes([0x30])
    p += at(28, 7) + MOS_YELLOW + bytes([0x7F]) + rpt(1) + MOS_CYAN + bytes([0x3F, 0x3F]) + MOS_YELLOW + bytes([0x7F]) + rpt(2)
    p += at(28, 8) + MOS_YELLOW + bytes([0x7F]) + rpt(7)
    menu = [
        ("1", "Nachrichten"),
        ("2", "Wetter"),
        ("3", "Fahrpl" + "\x19\x48" + "ane"),
        ("4", "Telefonbuch"),
        ("5", "Bank und B" + "\x19\x48" + "orse"),
        ("9", "Hilfe"),
    ]
    for i, (number, label) in enumerate(menu):
        p += at(2, 6 + 2 * i) + YELLOW + text(number) + WHITE + label.encode("latin-1")
    p += at(2, 19) + CYAN + text("Seitennummer eingeben, dann #")
    p += footer("Weiter mit #  Zur" + "\x19\x48" + "uck mit *#")
    return p + DCT


def news_page():
    p = RESET + title_bar("Nachrichten", "*1#")
    lines = [
        (YELLOW, "Zeti spielt Aufzeichnungen ab"),
        (WHITE, "Der Dekoder zeigt CEPT-Seiten mit"),
        (WHITE, "Farben, Mosaik und doppelter Gr" + "\x19\x48" + "o" + "\xfb" + "e."),
        (GREEN, "Neu: Verbindung ins Internet"),
        (WHITE, "Der TCP-Treiber w" + "\x19\x48" + "ahlt Server wie"),
        (WHITE, "ein Modem an."),
    ]
    for i, (colour, line) in enumerate(lines):
        p += at(1, 4 + 2 * i) + colour + line.encode("latin-1")
    p += at(1, 18) + MOS_RED + bytes([0x7F]) + rpt(37)
    p += footer("0 Start  2 Wetter  # weiter")
    return p + DCT


def weather_page():
    p = RESET + title_bar("Wetter", "*2#")
    rows = [("Nord", "12", "Regen"), ("Ost", "15", "wolkig"), ("S" + "\x19\x48" + "ud", "21", "sonnig"), ("West", "14", "Schauer")]
    p += at(1, 4) + CYAN + text("Region     Grad  Himmel")
    for i, (region, degrees, sky) in enumerate(rows):
        p += at(1, 6 + 2 * i) + WHITE + region.encode("latin-1")
        p += at(12, 6 + 2 * i) + YELLOW + text(degrees)
        p += at(18, 6 + 2 * i) + GREEN + text(sky)
    # A sun of mosaics.
    p += at(32, 6) + MOS_YELLOW + bytes([0x38, 0x7F, 0x34])
    p += at(32, 7) + MOS_YELLOW + bytes([0x7F]) + rpt(2)
    p += at(32, 8) + MOS_YELLOW + bytes([0x2B, 0x7F, 0x27])
    p += footer("0 Start  1 Nachrichten")
    return p + DCT


def frame(stream, size=120):
    out = bytearray(b"LY2\x00")
    pieces = [stream[i:i + size] for i in range(0, len(stream), size)]
    for n, piece in enumerate(pieces):
        terminator = ETX if n % 2 == 0 else ETB
        out += block(piece, terminator, transparent=(n % 3 == 2))
    return bytes(out)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else "ZETI0001.LOG"
    stream = start_page() + news_page() + weather_page()
    with open(target, "wb") as f:
        f.write(frame(stream))


if __name__ == "__main__":
    main()
