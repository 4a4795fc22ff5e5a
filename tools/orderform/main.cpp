// Draws the program's printable order form for map sheets, one A4 page, as a PDF file:
//   orderform <repository>/data/info/bestellen.pdf
// The form has fields for the sender and the delivery address and a table for the sheets to
// order (sheet number, series, name, count).

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>

namespace {

constexpr int kLeft = 150;    // 1/10 mm
constexpr int kWidth = 1800;  // 1/10 mm
// Empty rows under the heading. Each further row moves everything below the table down by 75
// units; with 18 the signature captions end at y = 2740, and A4 is 2970 units high.
constexpr int kRows = 18;

QFont font(int points, bool bold = false) {
  QFont f(QStringLiteral("Liberation Sans"), points);
  f.setBold(bold);
  return f;
}

// A labelled box of empty lines for an address.
void address_box(QPainter& p, int x, int y, int w, const QString& title) {
  p.setFont(font(10, true));
  p.drawText(QRect(x, y, w, 60), Qt::AlignLeft | Qt::AlignVCenter, title);
  const QStringList lines{QStringLiteral("Name / Firma"), QStringLiteral("Straße, Hausnummer"),
                          QStringLiteral("PLZ, Ort"), QStringLiteral("Telefon / E-Mail")};
  p.setFont(font(7));
  // Each of the four fields takes 130 units: a rule to write on at ly + 90 and its small caption
  // just under it. The last caption ends at y + 70 + 3 * 130 + 132 = y + 592, which main's step of
  // 640 must cover.
  int ly = y + 70;
  for (const QString& line : lines) {
    p.drawLine(x, ly + 90, x + w, ly + 90);
    p.drawText(QRect(x, ly + 92, w, 40), Qt::AlignLeft | Qt::AlignTop, line);
    ly += 130;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orderform <file.pdf>\n");
    return 2;
  }
  // Qt's fonts need a QGuiApplication, so it exists before the first QFont is made.
  QGuiApplication app(argc, argv);
  QPdfWriter pdf(QString::fromLocal8Bit(argv[1]));
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(254);  // one device unit = 1/10 mm
  pdf.setTitle(QStringLiteral("BLATTIX – Bestellformular für Karten"));
  pdf.setCreator(QStringLiteral("BLATTIX orderform"));
  // Declared after pdf, so that the painter is destroyed before the device it paints on, on an
  // early return too.
  QPainter p;
  if (!p.begin(&pdf)) {
    std::fprintf(stderr, "orderform: cannot write %s\n", argv[1]);
    return 1;
  }
  p.setPen(QPen(Qt::black, 3));

  int y = 120;
  p.setFont(font(18, true));
  p.drawText(QRect(kLeft, y, kWidth, 110), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Bestellformular für topographische Karten"));
  y += 120;
  p.setFont(font(9));
  p.drawText(QRect(kLeft, y, kWidth, 120), Qt::AlignLeft | Qt::TextWordWrap,
             QStringLiteral("Bitte senden Sie das ausgefüllte Formular an die Vermessungsbehörde des Bundeslandes, "
                            "in dem das Blatt liegt (Menü „Informationen“ > „Anschriften“), für TKÜ200-Blätter an das "
                            "Bundesamt für Kartographie und Geodäsie (BKG)."));
  y += 150;

  // Two boxes with a gap of 100 between them: half is (1800 - 100) / 2 = 850, so the second starts
  // at x = 1100 and ends at 1950, the table's right edge.
  const int half = (kWidth - 100) / 2;
  address_box(p, kLeft, y, half, QStringLiteral("Absender"));
  address_box(p, kLeft + half + 100, y, half, QStringLiteral("Lieferanschrift (falls abweichend)"));
  y += 640;

  // The table of sheets.
  const int columns[] = {0, 250, 550, 1500, kWidth};
  // One caption for each pair of neighbouring edges: five edges give four columns, 250, 300, 950
  // and 300 wide.
  const QString captions[] = {QStringLiteral("Blattnummer"), QStringLiteral("Kartenwerk"),
                              QStringLiteral("Blattname"), QStringLiteral("Anzahl")};
  const int row = 75;
  p.setFont(font(9, true));
  // Filled before the lines are drawn, so the grey does not cover them.
  p.fillRect(QRect(kLeft, y, kWidth, row), QColor(225, 225, 225));
  for (int c = 0; c < 4; ++c)
    p.drawText(QRect(kLeft + columns[c] + 15, y, columns[c + 1] - columns[c] - 30, row), Qt::AlignVCenter, captions[c]);
  // The heading and 18 rows make 19 bands, which need 20 lines, hence r runs up to kRows + 1; the
  // table is 19 * 75 = 1425 units high.
  for (int r = 0; r <= kRows + 1; ++r) p.drawLine(kLeft, y + r * row, kLeft + kWidth, y + r * row);
  for (const int c : columns) p.drawLine(kLeft + c, y, kLeft + c, y + (kRows + 1) * row);
  y += (kRows + 1) * row + 40;
  p.setFont(font(7));
  p.drawText(QRect(kLeft, y, kWidth, 80), Qt::AlignLeft | Qt::TextWordWrap,
             QStringLiteral("Kartenwerk: TK25, TK50 (L), TK100 (C) oder TKÜ200 (CC). Die Kartenliste des Programms "
                            "(Menü „Informationen“) nennt Blattnummer, Blattname und Bezugsquelle."));
  y += 120;

  p.setFont(font(9));
  p.drawLine(kLeft, y + 80, kLeft + 700, y + 80);
  p.drawLine(kLeft + kWidth - 700, y + 80, kLeft + kWidth, y + 80);
  p.setFont(font(7));
  p.drawText(QRect(kLeft, y + 85, 700, 40), Qt::AlignLeft, QStringLiteral("Ort, Datum"));
  p.drawText(QRect(kLeft + kWidth - 700, y + 85, 700, 40), Qt::AlignLeft, QStringLiteral("Unterschrift"));
  p.end();
  return 0;
}
