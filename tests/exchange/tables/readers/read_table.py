#!/usr/bin/env python3
"""Reads an exported table back, independently of the program's writers,
and prints what it found as JSON: {"rows": [[cell, ...], ...]} for the
tabular formats, {"fields": [...], "rows": [...]} for XML and dBASE.

Usage: read_table.py csv|tab|dif|sylk|xml|dbf FILE [SEPARATOR]

The DIF and SYLK readers follow the formats' public descriptions (DIF: a
header of topic/vector,value/string triples up to DATA, then pairs of a
"type,number" line and a string line, -1 marking BOT and EOD, 0 a number,
1 a string; SYLK: records of ";"-separated fields, ";;" standing for a ";",
C records placing a value K at column X and row Y).
"""
import csv
import io
import json
import sys


def decode_text_file(data):
    """A marked file is UTF-8; any other is Windows-1252."""
    if data.startswith(b"\xef\xbb\xbf"):
        return data.decode("utf-8-sig"), "utf-8"
    return data.decode("cp1252"), "cp1252"


def read_csv(path, separator):
    text, encoding = decode_text_file(open(path, "rb").read())
    rows = [row for row in csv.reader(io.StringIO(text, newline=""), delimiter=separator) if row]
    return {"encoding": encoding, "rows": rows}


def read_tab(path):
    text, encoding = decode_text_file(open(path, "rb").read())
    rows = []
    for row in csv.reader(io.StringIO(text, newline=""), delimiter="\t", quoting=csv.QUOTE_NONE):
        if not row:
            continue
        # Every cell, the last too, is followed by a TAB.
        if row[-1] == "":
            row = row[:-1]
        rows.append(row)
    return {"encoding": encoding, "rows": rows}


def unquote_dif(text):
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        return text[1:-1].replace('""', '"')
    return text


def read_dif(path):
    lines = open(path, "rb").read().decode("cp1252").split("\r\n")
    at = 0
    header = {}
    while True:
        topic = lines[at].strip()
        vector_value = lines[at + 1].strip()
        string_value = unquote_dif(lines[at + 2])
        at += 3
        if topic == "DATA":
            break
        header[topic] = (vector_value.split(",")[1], string_value)
    rows = []
    row = None
    while at + 1 < len(lines):
        kind, number = lines[at].split(",", 1)
        value = lines[at + 1]
        at += 2
        if kind == "-1":
            if value == "BOT":
                row = []
                rows.append(row)
            elif value == "EOD":
                break
        elif kind == "0":
            if value != "V":
                raise ValueError("number without the V indicator: %r" % value)
            float(number)
            row.append(number)
        elif kind == "1":
            if not (value.startswith('"') and value.endswith('"')):
                raise ValueError("string not quoted: %r" % value)
            row.append(unquote_dif(value))
        else:
            raise ValueError("unknown DIF type %r" % kind)
    return {
        "title": header["TABLE"][1],
        "vectors": int(header["VECTORS"][0]),
        "tuples": int(header["TUPLES"][0]),
        "rows": rows,
    }


def sylk_fields(record):
    fields, current, i = [], "", 0
    while i < len(record):
        c = record[i]
        if c == ";":
            if i + 1 < len(record) and record[i + 1] == ";":
                current += ";"
                i += 2
                continue
            fields.append(current)
            current = ""
        else:
            current += c
        i += 1
    fields.append(current)
    return fields


def read_sylk(path):
    records = open(path, "rb").read().decode("cp1252").split("\r\n")
    if not records[0].startswith("ID;"):
        raise ValueError("no ID record")
    cells = {}
    ended = False
    x = y = 0
    for record in records[1:]:
        if not record:
            continue
        fields = sylk_fields(record)
        if fields[0] == "E":
            ended = True
            break
        if fields[0] != "C":
            continue
        value = None
        for field in fields[1:]:
            if field.startswith("X"):
                x = int(field[1:])
            elif field.startswith("Y"):
                y = int(field[1:])
            elif field.startswith("K"):
                value = field[1:]
                if value.startswith('"') and value.endswith('"'):
                    value = value[1:-1]
        cells[(y, x)] = value
    if not ended:
        raise ValueError("no E record")
    height = max(y for y, _ in cells)
    width = max(x for _, x in cells)
    return {"rows": [[cells.get((r, c), "") for c in range(1, width + 1)] for r in range(1, height + 1)]}


def read_xml(path):
    import xml.etree.ElementTree as ElementTree

    root = ElementTree.parse(path).getroot()
    fields = [dict(field.attrib) for field in root.iter("FIELD")]
    rows = [dict(row.attrib) for row in root.iter("ROW")]
    return {"root": root.tag, "fields": fields, "rows": rows}


def read_dbf(path):
    import dbfread

    table = dbfread.DBF(path, encoding="cp1252", char_decode_errors="strict")
    fields = [[f.name, f.type, f.length, f.decimal_count] for f in table.fields]
    rows = []
    for record in table:
        row = []
        for value in record.values():
            if hasattr(value, "isoformat"):
                value = value.isoformat()
            row.append(value)
        rows.append(row)
    return {"fields": fields, "rows": rows, "count": len(table)}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "csv":
        result = read_csv(path, sys.argv[3] if len(sys.argv) > 3 else ";")
    else:
        result = {"tab": read_tab, "dif": read_dif, "sylk": read_sylk, "xml": read_xml, "dbf": read_dbf}[kind](path)
    json.dump(result, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()
