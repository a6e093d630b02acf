#!/usr/bin/python3
# Writes examples/customers.xlsx, the demo's sample workbook: ten customers with their names in B,
# amounts due in C, mobile numbers in D and client IDs in E, below a bold header row.
# Run it once from anywhere (Debian package python3-openpyxl); the workbook is committed.
from pathlib import Path

from openpyxl import Workbook
from openpyxl.styles import Font

CUSTOMERS = [
    ("Alice Moreau", 1250.5, 447700900101, "C1001"),
    ("Bruno Keller", 310.0, 447700900102, "C1002"),
    ("Chitra Nair", 87.25, 447700900103, "C1003"),
    ("Dmitri Volkov", 4020.0, 447700900104, "C1004"),
    ("Elena Garcia", 15.99, 447700900105, "C1005"),
    ("Farid Haddad", 999.0, 447700900106, "C1006"),
    ("Grace Okafor", 62.4, 447700900107, "C1007"),
    ("Hiro Tanaka", 1875.75, 447700900108, "C1008"),
    ("Ingrid Berg", 240.0, 447700900109, "C1009"),
    ("Jonas Weber", 505.1, 447700900110, "C1010"),
]


def main():
    book = Workbook()
    sheet = book.active
    sheet.title = "Customers"
    sheet.append(["No.", "Name", "Amount due", "Mobile", "Client ID"])
    for cell in sheet[1]:
        cell.font = Font(bold=True)
    for number, (name, due, mobile, client) in enumerate(CUSTOMERS, start=1):
        sheet.append([number, name, due, mobile, client])
    for row in range(2, len(CUSTOMERS) + 2):
        sheet.cell(row=row, column=3).number_format = "#,##0.00"
        sheet.cell(row=row, column=4).number_format = "0"
    for column, width in zip("ABCDE", (6, 18, 12, 16, 10)):
        sheet.column_dimensions[column].width = width
    out = Path(__file__).resolve().parent / "customers.xlsx"
    book.save(out)
    print(out)


if __name__ == "__main__":
    main()
