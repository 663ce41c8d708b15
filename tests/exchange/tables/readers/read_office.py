#!/usr/bin/env python3
"""Reads an exported sheet or RTF document back with readers that are not
the program's, and prints what it found as JSON.

Usage: read_office.py xls FILE    {"rows": [[cell, ...], ...]}: texts as
                                  they are, numbers in Python's repr, cells
                                  whose format is a date as "date:YYYY-MM-DD"
                                  (with " HH:MM" when the day has a time)
       read_office.py rtf FILE    {"text": ...}: the document as unrtf's
                                  HTML output, tags removed and entities
                                  resolved
"""
import html
import json
import re
import subprocess
import sys


def read_xls(path):
    import xlrd

    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_DATE or (
                cell.ctype == xlrd.XL_CELL_NUMBER
                and book.format_map[book.xf_list[cell.xf_index].format_key].type == xlrd.formatting.FDT
            ):
                y, mo, d, h, mi, s = xlrd.xldate_as_tuple(cell.value, book.datemode)
                text = "date:%04d-%02d-%02d" % (y, mo, d)
                if h or mi or s:
                    text += " %02d:%02d" % (h, mi)
                row.append(text)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(repr(cell.value))
            elif cell.ctype == xlrd.XL_CELL_EMPTY:
                row.append("")
            else:
                row.append(cell.value)
        rows.append(row)
    return {"rows": rows}


def read_rtf(path):
    done = subprocess.run(["unrtf", "--html", path], capture_output=True, check=True)
    page = done.stdout.decode("utf-8", "replace")
    body = page[page.find("<body>"):] if "<body>" in page else page
    text = html.unescape(re.sub(r"<[^>]*>", " ", body))
    return {"text": " ".join(text.split())}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    result = read_xls(path) if kind == "xls" else read_rtf(path)
    print(json.dumps(result, ensure_ascii=False))


if __name__ == "__main__":
    main()
