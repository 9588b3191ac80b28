# The reference of bench_report's listing: the same 10,000-row listing drawn with ReportLab
# (Debian's python3-reportlab), in the same DejaVu fonts embedded as subsets, with compressed pages.
# Prints the seconds spent building and writing the file (the interpreter's start and ReportLab's
# import left out), the file's size and its pages.
#
#   reportlab_listing.py OUT.pdf ROWS HALF
#
# (the titles up to HALF are company 1's, as in the benchmark's data)

import datetime
import functools
import sys
import time

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

out, rows, half = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
pdfmetrics.registerFont(TTFont("DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
pdfmetrics.registerFont(TTFont("DejaVuSans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))

CLIENTS = ["Frigorífico São João Ltda", "Açougue Coração de Boi", "Distribuidora Ébano", "Transportes Ágil"]
LONG = ("Título com descrição longa que não cabe em uma linha só e precisa quebrar em várias linhas "
        "dentro do memorando justificado do relatório.")
# caption, width (mm), right aligned
COLUMNS = [("Título", 15, True), ("Empresa", 17, True), ("Cliente", 60, False), ("Vencimento", 25, False),
           ("Valor", 28, True), ("Descrição", 29, False)]
GAP = 10 * 25.4 / 96


def amount(v):
    whole, cents = divmod(round(v * 100), 100)
    return "{:,}".format(whole).replace(",", ".") + ",%02d" % cents


@functools.lru_cache(maxsize=None)
def fit(text, width):
    # the start of the text that fits, as the report engine prints a one-line box: the widths of the
    # characters added up once, and each text's answer kept, as a careful ReportLab user would
    used = 0.0
    for n, ch in enumerate(text):
        used += pdfmetrics.stringWidth(ch, "DejaVuSans", 9)
        if used > width:
            return text[:n]
    return text


def build():
    c = canvas.Canvas(out, pagesize=A4, pageCompression=1)
    c.setTitle("Listagem Títulos a Receber")
    height = A4[1]
    left = 10 * mm
    per_page = 55
    pages = (rows + per_page - 1) // per_page
    start = datetime.date(2026, 12, 1)
    row = 1
    for page in range(1, pages + 1):
        top = 10 * mm
        c.setFillColorRGB(0xdd / 255, 0xe4 / 255, 0xee / 255)
        c.rect(left, height - top - 13 * mm, 38 * mm, 12 * mm, stroke=1, fill=1)
        c.setFillColorRGB(0, 0, 0)
        c.setFont("DejaVuSans", 14)
        c.drawRightString(left + 190 * mm, height - top - 8 * mm, "Listagem Títulos a Receber")
        top += 14 * mm
        c.setFillColorRGB(0.75, 0.75, 0.75)
        c.rect(left, height - top - 5 * mm, 190 * mm, 5 * mm, stroke=0, fill=1)
        c.setFillColorRGB(0, 0, 0)
        c.setFont("DejaVuSans-Bold", 9)
        x = left + 0.3 * mm
        for caption, width, right in COLUMNS:
            if right:
                c.drawRightString(x + width * mm, height - top - 4 * mm, caption)
            else:
                c.drawString(x, height - top - 4 * mm, caption)
            x += (width + GAP) * mm
        top += 5 * mm
        c.setFont("DejaVuSans", 9)
        for _ in range(per_page):
            if row > rows:
                break
            due = start + datetime.timedelta(days=row % 28 + 1)
            values = [str(row), "1" if row <= half else "2", CLIENTS[row % 4], due.strftime("%d/%m/%Y"),
                      amount(row * 100 + 0.5), fit(LONG if row % 5 == 0 else "Título", 29.05 * mm)]
            x = left + 0.3 * mm
            y = height - top - 3.6 * mm
            for (caption, width, right), value in zip(COLUMNS, values):
                if right:
                    c.drawRightString(x + width * mm, y, value)
                else:
                    c.drawString(x, y, value)
                x += (width + GAP) * mm
            top += 4.5 * mm
            row += 1
        c.line(left, 10 * mm + 8 * mm, left + 190 * mm, 10 * mm + 8 * mm)
        c.setFont("DejaVuSans", 8)
        c.drawString(left, 10 * mm + 3 * mm, "NIMBO - Sistemas Corporativos")
        c.drawString(left + 80 * mm, 10 * mm + 3 * mm, "Emissão: 15/12/2026 14:30:05")
        c.drawRightString(left + 190 * mm, 10 * mm + 3 * mm, "Página %d de %d" % (page, pages))
        c.showPage()
    c.save()
    return pages


t0 = time.perf_counter()
pages = build()
seconds = time.perf_counter() - t0
with open(out, "rb") as f:
    size = len(f.read())
print(seconds, size, pages)
