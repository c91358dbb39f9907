#!/usr/bin/env python3
"""Writes text/CodeUtils_tables.cpp, the code-page tables of dastel::CodeUtils, from the C
library's iconv converters "CP932" and "EUC-JP".

Run by hand when the tables must change (the build never runs it; the output is committed):
    python3 tools/codepages/generate_tables.py [output path]

Choices baked into the tables:
- Shift-JIS is code page 932: single bytes 0x00-0x7F are ASCII (0x5C and 0x7E included),
  0xA1-0xDF half-width katakana, lead bytes 0x81-0x9F and 0xE0-0xFC, trail bytes 0x40-0x7E
  and 0x80-0xFC. The user-defined rows 0xF0-0xF9 map to U+E000-U+E757 as iconv maps them.
- Code page 932 has many-to-one mappings (the NEC row 13 and the two copies of the IBM
  extensions). UCS-2 to Shift-JIS takes whatever iconv's CP932 gives for the character: the
  JIS X 0208 code over NEC row 13, NEC row 13 over the IBM extensions (0xFA-0xFC), the IBM
  extensions over their NEC-selected copies (0xED-0xEE). iconv also encodes a few characters
  that no code decodes to (U+00A5 to 0x5C, U+203E to 0x7E, U+301C to 0x8160, ...); they are
  kept, so text from other mappings still comes out.
- EUC-JP JIS X 0208 codes become Shift-JIS codes by the fixed row/cell arithmetic; the script
  checks that this gives iconv's answer for every code, so the table only records which codes
  are defined. JIS X 0212 (0x8F three-byte) codes have a Shift-JIS form only where iconv finds
  one among the code page's IBM extensions and symbols; that sparse set is a table.

Layouts (all lookups are O(1)):
- kSjisSingle: UCS-2 of each single byte (0: no character by itself).
- kSjisLeadRow / kSjisRows: per lead byte the index of a row of 192 UCS-2 values for the
  trail bytes 0x40-0xFF; lead bytes without any code share row 0, which is all zero.
- SparseMap: keys in blocks of 64; a bit per key says whether it is mapped, and the value is
  values[base[block] + number of mapped keys before it in the block]. That number is
  prefix[key / 8] (the mapped keys in the block's earlier bytes of bits) plus the set bits
  below the key in its own byte, so no 64-bit bit count is needed.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glibc_iconv import Converter, libc_version  # noqa: E402

SJIS_ROW_FIRST_TRAIL = 0x40
SJIS_ROW_WIDTH = 192


def is_sjis_lead(b):
    return 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC


def is_sjis_trail(b):
    return 0x40 <= b <= 0xFC and b != 0x7F


def jis_to_sjis(row, cell):
    """Row and cell (1..94) of a JIS X 0208 code to its Shift-JIS code."""
    lead = (row + 1) // 2 + (0x80 if row <= 62 else 0xC0)
    if row % 2:
        trail = cell + (0x3F if cell <= 63 else 0x40)
    else:
        trail = cell + 0x9E
    return (lead << 8) | trail


def one_unit(data):
    """The single UCS-2 unit of a UCS-2LE string, or None."""
    if data is None or len(data) != 2:
        return None
    return struct.unpack("<H", data)[0]


def sjis_code(data):
    if data is None:
        return None
    if len(data) == 1:
        return data[0]
    if len(data) == 2:
        return (data[0] << 8) | data[1]
    raise ValueError(f"unexpected Shift-JIS result {data.hex()}")


def build_sparse(mapping, key_count):
    blocks = (key_count + 63) // 64
    bits, base, prefix, values = [], [], [], []
    for block in range(blocks):
        word = 0
        base.append(len(values))
        for key in range(block * 64, block * 64 + 64):
            if key % 8 == 0:
                prefix.append(len(values) - base[-1])
            if key < key_count and key in mapping:
                word |= 1 << (key - block * 64)
                values.append(mapping[key])
        bits.append(word)
    assert len(values) < 0x10000
    return bits, base, prefix, values


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "text", "CodeUtils_tables.cpp")

    sjis_to_ucs = Converter("UCS-2LE", "CP932")
    ucs_to_sjis = Converter("CP932", "UCS-2LE")
    euc_to_sjis = Converter("CP932", "EUC-JP")

    # Single bytes.
    single = []
    for b in range(256):
        u = one_unit(sjis_to_ucs(bytes([b]))) if b else 0
        single.append(u or 0)
        if b < 0x80:
            assert single[b] == b, f"byte {b:#x} is not ASCII in CP932"
        if is_sjis_lead(b):
            assert single[b] == 0

    # Two-byte codes, one row of trail bytes per lead byte.
    rows = [[0] * SJIS_ROW_WIDTH]
    lead_row = [0xFF] * 256
    two_byte_count = 0
    for lead in range(256):
        if not is_sjis_lead(lead):
            for trail in range(0x40, 0x100):
                if lead >= 0x80 and single[lead] == 0:
                    assert sjis_to_ucs(bytes([lead, trail])) is None or one_unit(
                        sjis_to_ucs(bytes([lead, trail]))) is None
            continue
        row = [0] * SJIS_ROW_WIDTH
        for trail in range(SJIS_ROW_FIRST_TRAIL, 0x100):
            u = one_unit(sjis_to_ucs(bytes([lead, trail])))
            if u is None:
                continue
            assert is_sjis_trail(trail), f"code {lead:02x}{trail:02x} has a bad trail byte"
            row[trail - SJIS_ROW_FIRST_TRAIL] = u
            two_byte_count += 1
        for trail in range(1, SJIS_ROW_FIRST_TRAIL):
            assert one_unit(sjis_to_ucs(bytes([lead, trail]))) is None
        if any(row):
            lead_row[lead] = len(rows)
            rows.append(row)
        else:
            lead_row[lead] = 0

    # UCS-2 to Shift-JIS: iconv's choice for every character it encodes.
    to_sjis = {}
    for u in range(1, 0x10000):
        if 0xD800 <= u <= 0xDFFF:
            continue
        code = sjis_code(ucs_to_sjis(struct.pack("<H", u)))
        if code is not None:
            assert code != 0
            to_sjis[u] = code
    ucs_bits, ucs_base, ucs_prefix, ucs_values = build_sparse(to_sjis, 0x10000)

    # EUC-JP.
    for b in range(1, 0x80):
        assert euc_to_sjis(bytes([b])) == bytes([b])
    for t in range(0x80, 0x100):
        result = euc_to_sjis(bytes([0x8E, t]))
        expected = bytes([t]) if 0xA1 <= t <= 0xDF else None
        assert result == expected, f"EUC 8E {t:02x}: {result}"
    jis0208 = set()
    for row in range(1, 95):
        for cell in range(1, 95):
            code = sjis_code(euc_to_sjis(bytes([row + 0xA0, cell + 0xA0])))
            if code is None:
                continue
            assert code == jis_to_sjis(row, cell), f"EUC {row + 0xA0:02x}{cell + 0xA0:02x}"
            jis0208.add((row - 1) * 94 + (cell - 1))
    jis0212 = {}
    for row in range(1, 95):
        for cell in range(1, 95):
            code = sjis_code(euc_to_sjis(bytes([0x8F, row + 0xA0, cell + 0xA0])))
            if code is not None:
                jis0212[(row - 1) * 94 + (cell - 1)] = code
    jis_keys = 94 * 94
    j208_bits, _, _, _ = build_sparse({k: 1 for k in jis0208}, jis_keys)
    j212_bits, j212_base, j212_prefix, j212_values = build_sparse(jis0212, jis_keys)

    lines = []
    emit = lines.append

    def array(decl, values, fmt, per_line):
        emit(f"{decl} = {{")
        for i in range(0, len(values), per_line):
            emit("    " + ", ".join(fmt(v) for v in values[i:i + per_line]) + ",")
        emit("};")
        emit("")

    hex16 = lambda v: f"0x{v:04X}"  # noqa: E731
    hex8 = lambda v: f"0x{v:02X}"  # noqa: E731
    hex64 = lambda v: f"0x{v:016X}ull"  # noqa: E731

    emit("// Code-page tables of dastel::CodeUtils: Shift-JIS (code page 932) to UCS-2, UCS-2 to")
    emit("// Shift-JIS, and which EUC-JP codes have a Shift-JIS form.")
    emit(f"// Generated by tools/codepages/generate_tables.py from glibc {libc_version()} iconv")
    emit("// (\"CP932\", \"EUC-JP\"). Do not edit; run the script again instead.")
    emit(f"// {len(rows) - 1} two-byte rows, {two_byte_count} two-byte codes, {len(to_sjis)} UCS-2 characters with a")
    emit(f"// Shift-JIS code, {len(jis0208)} JIS X 0208 codes, {len(jis0212)} JIS X 0212 codes with a Shift-JIS code.")
    emit("#include \"text/CodeUtils_local.h\"")
    emit("")
    emit("namespace dastel::codepage {")
    emit("")
    array("const uint16_t kSjisSingle[256]", single, hex16, 16)
    array("const uint8_t kSjisLeadRow[256]", lead_row, hex8, 16)
    emit(f"const uint16_t kSjisRows[{len(rows)}][kSjisRowWidth] = {{")
    for index, row in enumerate(rows):
        leads = [f"{b:02X}" for b in range(256) if lead_row[b] == index and is_sjis_lead(b)]
        emit(f"    // row {index}: lead byte{'s' if len(leads) != 1 else ''} {' '.join(leads)}")
        emit("    {")
        for i in range(0, SJIS_ROW_WIDTH, 16):
            emit("        " + ", ".join(hex16(v) for v in row[i:i + 16]) + ",")
        emit("    },")
    emit("};")
    emit(f"const int kSjisRowCount = {len(rows)};")
    emit("")
    array(f"static const uint64_t kUcs2ToSjisBits[{len(ucs_bits)}]", ucs_bits, hex64, 4)
    array(f"static const uint16_t kUcs2ToSjisBase[{len(ucs_base)}]", ucs_base, hex16, 12)
    array(f"static const uint8_t kUcs2ToSjisPrefix[{len(ucs_prefix)}]", ucs_prefix, hex8, 16)
    array(f"static const uint16_t kUcs2ToSjisValues[{len(ucs_values)}]", ucs_values, hex16, 12)
    emit("const SparseMap kUcs2ToSjis = {kUcs2ToSjisBits, kUcs2ToSjisBase, kUcs2ToSjisPrefix, kUcs2ToSjisValues,")
    emit("                               0x10000};")
    emit("")
    array(f"const uint64_t kJis0208Defined[{len(j208_bits)}]", j208_bits, hex64, 4)
    array(f"static const uint64_t kJis0212ToSjisBits[{len(j212_bits)}]", j212_bits, hex64, 4)
    array(f"static const uint16_t kJis0212ToSjisBase[{len(j212_base)}]", j212_base, hex16, 12)
    array(f"static const uint8_t kJis0212ToSjisPrefix[{len(j212_prefix)}]", j212_prefix, hex8, 16)
    array(f"static const uint16_t kJis0212ToSjisValues[{len(j212_values)}]", j212_values, hex16, 12)
    emit("const SparseMap kJis0212ToSjis = {kJis0212ToSjisBits, kJis0212ToSjisBase, kJis0212ToSjisPrefix,")
    emit(f"                                  kJis0212ToSjisValues, {jis_keys}}};")
    emit("")
    emit("}  // namespace dastel::codepage")

    with open(out_path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {out_path}: {len(rows)} rows, {two_byte_count} two-byte codes, "
          f"{len(to_sjis)} UCS-2 entries, {len(jis0208)} + {len(jis0212)} JIS codes")


if __name__ == "__main__":
    main()
