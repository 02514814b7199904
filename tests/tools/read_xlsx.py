#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the first sheet of an XLSX file as JSON, as openpyxl reads it.

{"sheet": NAME, "rows": [[CELL, ...], ...]} with each cell
{"type": "number" | "date" | "text" | "empty", "value": ..., "format": ...};
a date's value is "YYYY-MM-DD hh:mm:ss".
"""
import datetime
import json
import sys

import openpyxl


def cell_json(cell):
    value = cell.value
    if value is None:
        return {"type": "empty", "value": None}
    if isinstance(value, datetime.datetime):
        return {"type": "date", "value": value.strftime("%Y-%m-%d %H:%M:%S"),
                "format": cell.number_format}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    return {"type": "text", "value": str(value)}


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[0]
    rows = [[cell_json(c) for c in row] for row in sheet.iter_rows()]
    print(json.dumps({"sheet": sheet.title, "rows": rows}, ensure_ascii=False))


if __name__ == "__main__":
    main()
