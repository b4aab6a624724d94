/*
 * Draws the program's pictures in code with QPainter instead of loading images: one icon per
 * command, the program's icon and picture, and a splash picture. The shape helpers work in the
 * coordinates of a 32-unit grid. Draw scales a transparent square pixmap so the grid fills it, and
 * DrawIcon renders the same painting at five sizes into one QIcon. PaintCommand chooses the shapes
 * for each command, and PaintProgram is shared by the program icon, the program picture and the
 * splash. Most helpers change the painter's pen and brush without restoring them, so each drawing
 * step sets the ones it needs before it draws.
 */
#include "app/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace mirubo {

namespace {

// Every picture is drawn on a 32 × 32 grid and scaled to the size asked for.
constexpr double kGrid = 32.0;

// A small palette shared by all the helpers so the pictures match in colour.
const QColor kInk(40, 40, 48);
const QColor kNoteGreen(92, 160, 96);
const QColor kBookBlue(58, 100, 170);
const QColor kPaper(250, 248, 238);
const QColor kRed(204, 58, 52);
const QColor kGold(226, 176, 40);
const QColor kCardOrange(232, 128, 40);

// The pixel size is truncated to an int, so 8.25 becomes 8. Because the painter is scaled, this
// size is in grid units and grows with the pixmap.
QFont GlyphFont(double pixelSize, bool bold = true) {
  QFont font;
  font.setPixelSize(static_cast<int>(pixelSize));
  font.setBold(bold);
  return font;
}

// Centres the text in the box in the given colour. The font is always bold, since GlyphFont is
// called with its default.
void Glyph(QPainter& p, const QRectF& box, const QString& text, const QColor& color,
           double pixelSize) {
  p.setPen(color);
  p.setFont(GlyphFont(pixelSize));
  p.drawText(box, Qt::AlignCenter, text);
}

// Round caps and joins keep short strokes from looking clipped; the default width is 1.2 grid
// units.
void Pen(QPainter& p, const QColor& color, double width = 1.2) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Banknote(QPainter& p, const QRectF& r) {
  Pen(p, kInk);
  p.setBrush(QColor(214, 238, 206));
  p.drawRoundedRect(r, 2, 2);
  p.setBrush(Qt::NoBrush);
  Pen(p, kNoteGreen, 1.0);
  p.drawEllipse(QRectF(r.center().x() - r.height() * 0.32, r.center().y() - r.height() * 0.32,
                       r.height() * 0.64, r.height() * 0.64));
  Glyph(p, r, "¥", kNoteGreen.darker(130), r.height() * 0.55);
}

// The paper label is inset by 3 on the left, top and right and covers 30% of the height. A line in
// a lighter shade of the cover runs 3 above the bottom.
void Book(QPainter& p, const QRectF& r, const QColor& cover) {
  Pen(p, kInk);
  p.setBrush(cover);
  p.drawRoundedRect(r, 1.5, 1.5);
  p.setBrush(kPaper);
  p.drawRect(QRectF(r.left() + 3, r.top() + 3, r.width() - 6, r.height() * 0.3));
  Pen(p, cover.lighter(150), 1.0);
  p.drawLine(QPointF(r.left() + 2, r.bottom() - 3), QPointF(r.right() - 2, r.bottom() - 3));
}

// The save and restore pair keeps the translate and rotate from leaking into later shapes. The
// pencil is drawn along +x from its tip and then turned 45° up and to the right: a wooden point
// from 0 to 4, a gold body up to `length`, and a red end 3 long. With the tip at (17,29) and a
// length of 14, the end lies about 12 grid units right of the tip and 12 above it.
void Pencil(QPainter& p, const QPointF& tip, double length) {
  p.save();
  p.translate(tip);
  p.rotate(-45);
  Pen(p, kInk, 1.0);
  p.setBrush(kGold);
  p.drawRect(QRectF(4, -2.5, length - 4, 5));
  p.setBrush(QColor(240, 210, 170));
  p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(4, -2.5), QPointF(4, 2.5)}));
  p.setBrush(kRed);
  p.drawRect(QRectF(length, -2.5, 3, 5));
  p.restore();
}

// The red band is the top 28% of the page. The two rings sit 30% in from each side and run from 2
// above the top to 3 below it. The text fills the lower 72% at half the height, so a 24-high page
// gets a 6.72 band and a pixel size of 12.
void Calendar(QPainter& p, const QRectF& r, const QString& text, const QColor& textColor) {
  Pen(p, kInk);
  p.setBrush(kPaper);
  p.drawRoundedRect(r, 1.5, 1.5);
  p.setBrush(kRed);
  p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.28));
  Pen(p, kInk, 1.6);
  p.drawLine(QPointF(r.left() + r.width() * 0.3, r.top() - 2),
             QPointF(r.left() + r.width() * 0.3, r.top() + 3));
  p.drawLine(QPointF(r.right() - r.width() * 0.3, r.top() - 2),
             QPointF(r.right() - r.width() * 0.3, r.top() + 3));
  Glyph(p, QRectF(r.left(), r.top() + r.height() * 0.28, r.width(), r.height() * 0.72), text,
        textColor, r.height() * 0.5);
}

// A window: paper with a blue title bar `barHeight` high.
void AppWindow(QPainter& p, const QRectF& r, double barHeight) {
  Pen(p, kInk);
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setBrush(kBookBlue);
  p.drawRect(QRectF(r.topLeft(), QSizeF(r.width(), barHeight)));
}

// Ten vertices alternate between the full radius and 0.45 of it, 36° apart, starting straight up
// at -π/2, which gives five points.
void Star(QPainter& p, const QPointF& c, double radius, const QColor& color) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double angle = -M_PI / 2 + i * M_PI / 5;
    const double rr = i % 2 == 0 ? radius : radius * 0.45;
    star << QPointF(c.x() + rr * std::cos(angle), c.y() + rr * std::sin(angle));
  }
  Pen(p, color.darker(140), 0.8);
  p.setBrush(color);
  p.drawPolygon(star);
}

// Sixteen vertices alternate between the full radius and 0.72 of it, 22.5° apart, which gives
// eight teeth. The hole has a radius of 0.3 of the gear's.
void Gear(QPainter& p, const QPointF& c, double radius) {
  Pen(p, kInk, 0.9);
  p.setBrush(QColor(150, 150, 160));
  QPolygonF teeth;
  for (int i = 0; i < 16; ++i) {
    const double angle = i * M_PI / 8;
    const double rr = i % 2 == 0 ? radius : radius * 0.72;
    teeth << QPointF(c.x() + rr * std::cos(angle), c.y() + rr * std::sin(angle));
  }
  p.drawPolygon(teeth);
  p.setBrush(kPaper);
  p.drawEllipse(c, radius * 0.3, radius * 0.3);
}

// The stripe lies 22% down and is 18% of the height tall. The pen is off so the stripe and the 6 ×
// 4.5 chip at 52% have no outline.
void CreditCard(QPainter& p, const QRectF& r) {
  Pen(p, kInk);
  p.setBrush(kCardOrange);
  p.drawRoundedRect(r, 2.5, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.22, r.width(), r.height() * 0.18));
  p.setBrush(kGold);
  p.drawRoundedRect(QRectF(r.left() + 3, r.top() + r.height() * 0.52, 6, 4.5), 1, 1);
}

// u is the unit vector along the line and n is its normal. The head's point lies 2.5 past `to`,
// and its base lies 3 back, 3.5 to each side. `from` and `to` must differ, since len is used as a
// divisor.
void Arrow(QPainter& p, const QPointF& from, const QPointF& to, const QColor& color) {
  Pen(p, color, 2.2);
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  p.setBrush(color);
  Pen(p, color, 1.0);
  p.drawPolygon(QPolygonF({to + u * 2.5, to - u * 3 + n * 3.5, to - u * 3 - n * 3.5}));
}

// The roof triangle takes the top 32%. Four columns, 2.5 wide, run from 38% down to 14% above the
// bottom, spaced (width − 6) / 3 apart. At a width of 26 they start at left + 2, 8.67, 15.33 and
// 22, so the last one ends at left + 24.5. A base fills the strip below them.
void Bank(QPainter& p, const QRectF& r) {
  Pen(p, kInk);
  p.setBrush(QColor(224, 222, 214));
  p.drawPolygon(
      QPolygonF({QPointF(r.left(), r.top() + r.height() * 0.32), QPointF(r.center().x(), r.top()),
                 QPointF(r.right(), r.top() + r.height() * 0.32)}));
  const double colTop = r.top() + r.height() * 0.38;
  const double colBottom = r.bottom() - r.height() * 0.14;
  for (int i = 0; i < 4; ++i) {
    const double x = r.left() + 2 + i * (r.width() - 6) / 3.0;
    p.drawRect(QRectF(x, colTop, 2.5, colBottom - colTop));
  }
  p.drawRect(QRectF(r.left(), colBottom, r.width(), r.bottom() - colBottom));
}

// A pentagon pointing left, with its point 0.4 of the height deep and a hole near the point. The
// white text fills the rest at 0.72 of the height, so a 16-high tag gets a pixel size of 11.52,
// drawn at 11.
void Tag(QPainter& p, const QRectF& r, const QString& text, const QColor& color) {
  Pen(p, kInk);
  p.setBrush(color);
  QPainterPath path;
  path.moveTo(r.left() + r.height() * 0.4, r.top());
  path.lineTo(r.right(), r.top());
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left() + r.height() * 0.4, r.bottom());
  path.lineTo(r.left(), r.center().y());
  path.closeSubpath();
  p.drawPath(path);
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(r.left() + r.height() * 0.42, r.center().y()), 1.6, 1.6);
  Glyph(p, QRectF(r.left() + r.height() * 0.5, r.top(), r.width() - r.height() * 0.5, r.height()),
        text, Qt::white, r.height() * 0.72);
}

// Each case paints in grid units, and later shapes cover earlier ones; for example, the pencil is
// drawn over the note or book. A command with no case here leaves the pixmap transparent.
void PaintCommand(QPainter& p, Command command) {
  switch (command) {
    case Command::kCashEdit:
      Banknote(p, QRectF(2, 7, 24, 15));
      Pencil(p, QPointF(17, 29), 14);
      break;
    case Command::kAccountEdit:
      Book(p, QRectF(3, 3, 19, 25), kBookBlue);
      Pencil(p, QPointF(17, 29), 14);
      break;
    case Command::kBalance:
      Book(p, QRectF(2, 3, 19, 25), kBookBlue);
      p.setPen(Qt::NoPen);
      // Three bars 5, 10 and 15 high stand on y = 26 at x = 18, 22 and 26, and only the tallest is
      // gold.
      for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 2 ? kGold : kNoteGreen);
        p.drawRect(QRectF(18 + i * 4, 26 - (i + 1) * 5, 3.2, (i + 1) * 5));
      }
      break;
    case Command::kCashView: {
      Pen(p, kInk);
      p.setBrush(kPaper);
      p.drawRect(QRectF(4, 2, 20, 27));
      Pen(p, kNoteGreen, 1.4);
      // Five rules 4.5 apart run from y = 7 to y = 25.
      for (int i = 0; i < 5; ++i) p.drawLine(QPointF(7, 7 + i * 4.5), QPointF(21, 7 + i * 4.5));
      Pen(p, kInk, 2.0);
      p.setBrush(QColor(200, 228, 250, 200));
      p.drawEllipse(QPointF(20, 19), 6, 6);
      p.drawLine(QPointF(24.5, 23.5), QPointF(29.5, 28.5));
      break;
    }
    case Command::kGraph:
      Pen(p, kInk, 1.4);
      p.drawLine(QPointF(4, 3), QPointF(4, 28));
      p.drawLine(QPointF(4, 28), QPointF(30, 28));
      p.setPen(Qt::NoPen);
      p.setBrush(kBookBlue);
      p.drawRect(QRectF(7, 16, 5, 12));
      p.setBrush(kRed);
      p.drawRect(QRectF(14, 8, 5, 20));
      p.setBrush(kNoteGreen);
      p.drawRect(QRectF(21, 12, 5, 16));
      break;
    case Command::kAnniversaryView:
      // The calendar gets empty text so the star can occupy the space below its band.
      Calendar(p, QRectF(3, 5, 24, 24), "", kInk);
      Star(p, QPointF(15, 20), 7.5, kGold);
      break;
    case Command::kMajorItems:
      Tag(p, QRectF(2, 8, 28, 16), "大", kRed);
      break;
    case Command::kMiddleItems:
      Tag(p, QRectF(2, 8, 28, 16), "中", kBookBlue);
      break;
    case Command::kClosingDay:
      Calendar(p, QRectF(3, 5, 26, 24), "31", kRed);
      break;
    case Command::kAccountNames:
      Bank(p, QRectF(3, 3, 26, 25));
      break;
    case Command::kCardNames:
      CreditCard(p, QRectF(2, 7, 28, 18));
      break;
    case Command::kCardDebits:
      CreditCard(p, QRectF(1, 3, 22, 14));
      Arrow(p, QPointF(12, 20), QPointF(24, 28), kRed);
      Bank(p, QRectF(22, 14, 9, 9));
      break;
    case Command::kAutoDebits: {
      Pen(p, kNoteGreen, 2.6);
      p.setBrush(Qt::NoBrush);
      // Qt takes the arc's angles in sixteenths of a degree. The arc starts at 60° and spans 290°,
      // which leaves a 70° gap at the upper right where the arrowhead polygon is drawn.
      p.drawArc(QRectF(4, 4, 24, 24), 60 * 16, 290 * 16);
      p.setBrush(kNoteGreen);
      Pen(p, kNoteGreen, 1.0);
      p.drawPolygon(QPolygonF({QPointF(21, 2), QPointF(28, 7), QPointF(20, 10)}));
      Glyph(p, QRectF(4, 4, 24, 24), "¥", kInk, 14);
      break;
    }
    case Command::kInitialScreen:
      AppWindow(p, QRectF(2, 4, 28, 23), 5);
      Star(p, QPointF(16, 18.5), 6.5, kGold);
      break;
    case Command::kAnniversarySettings:
      Calendar(p, QRectF(2, 4, 22, 22), "", kInk);
      Star(p, QPointF(13, 17.5), 6, kGold);
      Gear(p, QPointF(24, 24), 7);
      break;
    case Command::kCalculatorSettings:
      Pen(p, kInk);
      p.setBrush(QColor(90, 90, 100));
      p.drawRoundedRect(QRectF(6, 2, 20, 28), 2, 2);
      p.setBrush(QColor(200, 230, 200));
      p.drawRect(QRectF(9, 5, 14, 6));
      p.setPen(Qt::NoPen);
      // A 3 × 3 block of keys 5 apart, with only the bottom-right key in orange.
      for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
          p.setBrush(row == 2 && col == 2 ? kCardOrange : kPaper);
          p.drawRect(QRectF(9 + col * 5, 14 + row * 5, 3.5, 3.5));
        }
      }
      break;
    case Command::kDisplayScale:
      // A small window and the same window drawn larger behind it.
      AppWindow(p, QRectF(2, 2, 28, 22), 4);
      AppWindow(p, QRectF(4, 16, 12, 12), 3);
      Arrow(p, QPointF(17, 23), QPointF(27, 12), kRed);
      break;
    case Command::kMenuHelp:
      p.setBrush(kBookBlue);
      Pen(p, kInk);
      p.drawEllipse(QRectF(3, 3, 26, 26));
      Glyph(p, QRectF(3, 3, 26, 26), "?", Qt::white, 20);
      break;
    case Command::kVersion:
      p.setBrush(kNoteGreen);
      Pen(p, kInk);
      p.drawEllipse(QRectF(3, 3, 26, 26));
      Glyph(p, QRectF(3, 3, 26, 26), "i", Qt::white, 20);
      break;
    case Command::kSearch:
      // A magnifying glass.
      Pen(p, kInk, 2.4);
      p.setBrush(QColor(200, 228, 250, 200));
      p.drawEllipse(QPointF(13, 13), 8, 8);
      p.drawLine(QPointF(19, 19), QPointF(28, 28));
      break;
    case Command::kUpcomingDebits:
      // A calendar page with the day of a debit marked.
      p.setBrush(kPaper);
      Pen(p, kInk);
      p.drawRect(QRectF(4, 6, 24, 22));
      p.setBrush(kCardOrange);
      p.drawRect(QRectF(4, 6, 24, 6));
      p.setBrush(Qt::NoBrush);
      Pen(p, kInk, 2.4);
      p.drawEllipse(QRectF(16, 16, 8, 8));
      break;
    case Command::kImport:
      // A statement with an arrow into the ledger.
      p.setBrush(kPaper);
      Pen(p, kInk);
      p.drawRect(QRectF(4, 3, 16, 22));
      // Four lines of text on the statement, at y = 8, 12, 16 and 20.
      for (int row = 0; row < 4; ++row) p.drawLine(QPointF(7, 8 + row * 4), QPointF(17, 8 + row * 4));
      Pen(p, kInk, 2.4);
      p.drawLine(QPointF(16, 24), QPointF(28, 24));
      p.drawLine(QPointF(24, 20), QPointF(28, 24));
      p.drawLine(QPointF(24, 28), QPointF(28, 24));
      break;
    // These two commands share the same plain square outline.
    case Command::kIconAtStartup:
    case Command::kExit:
      Pen(p, kInk, 1.6);
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(5, 5, 22, 22));
      break;
  }
}

// A green book with a gold coin bearing a yen sign over its lower right corner. ProgramIcon,
// ProgramPicture and SplashPicture all draw it.
void PaintProgram(QPainter& p) {
  Book(p, QRectF(3, 2, 20, 27), kNoteGreen.darker(115));
  Pen(p, kInk, 1.0);
  p.setBrush(kGold);
  p.drawEllipse(QRectF(15, 15, 15, 15));
  Glyph(p, QRectF(15, 15, 15, 15), "¥", kInk, 10);
}

// The transparent fill lets everything outside the shapes show through. The scale maps the 32-unit
// grid onto the pixmap; at a size of 48 the factor is 1.5, so grid point (16,16) lands on pixel
// (24,24).
template <typename Paint>
QPixmap Draw(int size, Paint paint) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(size / kGrid, size / kGrid);
  paint(p);
  return pixmap;
}

// Each size is painted afresh rather than scaled from one bitmap, so QIcon can pick the closest of
// 16, 24, 32, 48 and 64 pixels.
template <typename Paint>
QIcon DrawIcon(Paint paint) {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(Draw(size, paint));
  return icon;
}

}  // namespace

// The lambda captures the command by value, so each Draw call repaints the same command.
QIcon CommandIcon(Command command) {
  return DrawIcon([command](QPainter& p) { PaintCommand(p, command); });
}

QIcon ProgramIcon() { return DrawIcon(PaintProgram); }

// A single pixmap of the requested size, without the set of sizes an icon gets.
QPixmap ProgramPicture(int size) { return Draw(size, PaintProgram); }

// There is no transparent fill here because the gradient covers the whole area. The frame is inset
// 1 on the top and left and 2 on the bottom and right.
QPixmap SplashPicture(const QSize& size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QRectF area(QPointF(0, 0), QSizeF(size));
  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0, QColor(236, 246, 232));
  sky.setColorAt(1, QColor(170, 214, 160));
  p.fillRect(area, sky);
  Pen(p, kNoteGreen.darker(140), 2.0);
  p.setBrush(Qt::NoBrush);
  p.drawRect(area.adjusted(1, 1, -2, -2));

  // The program's picture, large, on the left.
  const double pictureSize = area.height() * 0.62;
  p.save();
  p.translate(area.width() * 0.06, (area.height() - pictureSize) / 2);
  p.scale(pictureSize / kGrid, pictureSize / kGrid);
  PaintProgram(p);
  p.restore();

  // Coins stacked at the right.
  for (int i = 0; i < 5; ++i) {
    const QRectF coin(area.width() * 0.8, area.height() * 0.72 - i * area.height() * 0.045,
                      area.width() * 0.12, area.height() * 0.07);
    Pen(p, kGold.darker(150), 1.2);
    p.setBrush(i % 2 == 0 ? kGold : kGold.lighter(115));
    p.drawEllipse(coin);
  }

  // The text starts 15% of the picture's size past its right edge. With a width of 500 and a
  // picture of 186, that is 30 + 213.9 ≈ 243.9.
  const double textLeft = area.width() * 0.06 + pictureSize * 1.15;
  p.setPen(kNoteGreen.darker(170));
  // With no scale set here, these pixel sizes are device pixels: 20%, 8.5% and 6% of the height
  // for the three lines.
  p.setFont(GlyphFont(area.height() * 0.2));
  p.drawText(QRectF(textLeft, area.height() * 0.2, area.width() - textLeft, area.height() * 0.3),
             Qt::AlignLeft | Qt::AlignVCenter, "ミルボ");
  p.setFont(GlyphFont(area.height() * 0.085, false));
  p.drawText(QRectF(textLeft, area.height() * 0.5, area.width() - textLeft, area.height() * 0.12),
             Qt::AlignLeft | Qt::AlignVCenter, "for Win95");
  p.setFont(GlyphFont(area.height() * 0.06, false));
  p.drawText(QRectF(textLeft, area.height() * 0.63, area.width() - textLeft, area.height() * 0.1),
             Qt::AlignLeft | Qt::AlignVCenter, "わが家の家計簿");
  return pixmap;
}

}  // namespace mirubo
