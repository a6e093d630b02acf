#!/usr/bin/env bash
# Makes the workbook files the files tests read. Run once by hand; the outputs are committed and the
# tests need neither program. Real writers make the good files (LibreOffice, openpyxl); python's
# zipfile makes the hand-built package and the bad inputs, byte by byte as documented below.
#
# Needs: libreoffice-calc-nogui, python3-openpyxl (Debian). Not part of scripts/setup: CI never runs it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
py=/usr/bin/python3

if ! command -v soffice >/dev/null || ! "$py" -c "import openpyxl" 2>/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends libreoffice-calc-nogui python3-openpyxl >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/bad"

# ---------------------------------------------------------------------------------------------------
# LibreOffice: a flat ODF spreadsheet written here, converted to .xlsx, .xls and .csv.
# Sheet "Clients": bold headings; rich text (a bold run inside); a text of digits with leading zeros;
# a number under 0.00; dates under M/D/YYYY and a date-time; formulas with their cached values (a
# number, a text, an error); a percentage; booleans; a time of day; non-ASCII text.
# Sheet "Numbers": General numbers around the 11-character and exponent boundaries, and #,##0.
# Sheet "Empty": nothing.
cat > "$work/libreoffice-book.fods" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:number-style style:name="N2"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/></number:number-style>
 <number:number-style style:name="N3"><number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
 <number:percentage-style style:name="N10"><number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
 <number:date-style style:name="N37"><number:month/><number:text>/</number:text><number:day/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
 <number:date-style style:name="N50"><number:month/><number:text>/</number:text><number:day/><number:text>/</number:text><number:year number:style="long"/><number:text> </number:text><number:hours/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
 <number:time-style style:name="N60"><number:hours/><number:text>:</number:text><number:minutes number:style="long"/><number:text> </number:text><number:am-pm/></number:time-style>
 <style:style style:name="ce1" style:family="table-cell"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>
 <style:style style:name="ce3" style:family="table-cell" style:data-style-name="N10"/>
 <style:style style:name="ce4" style:family="table-cell" style:data-style-name="N37"/>
 <style:style style:name="ce5" style:family="table-cell" style:data-style-name="N50"/>
 <style:style style:name="ce6" style:family="table-cell" style:data-style-name="N60"/>
 <style:style style:name="ce7" style:family="table-cell" style:data-style-name="N3"/>
 <style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Clients">
 <table:table-row>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Client</text:p></table:table-cell>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Mobile</text:p></table:table-cell>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Amount</text:p></table:table-cell>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Joined</text:p></table:table-cell>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Double</text:p></table:table-cell>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Greeting</text:p></table:table-cell>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Share</text:p></table:table-cell>
  <table:table-cell table:style-name="ce1" office:value-type="string"><text:p>Active</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell office:value-type="string"><text:p>Plain <text:span text:style-name="T1">bold</text:span> end</text:p></table:table-cell>
  <table:table-cell office:value-type="string"><text:p>00919876543210</text:p></table:table-cell>
  <table:table-cell table:style-name="ce2" office:value-type="float" office:value="1234.5"><text:p>1234.50</text:p></table:table-cell>
  <table:table-cell table:style-name="ce4" office:value-type="date" office:date-value="2024-03-05"><text:p>3/5/2024</text:p></table:table-cell>
  <table:table-cell table:formula="of:=[.C2]*2" office:value-type="float" office:value="2469"><text:p>2469</text:p></table:table-cell>
  <table:table-cell table:formula="of:=&quot;Hi &quot;&amp;[.A3]" office:value-type="string" office:string-value="Hi Acme"><text:p>Hi Acme</text:p></table:table-cell>
  <table:table-cell table:style-name="ce3" office:value-type="percentage" office:value="0.25"><text:p>25%</text:p></table:table-cell>
  <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
 </table:table-row>
 <table:table-row>
  <table:table-cell office:value-type="string"><text:p>Acme</text:p></table:table-cell>
  <table:table-cell office:value-type="string"><text:p>0091 22 1234</text:p></table:table-cell>
  <table:table-cell table:style-name="ce2" office:value-type="float" office:value="-7"><text:p>-7.00</text:p></table:table-cell>
  <table:table-cell table:style-name="ce5" office:value-type="date" office:date-value="2023-12-31T13:45:00"><text:p>12/31/2023 13:45</text:p></table:table-cell>
  <table:table-cell table:formula="of:=[.C3]*2" office:value-type="float" office:value="-14"><text:p>-14</text:p></table:table-cell>
  <table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0"><text:p>#DIV/0!</text:p></table:table-cell>
  <table:table-cell table:style-name="ce3" office:value-type="percentage" office:value="1"><text:p>100%</text:p></table:table-cell>
  <table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell>
 </table:table-row>
 <table:table-row><table:table-cell/></table:table-row>
 <table:table-row>
  <table:table-cell office:value-type="string"><text:p>Ünïcödé €</text:p></table:table-cell>
  <table:table-cell office:value-type="float" office:value="919876543210"><text:p>919876543210</text:p></table:table-cell>
  <table:table-cell office:value-type="float" office:value="0.000012345"><text:p>1.2345E-05</text:p></table:table-cell>
  <table:table-cell table:style-name="ce6" office:value-type="time" office:time-value="PT12H30M00S"><text:p>12:30 PM</text:p></table:table-cell>
  <table:table-cell table:formula="of:=SUM([.C2:.C3])" office:value-type="float" office:value="1227.5"><text:p>1227.5</text:p></table:table-cell>
 </table:table-row>
</table:table>
<table:table table:name="Numbers">
 <table:table-row><table:table-cell office:value-type="float" office:value="1234567890"><text:p>1234567890</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell office:value-type="float" office:value="12345678901"><text:p>12345678901</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell office:value-type="float" office:value="123456789012"><text:p>1.23457E+11</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell office:value-type="float" office:value="-1234567890"><text:p>-1234567890</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell office:value-type="float" office:value="0.333333333333333"><text:p>0.333333333</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell office:value-type="float" office:value="0.0001"><text:p>0.0001</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell office:value-type="float" office:value="1E+20"><text:p>1E+20</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell table:style-name="ce7" office:value-type="float" office:value="1234567"><text:p>1,234,567</text:p></table:table-cell></table:table-row>
</table:table>
<table:table table:name="Empty"><table:table-row><table:table-cell/></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
EOF

# The same dates in a workbook of the 1904 date system.
cat > "$work/libreoffice-1904.fods" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="N37"><number:month/><number:text>/</number:text><number:day/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
 <style:style style:name="ce4" style:family="table-cell" style:data-style-name="N37"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:calculation-settings><table:null-date table:date-value="1904-01-01"/></table:calculation-settings>
<table:table table:name="Mac">
 <table:table-row><table:table-cell table:style-name="ce4" office:value-type="date" office:date-value="1904-01-01"><text:p>1/1/1904</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell table:style-name="ce4" office:value-type="date" office:date-value="2024-03-05"><text:p>3/5/2024</text:p></table:table-cell></table:table-row>
 <table:table-row><table:table-cell office:value-type="float" office:value="42"><text:p>42</text:p></table:table-cell></table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>
EOF

export HOME="$work/home"  # LibreOffice keeps its profile there, not in the user's home
(cd "$work" &&
  soffice --headless --convert-to xlsx --outdir out libreoffice-book.fods libreoffice-1904.fods >/dev/null 2>&1 &&
  soffice --headless --convert-to 'xls:MS Excel 97' --outdir out libreoffice-book.fods >/dev/null 2>&1 &&
  soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir out libreoffice-book.fods >/dev/null 2>&1)
cp "$work/out/libreoffice-book.xlsx" "$work/out/libreoffice-book.xls" "$work/out/libreoffice-book.csv" \
  "$work/out/libreoffice-1904.xlsx" "$here/"

# ---------------------------------------------------------------------------------------------------
# openpyxl: what LibreOffice does not write easily.
"$py" - "$here" <<'EOF'
import sys, datetime
import openpyxl
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.styles import Font
from openpyxl.utils.datetime import CALENDAR_MAC_1904
out = sys.argv[1]

# A report with what the writer cannot keep: merged cells, a column width, a comment, a hyperlink, a
# chart on the sheet and a chart sheet; frozen panes; a hidden sheet.
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Report"
ws.append(["Client", "Mobile", "Sent"])
for c in ws[1]:
    c.font = Font(bold=True)
ws.append(["Acme", "007", 5])
ws.append(["Bolt", "0091987", 7])
ws["A2"].comment = Comment("first client", "tester")
ws["A3"].hyperlink = "https://example.com/"
ws.merge_cells("A6:C6")
ws["A6"] = "merged"
ws.column_dimensions["A"].width = 30
ws.freeze_panes = "A2"
chart = BarChart()
chart.add_data(Reference(ws, min_col=3, min_row=1, max_row=3), titles_from_data=True)
ws.add_chart(chart, "E2")
cs = wb.create_chartsheet("Chart")
chart2 = BarChart()
chart2.add_data(Reference(ws, min_col=3, min_row=1, max_row=3), titles_from_data=True)
cs.add_chart(chart2)
hidden = wb.create_sheet("Hidden")
hidden["A1"] = "secret"
hidden.sheet_state = "hidden"
wb.save(out + "/openpyxl-features.xlsx")

# Raw 1900-system serials under a date format, around the fictitious 29 February 1900.
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Serials"
for i, v in enumerate([0, 1, 59, 60, 61, 45356, 45356.5, 2958465, 0.75], start=1):
    ws.cell(row=i, column=1, value=v).number_format = "m/d/yyyy h:mm"
wb.save(out + "/openpyxl-serials.xlsx")

# The 1904 date system: openpyxl writes date1904 and converts the dates itself.
wb = openpyxl.Workbook()
wb.epoch = CALENDAR_MAC_1904
ws = wb.active
ws.title = "Mac"
ws["A1"] = datetime.datetime(1904, 1, 1)
ws["A2"] = datetime.datetime(2024, 3, 5, 13, 45)
ws["A3"] = 0
ws["A3"].number_format = "m/d/yyyy"
ws["A4"] = 1
ws["A4"].number_format = "m/d/yyyy"
wb.save(out + "/openpyxl-1904.xlsx")

# A styled workbook for the save that keeps the package: what a spreadsheet program writes and the
# model does not hold must survive a save that adds a sheet or fills cells.
from openpyxl.styles import Alignment, Border, PatternFill, Side
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Clients"
ws.append(["Client", "Mobile", "Amount", "Double", "Note"])
ws["A1"].font = Font(bold=True, color="FFFF0000")
ws["B1"].fill = PatternFill("solid", fgColor="FFFFFF00")
ws.append(["Acme", "0091987", 1250.5, "=C2*2", "a long note that wraps"])
ws.append(["Bolt", "0091988", 7, "=C3*2", "short"])
ws["C2"].number_format = "#,##0.00"
ws["B2"].border = Border(left=Side(style="thin"), bottom=Side(style="double"))
ws["E2"].alignment = Alignment(wrap_text=True)
ws["A2"].comment = Comment("first client", "tester")
ws.column_dimensions["A"].width = 24
ws.merge_cells("A5:C5")
ws["A5"] = "merged"
ws.freeze_panes = "A2"
dv = DataValidation(type="whole", operator="between", formula1="0", formula2="100")
ws.add_data_validation(dv)
dv.add("C2:C3")
wb.defined_names.append(DefinedName("Amounts", attr_text="Clients!$C$2:$C$3"))
hidden = wb.create_sheet("Hidden")
hidden["A1"] = "secret"
hidden.sheet_state = "hidden"
wb.save(out + "/openpyxl-styled.xlsx")
EOF

# ---------------------------------------------------------------------------------------------------
# Hand-built packages and bad inputs (python's zipfile).
"$py" - "$here" <<'EOF'
import sys, zipfile, struct, io
out = sys.argv[1]
MAIN = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
RT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
PKG = 'xmlns="http://schemas.openxmlformats.org/package/2006/relationships"'
CT = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="xml" ContentType="application/xml"/>'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/></Types>')

def rels(items):
    body = "".join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % i for i in items)
    return '<?xml version="1.0" encoding="UTF-8"?><Relationships %s>%s</Relationships>' % (PKG, body)

def sheet(data, extra=""):
    return '<?xml version="1.0" encoding="UTF-8"?><worksheet %s %s><sheetData>%s</sheetData>%s</worksheet>' % (MAIN, REL, data, extra)

def workbook(sheets, pr="", views=""):
    body = "".join('<sheet name="%s" sheetId="%d" %s r:id="%s"/>' % (n, i + 1, a, r) for i, (n, r, a) in enumerate(sheets))
    return '<?xml version="1.0" encoding="UTF-8"?><workbook %s %s>%s%s<sheets>%s</sheets></workbook>' % (MAIN, REL, pr, views, body)

def write(name, parts, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(out + "/" + name, "w", compression) as z:
        for part, text in parts:
            z.writestr(part, text if isinstance(text, bytes) else text.encode("utf-8"))

def minimal(sheet_xml, strings=None):
    parts = [("[Content_Types].xml", CT),
             ("_rels/.rels", rels([("rId1", RT, "officeDocument", "xl/workbook.xml")])),
             ("xl/workbook.xml", workbook([("Sheet1", "rId1", "")])),
             ("xl/worksheets/sheet1.xml", sheet_xml)]
    items = [("rId1", RT, "worksheet", "worksheets/sheet1.xml")]
    if strings is not None:
        items.append(("rId2", RT, "sharedStrings", "sharedStrings.xml"))
        sst = "".join("<si><t>%s</t></si>" % s for s in strings)
        parts.append(("xl/sharedStrings.xml", '<sst %s>%s</sst>' % (MAIN, sst)))
    parts.append(("xl/_rels/workbook.xml.rels", rels(items)))
    return parts

# handmade-package.xlsx: part names in other letter cases than the relationships use, an absolute and
# a relative target with "./" and "..", workbook order unlike the part numbering, a chart sheet, a
# hidden sheet, the second sheet active, styles (a date format, bold, a custom format).
styles = ('<styleSheet %s><numFmts count="1"><numFmt numFmtId="164" formatCode="0.000"/></numFmts>'
          '<fonts count="3"><font><sz val="11"/></font><font><b/></font><font><b val="0"/></font></fonts>'
          '<fills count="2"><fill/><fill/></fills><borders count="1"><border/></borders>'
          '<cellStyleXfs count="1"><xf numFmtId="0" fontId="1"/></cellStyleXfs>'
          '<cellXfs count="5"><xf numFmtId="0" fontId="0"/><xf numFmtId="14" fontId="0"/>'
          '<xf numFmtId="0" fontId="1"/><xf numFmtId="164" fontId="0"/><xf numFmtId="0" fontId="2"/></cellXfs>'
          '</styleSheet>') % MAIN
write("handmade-package.xlsx", [
    ("[Content_Types].xml", CT),
    ("_rels/.rels", rels([("rId1", RT, "officeDocument", "/XL/Workbook.XML")])),
    ("xl/workbook.xml", workbook([("Second", "rId2", ""), ("First", "rId1", ""), ("Chart", "rId3", ""),
                                  ("Hidden", "rId4", 'state="hidden"')],
                                 views='<bookViews><workbookView activeTab="1"/></bookViews>')),
    ("xl/_rels/workbook.xml.rels", rels([("rId1", RT, "worksheet", "worksheets/sheet1.xml"),
                                         ("rId2", RT, "worksheet", "/xl/worksheets/Sheet2.XML"),
                                         ("rId3", RT, "chartsheet", "chartsheets/sheet1.xml"),
                                         ("rId4", RT, "worksheet", "./worksheets/../worksheets/sheet3.xml"),
                                         ("rId5", RT, "sharedStrings", "sharedStrings.xml"),
                                         ("rId6", RT, "styles", "styles.xml")])),
    ("XL/WORKSHEETS/SHEET1.XML", sheet('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="2" t="s"><v>1</v></c></row>'
                                       '<row r="2"><c r="A2" s="1"><v>45356</v></c><c r="B2" s="3"><v>2.5</v></c>'
                                       '<c r="C2" s="4"><v>7</v></c></row>')),
    ("xl/worksheets/sheet2.xml", sheet('<row><c t="inlineStr"><is><t>second sheet</t></is></c></row>')),
    ("xl/worksheets/sheet3.xml", sheet('<row r="4"><c r="D4"><v>4</v></c></row>')),
    ("xl/chartsheets/sheet1.xml", '<chartsheet %s %s><drawing r:id="rId1"/></chartsheet>' % (MAIN, REL)),
    ("xl/sharedStrings.xml", '<sst %s><si><t>first</t></si><si><t>bold</t></si></sst>' % MAIN),
    ("xl/styles.xml", styles),
])

# Bad inputs: each the smallest file that shows one fault.
bad = out + "/bad/"
with open(bad + "not-a-zip.xlsx", "wb") as f:
    f.write(b"Client,Mobile\r\nAcme,0091\r\n")
good = io.BytesIO()
with zipfile.ZipFile(good, "w", zipfile.ZIP_DEFLATED) as z:
    for part, text in minimal(sheet('<row r="1"><c r="A1"><v>1</v></c></row>')):
        z.writestr(part, text)
with open(bad + "truncated.xlsx", "wb") as f:
    f.write(good.getvalue()[: len(good.getvalue()) // 2])

parts = minimal(sheet(""))
# The package relationship names no workbook and the usual part is absent too.
write("bad/missing-workbook.xlsx", [("[Content_Types].xml", CT), ("_rels/.rels", rels([]))])
write("bad/missing-sheet.xlsx", [p for p in parts if p[0] != "xl/worksheets/sheet1.xml"])
write("bad/malformed.xlsx", minimal('<worksheet %s><sheetData><row><c><v>1</c></row></sheetData></worksheet>' % MAIN))
write("bad/doctype.xlsx", minimal('<?xml version="1.0"?><!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">'
                                  '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>'
                                  '<worksheet %s><sheetData><row><c t="inlineStr"><is><t>&c;</t></is></c></row>'
                                  '</sheetData></worksheet>' % MAIN))
write("bad/row-beyond.xlsx", minimal(sheet('<row r="1048577"><c r="A1048577"><v>1</v></c></row>')))
write("bad/column-beyond.xlsx", minimal(sheet('<row r="1"><c r="XFE1"><v>1</v></c></row>')))
write("bad/shared-string-index.xlsx", minimal(sheet('<row r="1"><c r="A1" t="s"><v>2</v></c></row>'), ["a", "b"]))

# Cells longer than a cell holds (32,767 characters): an inline string in B2, a shared string that
# C3 uses; and the longest cell that fits, stored as "_xHHHH_" escapes (seven bytes a character).
long_text = "x" * 40000
write("bad/long-inline-string.xlsx",
      minimal(sheet('<row r="2"><c r="B2" t="inlineStr"><is><t>%s</t></is></c></row>' % long_text)))
write("bad/long-shared-string.xlsx", minimal(sheet('<row r="3"><c r="C3" t="s"><v>1</v></c></row>'), ["short", long_text]))
write("longest-cell.xlsx",
      minimal(sheet('<row r="1"><c r="A1" t="inlineStr"><is><t>%s</t></is></c></row>' % ("_x0041_" * 32767))))

# A zip bomb: 16 MiB of one repeated cell, a few kilobytes packed. The tests read it with a 1 MiB
# limit. "declared" states its real size; "lying" states 1,000 bytes in both headers.
rows = '<row><c><v>1</v></c></row>' * (16 * 1024 * 1024 // 26)
bomb = minimal(sheet(rows))
write("bad/bomb-declared.xlsx", bomb)
data = bytearray(open(bad + "bomb-declared.xlsx", "rb").read())
name = b"xl/worksheets/sheet1.xml"
with zipfile.ZipFile(io.BytesIO(bytes(data))) as z:
    info = z.getinfo(name.decode())
real = struct.pack("<I", info.file_size)
fake = struct.pack("<I", 1000)
# Local header: uncompressed size at offset 22; central header: at offset 24.
lh = info.header_offset
assert data[lh + 22: lh + 26] == real
data[lh + 22: lh + 26] = fake
cd = data.find(b"PK\x01\x02")
while cd >= 0:
    if data[cd + 46: cd + 46 + len(name)] == name:
        assert data[cd + 24: cd + 28] == real
        data[cd + 24: cd + 28] = fake
        break
    cd = data.find(b"PK\x01\x02", cd + 4)
else:
    raise SystemExit("central header of the bomb not found")
with open(bad + "bomb-lying.xlsx", "wb") as f:
    f.write(bytes(data))

# 64 parts; the tests allow 50.
write("bad/many-entries.xlsx", minimal(sheet("")) + [("xl/extra%02d.xml" % i, "<x/>") for i in range(59)])

# A zip whose parts are flagged encrypted (general purpose bit 0 in both headers).
data = bytearray(good.getvalue())
pos = 0
while True:
    pos = data.find(b"PK\x03\x04", pos)
    if pos < 0:
        break
    data[pos + 6] |= 1
    pos += 4
pos = 0
while True:
    pos = data.find(b"PK\x01\x02", pos)
    if pos < 0:
        break
    data[pos + 8] |= 1
    pos += 4
with open(bad + "encrypted-entry.xlsx", "wb") as f:
    f.write(bytes(data))

# An encrypted Office file: a compound file holding "EncryptionInfo" and "EncryptedPackage", as
# Excel writes a workbook with a password to open. One FAT sector, one directory sector, empty streams.
def dir_entry(name, kind, child=0xFFFFFFFF, left=0xFFFFFFFF, right=0xFFFFFFFF):
    n = (name + "\0").encode("utf-16-le")
    e = n.ljust(64, b"\0") + struct.pack("<HBB", len(n), kind, 1) + struct.pack("<III", left, right, child)
    e += b"\0" * 16 + b"\0" * 4 + b"\0" * 16 + struct.pack("<I", 0xFFFFFFFE) + struct.pack("<Q", 0)
    return e
header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
          + b"\0" * 6 + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0))
header += struct.pack("<I", 0) + struct.pack("<I", 0xFFFFFFFF) * 108
fat = struct.pack("<II", 0xFFFFFFFD, 0xFFFFFFFE) + struct.pack("<I", 0xFFFFFFFF) * 126
directory = (dir_entry("Root Entry", 5, child=1) + dir_entry("EncryptionInfo", 2, right=2)
             + dir_entry("EncryptedPackage", 2) + b"\0" * 128)
for name in ("encrypted-ole.xlsx", "encrypted.xls"):
    with open(bad + name, "wb") as f:
        f.write(header + fat + directory)

with open(bad + "not-ole.xls", "wb") as f:
    f.write(b"this is text, not a workbook\n")
with open(bad + "unclosed-quote.csv", "wb") as f:
    f.write(b'Client,Note\r\nAcme,"never closed\r\nBolt,5\r\n')
with open(bad + "unknown.ods", "wb") as f:
    f.write(b"PK\x03\x04")
EOF

# A CSV as other programs write them: byte-order mark, CRLF, quoted commas, a quoted line break,
# doubled quotes, phone numbers with leading zeros, canonical and other numbers, a date, TRUE, a
# formula-looking text, and a Windows-1252 byte (0xE9, e acute) in a file that is otherwise UTF-8.
printf '\xEF\xBB\xBFName,Mobile,Amount,Note\r\n"Smith, J",0091987654,42,"said ""hi"""\r\nMüller,919876543210,-1.5,"two\r\nlines"\r\nCaf\xe9,007,1.50,=1+2\r\nDate,12/18/2026,TRUE,50%%\r\n,,,\r\n' \
  > "$here/phones.csv"

echo "fixtures written to $here"
