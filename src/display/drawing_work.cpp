#include "display/drawing_work.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace orv::display {

namespace {

constexpr double kPi = std::numbers::pi;
// A glyph as a shape: contours crossing a row of it some 8 times (a "W"),
// each about an em high.
constexpr int kGlyphStrokes = 8;

bool isSeparator(QChar c) { return c.isSpace() || c == u','; }

// Reads the numbers of a transform, a length or a stroke property:
// separated by blanks or commas, or by nothing where a sign or a second
// decimal point begins the next one. A number beyond double's range is
// infinite, so what holds it is refused.
class Scanner {
 public:
  explicit Scanner(QStringView text) : s_(text) {}
  void skipSeparators() {
    while (i_ < s_.size() && isSeparator(s_[i_])) ++i_;
  }
  bool atEnd() {
    skipSeparators();
    return i_ >= s_.size();
  }
  QChar peek() { return atEnd() ? QChar() : s_[i_]; }
  void skip() { ++i_; }
  bool number(double* v) {
    skipSeparators();
    const qsizetype begin = i_;
    qsizetype j = i_;
    if (j < s_.size() && (s_[j] == u'+' || s_[j] == u'-')) ++j;
    qsizetype digits = 0;
    while (j < s_.size() && s_[j].isDigit()) ++j, ++digits;
    if (j < s_.size() && s_[j] == u'.') {
      ++j;
      while (j < s_.size() && s_[j].isDigit()) ++j, ++digits;
    }
    if (digits == 0) return false;
    if (j < s_.size() && (s_[j] == u'e' || s_[j] == u'E')) {
      qsizetype k = j + 1;
      if (k < s_.size() && (s_[k] == u'+' || s_[k] == u'-')) ++k;
      if (k < s_.size() && s_[k].isDigit()) {
        while (k < s_.size() && s_[k].isDigit()) ++k;
        j = k;
      }
    }
    bool ok = false;
    const QStringView text = s_.mid(begin, j - begin);
    *v = text.toDouble(&ok);
    if (!ok) *v = text.startsWith(u'-') ? -HUGE_VAL : HUGE_VAL;
    i_ = j;
    return true;
  }
  QStringView rest() const { return s_.mid(i_); }
  void advance(qsizetype n) { i_ += n; }

 private:
  QStringView s_;
  qsizetype i_ = 0;
};

using Segments = std::function<void(double x0, double y0, double x1, double y1)>;

// The number lists of path data and point lists as QtSvg (Qt 6.4) reads
// them, which differs from the numbers of other attributes: a number is an
// optional sign, digits, an optional "." and digits, and an "e" or "E" with
// its sign and digits; it needs no digit at all ("-", "+" and "." stand for
// 0, as does any text the renderer cannot convert, such as "5e"), and
// holds at most 255 characters, the rest beginning the next number. The
// numbers are separated by blanks and at most one comma. The list ends at
// the first character that cannot begin a number, or, in an arc's flag
// place, at anything but "0" or "1".
class NumberList {
 public:
  explicit NumberList(QStringView text) : s_(text) {}
  bool atEnd() const { return i_ >= s_.size(); }
  QChar take() { return s_[i_++]; }
  void skipBlanks() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
  }
  // The numbers from here on; arcs asks for the flags of an arc's
  // arguments (the fourth and fifth of every seven).
  std::vector<double> read(bool arcs) {
    std::vector<double> out;
    skipBlanks();
    while (i_ < s_.size() && beginsNumber(s_[i_])) {
      if (arcs && (out.size() % 7 == 3 || out.size() % 7 == 4)) {
        if (s_[i_] != u'0' && s_[i_] != u'1') break;
        out.push_back(s_[i_++] == u'1' ? 1 : 0);
      } else {
        out.push_back(number());
      }
      skipBlanks();
      if (i_ < s_.size() && s_[i_] == u',') ++i_;
      skipBlanks();
    }
    return out;
  }

 private:
  static bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
  static bool beginsNumber(QChar c) { return isAsciiDigit(c) || c == u'-' || c == u'+' || c == u'.'; }
  double number() {
    constexpr qsizetype kLongest = 255;
    QString text;
    auto keep = [&](bool (*is)(QChar)) {
      while (i_ < s_.size() && text.size() < kLongest && is(s_[i_])) text += s_[i_++];
    };
    if (s_[i_] == u'-')
      text += s_[i_++];
    else if (s_[i_] == u'+')
      ++i_;
    keep(isAsciiDigit);
    if (i_ < s_.size() && s_[i_] == u'.' && text.size() < kLongest) text += s_[i_++];
    keep(isAsciiDigit);
    if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E') && text.size() < kLongest) {
      text += s_[i_++];
      if (i_ < s_.size() && (s_[i_] == u'-' || s_[i_] == u'+') && text.size() < kLongest) text += s_[i_++];
      keep(isAsciiDigit);
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Past double's range a number stays endless, so that what holds it is
    // refused; text that is no number at all is 0, as the renderer takes it.
    return ok || std::isinf(v) ? v : 0;
  }

  QStringView s_;
  qsizetype i_ = 0;
};

// A path's data as straight segments, read as the renderer reads it: a
// command character, any one but a blank, then a list of numbers that the
// command takes as often as it holds its arguments. A character followed
// by no number is passed over, whatever it is; a command the numbers do
// not fill, or a character that is no command followed by numbers, ends
// the path. A curve goes as its control polygon, which is never shorter
// than the curve and holds it (a smooth curve's first control is the last
// one of the curve before reflected, when there is one); an arc as the box
// round its whole ellipse.
void pathSegments(QStringView d, const Segments& out) {
  NumberList list(d);
  double x = 0, y = 0, startX = 0, startY = 0;
  // The last control point and whether the command before was a cubic
  // (C, S) or a quadratic (Q, T) curve, for the reflection.
  double controlX = 0, controlY = 0;
  enum class Curve { None, Cubic, Quadratic } last = Curve::None;
  auto to = [&](double toX, double toY) {
    out(x, y, toX, toY);
    x = toX, y = toY;
  };
  while (!list.atEnd()) {
    list.skipBlanks();
    if (list.atEnd()) break;
    const char16_t cmd = list.take().unicode();
    const bool rel = cmd >= u'a' && cmd <= u'z';
    char16_t upper = rel ? static_cast<char16_t>(cmd - (u'a' - u'A')) : cmd;
    std::vector<double> args = list.read(upper == u'A');
    if (upper == u'Z') args.push_back(0);  // a close takes one number, of its own when none follows
    size_t at = 0;
    while (at < args.size()) {
      static constexpr std::pair<char16_t, size_t> kArity[] = {{u'M', 2}, {u'L', 2}, {u'T', 2}, {u'H', 1}, {u'V', 1},
                                                               {u'C', 6}, {u'S', 4}, {u'Q', 4}, {u'A', 7}, {u'Z', 1}};
      size_t arity = 0;
      for (const auto& [c, n] : kArity)
        if (c == upper) arity = n;
      if (arity == 0 || args.size() - at < arity) return;  // the renderer stops here
      const double* a = args.data() + at;
      at += arity;
      const double ox = rel ? x : 0, oy = rel ? y : 0;
      Curve now = Curve::None;
      switch (upper) {
        case u'M':
          x = startX = ox + a[0], y = startY = oy + a[1];
          break;
        case u'Z':
          to(startX, startY);
          break;
        case u'L':
          to(ox + a[0], oy + a[1]);
          break;
        case u'H':
          to(ox + a[0], y);
          break;
        case u'V':
          to(x, oy + a[0]);
          break;
        case u'C':
        case u'S':
        case u'Q':
        case u'T': {
          std::vector<std::pair<double, double>> points;
          now = upper == u'C' || upper == u'S' ? Curve::Cubic : Curve::Quadratic;
          if (upper == u'S' || upper == u'T')
            points.push_back(last == now ? std::pair{2 * x - controlX, 2 * y - controlY} : std::pair{x, y});
          const int given = upper == u'C' ? 6 : upper == u'T' ? 2 : 4;
          for (int i = 0; i < given; i += 2) points.push_back({ox + a[i], oy + a[i + 1]});
          controlX = points[points.size() - 2].first, controlY = points[points.size() - 2].second;
          for (const auto& [px, py] : points) to(px, py);
          break;
        }
        case u'A': {
          const double toX = ox + a[5], toY = oy + a[6];
          double rx = std::fabs(a[0]), ry = std::fabs(a[1]);
          if (!(rx > 0) || !(ry > 0)) {
            to(toX, toY);
            break;
          }
          // Radii too small for the chord grow until it fits.
          const double phi = a[2] * kPi / 180;
          const double hx = (x - toX) / 2, hy = (y - toY) / 2;
          const double px = std::cos(phi) * hx + std::sin(phi) * hy, py = -std::sin(phi) * hx + std::cos(phi) * hy;
          const double lambda = px * px / (rx * rx) + py * py / (ry * ry);
          if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
          // The ellipse's centre lies within r of either end.
          const double r = std::max(rx, ry);
          const double l = x - 2 * r, t = y - 2 * r, rr = x + 2 * r, b = y + 2 * r;
          out(l, t, rr, t), out(rr, t, rr, b), out(rr, b, l, b), out(l, b, l, t);
          to(toX, toY);
          break;
        }
      }
      last = now;
      if (upper == u'M') upper = u'L';  // further pairs after a move are lines
    }
  }
}

// The points of a <polyline> or <polygon>, read as path numbers are, the
// first again for a polygon; a last number without its pair is left out.
void pointSegments(QStringView points, bool closed, const Segments& out) {
  NumberList list(points);
  const std::vector<double> v = list.read(false);
  for (size_t i = 2; i + 1 < v.size(); i += 2) out(v[i - 2], v[i - 1], v[i], v[i + 1]);
  if (closed && v.size() >= 4) out(v[(v.size() / 2 - 1) * 2], v[(v.size() / 2 - 1) * 2 + 1], v[0], v[1]);
}

// The properties that the "style" attribute may set, as name and value.
QList<std::pair<QString, QString>> styleDeclarations(QStringView style) {
  QList<std::pair<QString, QString>> out;
  for (QStringView part : style.split(u';')) {
    const qsizetype colon = part.indexOf(u':');
    if (colon < 0) continue;
    out.append({part.left(colon).trimmed().toString(), part.mid(colon + 1).trimmed().toString()});
  }
  return out;
}

}  // namespace

// A transform list as one matrix(a b c d e f).
struct DrawingWorkCounter::Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  // This transform after `inner`: the one a child's coordinates go through.
  Affine after(const Affine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d, a * m.e + c * m.f + e,
            b * m.e + d * m.f + f};
  }
  double mapX(double x, double y) const { return a * x + c * y + e; }
  double mapY(double x, double y) const { return b * x + d * y + f; }
  // The most it stretches a length: its largest singular value.
  double stretch() const {
    const double t = a * a + b * b + c * c + d * d, det = a * d - b * c;
    const double s = std::sqrt((t + std::sqrt(std::max(0.0, t * t - 4 * det * det))) / 2);
    return std::isnan(s) ? HUGE_VAL : s;
  }
};

DrawingWorkCounter::Affine DrawingWorkCounter::parseTransform(QStringView text) {
  Affine m;
  Scanner sc(text);
  while (!sc.atEnd()) {
    const QStringView rest = sc.rest();
    qsizetype nameLength = 0;
    while (nameLength < rest.size() && rest[nameLength].isLetter()) ++nameLength;
    const QString name = rest.left(nameLength).toString();
    sc.advance(nameLength);
    if (nameLength == 0 || sc.peek() != u'(') break;
    sc.skip();
    double v[6];
    int n = 0;
    while (n < 6 && sc.number(&v[n])) ++n;
    if (sc.peek() != u')') break;
    sc.skip();
    Affine t;
    if (name == QLatin1String("matrix") && n == 6) {
      t = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == QLatin1String("translate") && n >= 1) {
      t.e = v[0], t.f = n >= 2 ? v[1] : 0;
    } else if (name == QLatin1String("scale") && n >= 1) {
      t.a = v[0], t.d = n >= 2 ? v[1] : v[0];
    } else if (name == QLatin1String("rotate") && n >= 1) {
      const double r = v[0] * kPi / 180, cx = n >= 3 ? v[1] : 0, cy = n >= 3 ? v[2] : 0;
      t = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
      t.e = cx - t.a * cx - t.c * cy, t.f = cy - t.b * cx - t.d * cy;
    } else if (name == QLatin1String("skewX") && n >= 1) {
      t.c = std::tan(v[0] * kPi / 180);
    } else if (name == QLatin1String("skewY") && n >= 1) {
      t.b = std::tan(v[0] * kPi / 180);
    }
    m = m.after(t);
  }
  return m;
}

// What an element passes on to the elements inside it.
struct DrawingWorkCounter::Inherited {
  Affine transform;        // local units to viewBox units
  double strokeWidth = 1;  // local units
  double dash = 0;         // one period of the dash pattern, local units; 0 for a solid stroke
  bool stroked = false;
  bool filled = true;
  double fontSize = 16;  // local units
  double miterLimit = 4;
  bool text = false;  // inside a <text>: character data is painted
};

// One shape's segments, mapped into the viewBox: its edges, their length
// and their heights.
class DrawingWorkCounter::Shape {
 public:
  Shape(const Inherited& s, bool filled) : s_(s), filled_(filled) {
    reach_ = s.stroked ? s.strokeWidth / 2 * std::max(1.0, s.miterLimit) * s.transform.stretch() : 0;
  }
  // A straight piece in local units.
  void segment(double x0, double y0, double x1, double y1) {
    const double ax = s_.transform.mapX(x0, y0), ay = s_.transform.mapY(x0, y0);
    const double bx = s_.transform.mapX(x1, y1), by = s_.transform.mapY(x1, y1);
    include(ax, ay), include(bx, by);
    // The dashes run in local units.
    const double dashes = s_.stroked && s_.dash > 0 ? std::hypot(x1 - x0, y1 - y0) / s_.dash : 0;
    // The fill's edge; the stroke's two sides, and the two ends of every
    // dash and of the piece (a corner or a cap), each up to twice its reach
    // long.
    const double sides = (filled_ ? 1 : 0) + (s_.stroked ? 2 : 0);
    const double ends = s_.stroked ? 2 * (dashes + 1) : 0;
    edges_ += sides + ends;
    length_ += sides * std::hypot(bx - ax, by - ay) + ends * 2 * reach_;
    rise_ += sides * std::fabs(by - ay) + ends * 2 * reach_;
  }
  // The figures of the whole shape.
  DrawingWork work(const QRectF& viewBox) const {
    const double width = maxX_ >= minX_ ? maxX_ - minX_ + 2 * reach_ : (minX_ == HUGE_VAL ? 0 : HUGE_VAL);
    const double height = maxY_ >= minY_ ? maxY_ - minY_ + 2 * reach_ : (minY_ == HUGE_VAL ? 0 : HUGE_VAL);
    const double rise = rise_ / viewBox.height();
    return {.shapes = 1,
            .edges = edges_,
            .outline = length_ / std::hypot(viewBox.width(), viewBox.height()),
            .crossings = rise * rise,
            .cover = width * height / (viewBox.width() * viewBox.height())};
  }

 private:
  void include(double x, double y) {
    // A NaN makes the box endless, never empty.
    if (std::isnan(x) || std::isnan(y)) x = y = HUGE_VAL, minX_ = minY_ = -HUGE_VAL;
    minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
  }

  const Inherited& s_;
  bool filled_;
  double reach_ = 0;
  double edges_ = 0, length_ = 0, rise_ = 0;
  double minX_ = HUGE_VAL, minY_ = HUGE_VAL, maxX_ = -HUGE_VAL, maxY_ = -HUGE_VAL;
};

DrawingWorkCounter::DrawingWorkCounter(const QRectF& viewBox)
    : viewBox_(viewBox), percentBase_(std::max(viewBox.width(), viewBox.height()) / 100) {
  stack_.push_back({});
}

DrawingWorkCounter::~DrawingWorkCounter() = default;

// A length or coordinate in local units. The units the renderer knows are
// converted at its 90 units to the inch; a length it cannot read is 0, as
// it takes it.
double DrawingWorkCounter::length(QStringView text, const Inherited& s) const {
  Scanner sc(text);
  double v = 0;
  if (!sc.number(&v)) return 0;
  const QStringView unit = sc.rest().trimmed();
  static const std::pair<const char*, double> kUnits[] = {{"px", 1}, {"pt", 1.25},       {"pc", 15},
                                                          {"mm", 3.543307}, {"cm", 35.43307}, {"in", 90}};
  double factor = 1;
  for (const auto& [name, f] : kUnits)
    if (unit == QLatin1String(name)) factor = f;
  if (unit == u'%') factor = percentBase_;
  if (unit == QLatin1String("em") || unit == QLatin1String("ex")) factor = s.fontSize;
  return v * factor;
}

void DrawingWorkCounter::startElement(QStringView name, const QXmlStreamAttributes& attributes) {
  Inherited s = stack_.back();
  auto property = [&](QStringView prop, const QString& value) {
    const QString v = value.trimmed();
    if (v == QLatin1String("inherit")) return;
    if (prop == QLatin1String("stroke")) {
      s.stroked = v != QLatin1String("none");
    } else if (prop == QLatin1String("fill")) {
      s.filled = v != QLatin1String("none");
    } else if (prop == QLatin1String("stroke-width")) {
      s.strokeWidth = std::fabs(length(v, s));
    } else if (prop == QLatin1String("stroke-miterlimit")) {
      Scanner sc(v);
      double limit;
      if (sc.number(&limit)) s.miterLimit = std::fabs(limit);
    } else if (prop == QLatin1String("stroke-dasharray")) {
      // One pass of the pattern as written; an odd list is repeated, which
      // only makes the period longer. All zero (or "none") is a solid
      // stroke.
      double period = 0;
      for (const QString& part : v.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
        period += std::fabs(length(part, s));
      s.dash = period;
    } else if (prop == QLatin1String("font-size")) {
      Scanner sc(v);
      double size;
      // A keyword ("larger", "xx-large") at most doubles the size around it.
      s.fontSize = sc.number(&size) ? std::fabs(length(v, stack_.back())) : 2 * s.fontSize;
    }
  };
  // The style attribute overrides the attributes; of a transform in both
  // the one that stretches more counts.
  std::optional<Affine> transform;
  auto takeTransform = [&](QStringView value) {
    const Affine t = parseTransform(value);
    if (!transform || t.stretch() > transform->stretch()) transform = t;
  };
  for (const QXmlStreamAttribute& a : attributes) {
    if (a.name() == QLatin1String("transform"))
      takeTransform(a.value());
    else
      property(a.name(), a.value().toString());
  }
  for (const auto& [prop, value] : styleDeclarations(attributes.value(QLatin1String("style")))) {
    if (prop == QLatin1String("transform"))
      takeTransform(value);
    else
      property(prop, value);
  }
  if (transform) s.transform = s.transform.after(*transform);
  if (name == QLatin1String("text") || name == QLatin1String("textArea")) s.text = true;
  stack_.push_back(s);

  const Inherited& top = stack_.back();
  Shape shape(top, top.filled && name != QLatin1String("line"));
  const Segments segments = [&shape](double x0, double y0, double x1, double y1) { shape.segment(x0, y0, x1, y1); };
  auto coordinate = [&](const char* attribute) { return length(attributes.value(QLatin1String(attribute)), top); };
  auto len = [&](const char* attribute) { return std::fabs(coordinate(attribute)); };
  auto box = [&](double x, double y, double w, double h) {
    segments(x, y, x + w, y), segments(x + w, y, x + w, y + h), segments(x + w, y + h, x, y + h),
        segments(x, y + h, x, y);
  };
  if (name == QLatin1String("rect")) {
    box(coordinate("x"), coordinate("y"), len("width"), len("height"));
  } else if (name == QLatin1String("circle")) {
    const double r = len("r");
    box(coordinate("cx") - r, coordinate("cy") - r, 2 * r, 2 * r);
  } else if (name == QLatin1String("ellipse")) {
    const double rx = len("rx"), ry = len("ry");
    box(coordinate("cx") - rx, coordinate("cy") - ry, 2 * rx, 2 * ry);
  } else if (name == QLatin1String("line")) {
    segments(coordinate("x1"), coordinate("y1"), coordinate("x2"), coordinate("y2"));
  } else if (name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
    pointSegments(attributes.value(QLatin1String("points")), name == QLatin1String("polygon"), segments);
  } else if (name == QLatin1String("path")) {
    pathSegments(attributes.value(QLatin1String("d")), segments);
  } else {
    return;
  }
  add(shape.work(viewBox_));
}

void DrawingWorkCounter::characters(QStringView text) {
  const Inherited& s = stack_.back();
  if (!s.text || text.isEmpty()) return;
  // Each character a glyph of one font size square, painted on its own:
  // one glyph's figures, once for every character.
  const double fs = s.fontSize;
  Shape glyph(s, s.filled);
  for (int i = 0; i < kGlyphStrokes; ++i) glyph.segment(i * fs / kGlyphStrokes, 0, i * fs / kGlyphStrokes, fs);
  glyph.segment(0, 0, fs, 0);  // its width for the area
  const DrawingWork one = glyph.work(viewBox_);
  const double n = static_cast<double>(text.size());
  add({one.shapes * n, one.edges * n, one.outline * n, one.crossings * n, one.cover * n});
}

void DrawingWorkCounter::endElement() {
  if (stack_.size() > 1) stack_.pop_back();
}

void DrawingWorkCounter::add(const DrawingWork& shape) {
  work_.shapes += shape.shapes;
  work_.edges += shape.edges;
  work_.outline += shape.outline;
  work_.crossings += shape.crossings;
  work_.cover += shape.cover;
}

}  // namespace orv::display
