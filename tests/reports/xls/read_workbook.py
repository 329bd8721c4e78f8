#!/usr/bin/env python3
"""Prints as JSON what xlrd reads from a workbook: the sheet names, the first sheet's cells (or a digest of
them), its column widths and the fonts of its header and body cells.

Usage: read_workbook.py PATH cells|digest
"""
import hashlib
import json
import struct
import sys

import xlrd
from xlrd import compdoc


def check_extsst(path):
    """Walks the shared strings of the Workbook stream and checks that every EXTSST entry points at the
    start of the string it stands for. Returns an empty text when it does, else what is wrong."""
    with open(path, "rb") as f:
        stream = compdoc.CompDoc(f.read(), logfile=sys.stderr).get_named_stream("Workbook")
    pieces, extsst, pos = [], None, 0
    while pos + 4 <= len(stream):
        rtype, size = struct.unpack_from("<HH", stream, pos)
        data = stream[pos + 4:pos + 4 + size]
        if rtype == 0x00FC or (rtype == 0x003C and pieces and extsst is None):
            pieces.append((pos, data))
        elif rtype == 0x00FF:
            extsst = data
        elif rtype == 0x000A:
            break
        pos += 4 + size
    if not pieces or extsst is None:
        return "no SST or EXTSST record"
    unique = struct.unpack_from("<I", pieces[0][1], 4)[0]
    starts, piece, off = [], 0, 8
    for _ in range(unique):
        if off >= len(pieces[piece][1]):
            piece, off = piece + 1, 0
        starts.append((pieces[piece][0] + 4 + off, 4 + off))
        cch, flags = struct.unpack_from("<HB", pieces[piece][1], off)
        off += 3
        unit = 2 if flags & 1 else 1
        while True:
            take = min(cch, (len(pieces[piece][1]) - off) // unit)
            off, cch = off + take * unit, cch - take
            if cch == 0:
                break
            piece, off = piece + 1, 0
            unit = 2 if pieces[piece][1][0] & 1 else 1
            off = 1
    per_bucket = struct.unpack_from("<H", extsst, 0)[0]
    entries = (len(extsst) - 2) // 8
    if per_bucket < 8 or entries != (unique + per_bucket - 1) // per_bucket:
        return "%d EXTSST entries of %d strings for %d strings" % (entries, per_bucket, unique)
    for b in range(entries):
        ib, cb = struct.unpack_from("<IH", extsst, 2 + 8 * b)
        if (ib, cb) != starts[b * per_bucket]:
            return "EXTSST entry %d is %s, the string starts at %s" % (b, (ib, cb), starts[b * per_bucket])
    return ""


def font_of(book, sheet, row, column):
    font = book.font_list[book.xf_list[sheet.cell_xf_index(row, column)].font_index]
    return {"name": font.name, "weight": font.weight, "bold": bool(font.bold)}


def main():
    path, mode = sys.argv[1], sys.argv[2]
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    out = {
        "sheets": book.sheet_names(),
        "rows": sheet.nrows,
        "columns": sheet.ncols,
        "widths": {str(column): info.width for column, info in sheet.colinfo_map.items()},
        "headerFonts": [],
        "bodyFonts": [],
        "nonText": 0,
    }
    digest = hashlib.sha256()
    cells = []
    body_fonts = set()
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.row_len(r)):
            cell = sheet.cell(r, c)
            value = cell.value if cell.ctype == xlrd.XL_CELL_TEXT else None
            if value is None:
                out["nonText"] += 1
            else:
                if r == 0:
                    out["headerFonts"].append(font_of(book, sheet, r, c))
                else:
                    body_fonts.add(sheet.cell_xf_index(r, c))
            row.append(value)
            digest.update(((value if value is not None else "\0") + "\x1f").encode("utf-8"))
        digest.update(b"\x1e")
        cells.append(row)
    for xf in sorted(body_fonts):
        font = book.font_list[book.xf_list[xf].font_index]
        out["bodyFonts"].append({"name": font.name, "weight": font.weight, "bold": bool(font.bold)})
    if mode == "cells":
        out["cells"] = cells
        out["extsstProblem"] = check_extsst(path)
    out["digest"] = digest.hexdigest()
    sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False).encode("utf-8"))


if __name__ == "__main__":
    main()
