"""Prints what a workbook holds, one fact a line, as openpyxl reads it: column widths, merged
ranges, every cell with its value and style, and every picture with its anchor and size.

  width A 2.0
  merge B9:E9
  cell B3 'Serial' font=Arial Black,16.0,bold=False align=center fill=solid:FFCCFFCC border=thin,thin,thin,thin numfmt=General wrap=False chars=6
  picture D11 offset=2,20 size=360x350 png=png,360x350
"""
import sys
import zipfile
from xml.etree import ElementTree

import openpyxl
from openpyxl.utils import get_column_letter

EMU_PER_PIXEL = 9525
XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def placed_sizes(path):
    """The size each picture is shown at, in pixels, in the drawing's order: openpyxl keeps the
    anchor's cells but not the size a two-cell anchor gives the picture."""
    sizes = []
    with zipfile.ZipFile(path) as archive:
        for name in sorted(n for n in archive.namelist() if n.startswith("xl/drawings/drawing")):
            root = ElementTree.fromstring(archive.read(name))
            for ext in root.iter(A + "ext"):
                if ext.get("cx") is not None:
                    sizes.append((int(ext.get("cx")) // EMU_PER_PIXEL,
                                  int(ext.get("cy")) // EMU_PER_PIXEL))
    return sizes


def side(s):
    return s.style if s is not None and s.style else "none"


def describe(cell):
    fill = cell.fill
    fill_text = "none"
    if fill is not None and fill.fill_type:
        fill_text = "%s:%s" % (fill.fill_type, fill.fgColor.rgb)
    b = cell.border
    chars = len(str(cell.value)) if cell.value is not None else 0
    return ("cell %s %r font=%s,%s,bold=%s align=%s fill=%s border=%s,%s,%s,%s numfmt=%s "
            "wrap=%s chars=%d") % (
        cell.coordinate, cell.value, cell.font.name, cell.font.sz, bool(cell.font.b),
        cell.alignment.horizontal or "general", fill_text, side(b.left), side(b.right),
        side(b.top), side(b.bottom), cell.number_format, bool(cell.alignment.wrap_text), chars)


def main(path):
    book = openpyxl.load_workbook(path)
    print("sheets %s" % ",".join(book.sheetnames))
    sheet = book.worksheets[0]
    for letter, dim in sorted(sheet.column_dimensions.items()):
        if dim.width:
            # openpyxl gives one dimension per range of columns.
            for column in range(dim.min, dim.max + 1):
                print("width %s %s" % (get_column_letter(column), dim.width))
    for merged in sorted(str(r) for r in sheet.merged_cells.ranges):
        print("merge %s" % merged)
    for row in sheet.iter_rows():
        for cell in row:
            if cell.has_style or cell.value is not None:
                print(describe(cell))
    sizes = placed_sizes(path)
    if len(sizes) != len(sheet._images):
        sys.exit("%d pictures, %d sizes" % (len(sheet._images), len(sizes)))
    for image, (width, height) in zip(sheet._images, sizes):
        marker = image.anchor._from
        print("picture %s%d offset=%d,%d size=%dx%d png=%s,%dx%d" % (
            get_column_letter(marker.col + 1), marker.row + 1, marker.colOff // EMU_PER_PIXEL,
            marker.rowOff // EMU_PER_PIXEL, width, height, image.format, image.width,
            image.height))


if __name__ == "__main__":
    main(sys.argv[1])
