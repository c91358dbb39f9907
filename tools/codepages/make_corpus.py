#!/usr/bin/env python3
"""Writes the seed corpora of the code-page fuzz targets into fuzz/corpus/text_codepages_*/.

Run by hand; the seeds are committed. Each seed follows its target's input layout:
- sjis, euc, ucs2: one capacity byte (value - 8 is the capacity), then the text;
- utf8: two bytes of output limit (little-endian), then the source bytes.
Texts are encoded with the C library's iconv, as the tables were.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glibc_iconv import Converter  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fuzz", "corpus")

TEXTS = {
    "ascii": "Hello, world ~\\ 0123",
    "kana": "\u3042\u3044\u3046\u3048\u304a\u30a2\u30a4\u30a6",
    "kanji": "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3002\u8eca\u3068\u9053",
    "halfwidth": "\uff71\uff72\uff73\uff9f abc",
    "symbols": "\u3000\u3001\u3002\uff3c\uff5e\uff0d\u2460\u2170",
    "mixed": "Race 1: \u6771\u4eac\u30b3\u30fc\u30b9 \uff8a\uff9f 3\u5468",
}


def write(target, name, data):
    folder = os.path.join(ROOT, f"text_codepages_{target}")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def cap(value):
    return bytes([value + 8])


def main():
    to_sjis = Converter("CP932", "UTF-8")
    to_euc = Converter("EUC-JP", "UTF-8")
    for name, text in TEXTS.items():
        utf8 = text.encode("utf-8")
        sjis = to_sjis(utf8)
        euc = to_euc(utf8)
        units = text.encode("utf-16-le")
        write("sjis", name, cap(64) + sjis)
        write("sjis", name + "-cut", cap(4) + sjis)
        if euc is not None:
            write("euc", name, cap(64) + euc)
            write("euc", name + "-cut", cap(5) + euc)
        write("ucs2", name, cap(64) + units)
        write("ucs2", name + "-cut", cap(5) + units)
        write("utf8", name, struct.pack("<H", 256) + utf8 + b"\0")
        write("utf8", name + "-cut", struct.pack("<H", 7) + utf8)

    # Malformed input: lone lead bytes, bad trail bytes, unmapped codes.
    write("sjis", "bad-lead-at-end", cap(16) + b"A\x82")
    write("sjis", "bad-trail", cap(16) + b"\x81\x20\x81\x7f\x81\xfd\x85\x40\x80\xa0\xff")
    write("sjis", "no-room", cap(0) + b"\x82\xa0")
    write("euc", "bad-sequences", cap(16) + b"\xb4A\x8e\xe0\xa1\x8fA\x8f\xb0A\x80\xff")
    write("euc", "three-byte", cap(16) + b"\x8f\xb0\xa9\x8f\xb0\xa1\x8f\xa2\xb7")
    write("euc", "cut-at-end", cap(16) + b"A\x8f\xb0")
    write("ucs2", "unmapped", cap(16) + struct.pack("<5H", 0xE9, 0xD800, 0xFFFD, 0xAC00, 0xA5))
    write("ucs2", "duplicates", cap(16) + struct.pack("<4H", 0x2160, 0x9AD9, 0x222A, 0x301C))
    write("utf8", "overlong", struct.pack("<H", 64) + b"\xc0\x80\xe0\x80\x80\xf0\x8f\xbf\xbfA\0")
    write("utf8", "surrogates", struct.pack("<H", 64) + b"\xed\xa0\x80\xed\xbf\xbfA\0")
    write("utf8", "four-byte", struct.pack("<H", 64) + b"\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\xf4\x90\x80\x80\0")
    write("utf8", "truncated", struct.pack("<H", 64) + b"A\xe3\x81")
    write("utf8", "stray", struct.pack("<H", 63) + b"\x80\xbf\xf5\xfe\xffA\xe3A\xe3\x81A\0B")


if __name__ == "__main__":
    main()
