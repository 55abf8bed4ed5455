#include "schematic_compose.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <numeric>
#include <vector>

namespace orv::schematics {

namespace {

constexpr qint64 kMaxFragmentBytes = 1 << 20;

// The shapes a drawing may hold: what the viewer renders and the
// designator check reads, nothing that refers outside the file.
const QSet<QString>& allowedElements() {
  static const QSet<QString> names = {"svg",     "g",      "path",   "line", "polyline", "polygon",
                                      "rect",    "circle", "ellipse", "text", "tspan"};
  return names;
}

bool parseViewBox(const QString& text, QRect* box) {
  const QStringList f = text.simplified().split(QLatin1Char(' '));
  if (f.size() != 4) return false;
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = f[i].toInt(&ok);
    if (!ok) return false;
  }
  if (v[2] <= 0 || v[3] <= 0) return false;
  *box = QRect(v[0], v[1], v[2], v[3]);
  return true;
}

// Copies one fragment's content below its root into `out`, leaving out the
// groups of parts the design does not have.
class FragmentCopy {
 public:
  FragmentCopy(const QSet<QString>& refs, QXmlStreamWriter& out) : refs_(refs), out_(out) {}

  bool run(const QByteArray& data, QRect* box, QString* error) {
    QXmlStreamReader in(data);
    int depth = 0, skipDepth = 0;
    bool root = true;
    while (!in.atEnd()) {
      in.readNext();
      if (in.isDTD()) return fail(error, QStringLiteral("a document type declaration"));
      if (in.isStartElement()) {
        ++depth;
        const QString name = in.name().toString();
        if (!allowedElements().contains(name)) return fail(error, QStringLiteral("the element <%1>").arg(name));
        if (in.attributes().hasAttribute(QStringLiteral("transform")))
          return fail(error, QStringLiteral("a transform on <%1>").arg(name));
        if (root) {
          root = false;
          if (name != QLatin1String("svg") ||
              !parseViewBox(in.attributes().value(QStringLiteral("viewBox")).toString(), box))
            return fail(error, QStringLiteral("no <svg> root with a view box"));
          continue;
        }
        if (skipDepth) continue;
        const QXmlStreamAttributes a = in.attributes();
        const QString ref = a.value(QStringLiteral("data-ref")).toString();
        const QString unless = a.value(QStringLiteral("data-unless")).toString();
        if ((!ref.isEmpty() && !refs_.contains(ref)) || (!unless.isEmpty() && refs_.contains(unless))) {
          skipDepth = depth;
          continue;
        }
        out_.writeStartElement(name);
        for (const QXmlStreamAttribute& at : a) {
          const QString n = at.qualifiedName().toString();
          if (n == QLatin1String("data-ref") || n == QLatin1String("data-unless")) continue;
          out_.writeAttribute(n, at.value().toString());
        }
      } else if (in.isEndElement()) {
        if (depth == 1) {
          --depth;
          continue;
        }
        if (skipDepth) {
          if (depth == skipDepth) skipDepth = 0;
        } else {
          out_.writeEndElement();
        }
        --depth;
      } else if (in.isCharacters() && !in.isWhitespace() && !skipDepth && depth > 1) {
        out_.writeCharacters(in.text().toString().trimmed());
      }
    }
    if (in.hasError()) return fail(error, in.errorString());
    return true;
  }

 private:
  static bool fail(QString* error, const QString& what) {
    *error = what;
    return false;
  }
  const QSet<QString>& refs_;
  QXmlStreamWriter& out_;
};

}  // namespace

QStringList fragmentFiles(const QString& fragmentsDir, const DiagramSpec& spec) {
  const QDir dir(QDir(fragmentsDir).filePath(spec.ic));
  QStringList files;
  if (!spec.inputKey.isEmpty()) files << dir.filePath(QStringLiteral("IN-%1.svg").arg(spec.inputKey));
  files << dir.filePath(spec.ic + QStringLiteral(".svg"));
  if (!spec.configCode.isEmpty()) files << dir.filePath(QStringLiteral("CF-%1.svg").arg(spec.configCode));
  return files;
}

Composed compose(const QString& fragmentsDir, const DiagramSpec& spec) {
  Composed result;
  QSet<QString> refs;
  for (const QString& r : spec.references) refs.insert(r);

  QByteArray body;
  QXmlStreamWriter out(&body);
  out.setAutoFormatting(true);
  out.setAutoFormattingIndent(1);
  QRect bounds;
  for (const QString& file : fragmentFiles(fragmentsDir, spec)) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFragmentBytes) {
      result.errors << QStringLiteral("%1: no stage fragment %2").arg(spec.name, file);
      continue;
    }
    out.writeComment(QStringLiteral(" %1 ").arg(QFileInfo(file).completeBaseName()));
    QRect box;
    QString error;
    if (!FragmentCopy(refs, out).run(f.readAll(), &box, &error)) {
      result.errors << QStringLiteral("%1: %2 holds %3").arg(spec.name, file, error);
      continue;
    }
    bounds = bounds.isNull() ? box : bounds.united(box);
  }
  if (!result.errors.isEmpty()) return result;

  QByteArray head;
  QXmlStreamWriter top(&head);
  top.writeStartDocument();
  head += "\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" viewBox=\"" +
          QByteArray::number(bounds.x()) + ' ' + QByteArray::number(bounds.y()) + ' ' +
          QByteArray::number(bounds.width()) + ' ' + QByteArray::number(bounds.height()) +
          "\" data-units-per-inch=\"1440\">";
  result.svg = head + body + "\n</svg>\n";

  QString error;
  const QStringList texts = designatorTexts(result.svg, &error);
  if (!error.isEmpty()) result.errors << spec.name + ": " + error;
  for (const QString& e : compareDesignators(texts, spec.references)) result.errors << spec.name + ": " + e;
  return result;
}

QStringList designatorTexts(const QByteArray& svg, QString* error) {
  QXmlStreamReader in(svg);
  QStringList texts;
  QString current;
  int inText = 0;
  while (!in.atEnd()) {
    in.readNext();
    if (in.isDTD()) {
      if (error) *error = QStringLiteral("a document type declaration");
      return {};
    }
    if (in.isStartElement() && in.name() == QLatin1String("text")) {
      if (!inText) current.clear();
      ++inText;
    } else if (in.isEndElement() && in.name() == QLatin1String("text")) {
      if (--inText == 0) {
        current.remove(QRegularExpression(QStringLiteral("\\s")));
        if (current.size() >= 2 && !current[0].isDigit()) texts << current;
      }
    } else if (in.isCharacters() && inText) {
      current += in.text();
    }
  }
  if (in.hasError() && error) *error = in.errorString();
  return texts;
}

QStringList compareDesignators(const QStringList& texts, const QStringList& references) {
  QHash<QString, int> drawn, listed;
  for (const QString& t : texts) ++drawn[t];
  for (const QString& r : references) ++listed[r];
  QStringList problems;
  for (const QString& r : references)
    if (!drawn.contains(r)) problems << QStringLiteral("%1 is in the bill of materials but not drawn").arg(r);
  QSet<QString> seen;
  for (const QString& t : texts) {
    if (seen.contains(t)) continue;
    seen.insert(t);
    if (!listed.contains(t)) problems << QStringLiteral("%1 is drawn but not in the bill of materials").arg(t);
    else if (drawn[t] > 1) problems << QStringLiteral("%1 is drawn %2 times").arg(t).arg(drawn[t]);
  }
  return problems;
}

namespace {

struct Point {
  qint64 x = 0, y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

quint64 key(const Point& p) { return (quint64(quint32(qint32(p.x))) << 32) | quint32(qint32(p.y)); }

struct Segment {
  Point a, b;
  // Whether p lies on the segment, its ends included (exact: the
  // drawings' coordinates are whole twips).
  bool holds(const Point& p) const {
    const qint64 cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross != 0) return false;
    return p.x >= qMin(a.x, b.x) && p.x <= qMax(a.x, b.x) && p.y >= qMin(a.y, b.y) && p.y <= qMax(a.y, b.y);
  }
};

struct Symbol {
  QString of;  // the part whose further terminals these are
  QString pinsText;
  QList<QPair<QString, Point>> pins;
  QStringList refs;
};

// Whole numbers "x,y x,y ..." (commas or blanks between them).
bool parsePoints(const QString& text, QList<Point>* out) {
  const QStringList f = text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
  if (f.isEmpty() || f.size() % 2) return false;
  for (int i = 0; i < f.size(); i += 2) {
    bool okx = false, oky = false;
    const Point p{f[i].toInt(&okx), f[i + 1].toInt(&oky)};
    if (!okx || !oky) return false;
    out->append(p);
  }
  return true;
}

bool parsePins(const QString& text, QList<QPair<QString, Point>>* out) {
  const QStringList items = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (items.isEmpty()) return false;
  for (const QString& item : items) {
    const int colon = item.indexOf(QLatin1Char(':'));
    QList<Point> p;
    if (colon <= 0 || !parsePoints(item.mid(colon + 1), &p) || p.size() != 1) return false;
    out->append({item.left(colon), p[0]});
  }
  return true;
}

QString show(const Point& p) { return QStringLiteral("%1,%2").arg(p.x).arg(p.y); }

}  // namespace

Netlist readNetlist(const QByteArray& svg) {
  Netlist result;
  QXmlStreamReader in(svg);
  std::vector<Segment> wires;
  std::vector<Symbol> symbols;
  int depth = 0, symbolDepth = 0, inText = 0;
  QString text;
  const auto number = [&](const QString& name, qint64* v) {
    bool ok = false;
    *v = in.attributes().value(name).toInt(&ok);
    return ok;
  };
  while (!in.atEnd()) {
    in.readNext();
    if (in.isDTD()) {
      result.problems << QStringLiteral("a document type declaration");
      return result;
    }
    if (in.isStartElement()) {
      ++depth;
      const QStringView name = in.name();
      const QXmlStreamAttributes a = in.attributes();
      if (name == QLatin1String("g") && a.hasAttribute(QStringLiteral("data-pins"))) {
        if (symbolDepth) {
          result.problems << QStringLiteral("a symbol inside a symbol (line %1)").arg(in.lineNumber());
          continue;
        }
        symbolDepth = depth;
        Symbol s;
        s.pinsText = a.value(QStringLiteral("data-pins")).toString();
        s.of = a.value(QStringLiteral("data-of")).toString();
        if (!parsePins(s.pinsText, &s.pins)) s.pins.clear();
        symbols.push_back(s);
      } else if (name == QLatin1String("text")) {
        if (!inText) text.clear();
        ++inText;
      } else if (!symbolDepth && name == QLatin1String("line")) {
        Segment w;
        if (number(QStringLiteral("x1"), &w.a.x) && number(QStringLiteral("y1"), &w.a.y) &&
            number(QStringLiteral("x2"), &w.b.x) && number(QStringLiteral("y2"), &w.b.y))
          wires.push_back(w);
        else
          result.problems << QStringLiteral("a wire off the whole-twip grid (line %1)").arg(in.lineNumber());
      } else if (!symbolDepth && name == QLatin1String("polyline")) {
        QList<Point> p;
        if (!parsePoints(a.value(QStringLiteral("points")).toString(), &p))
          result.problems << QStringLiteral("a wire off the whole-twip grid (line %1)").arg(in.lineNumber());
        for (int i = 1; i < p.size(); ++i) wires.push_back({p[i - 1], p[i]});
      }
    } else if (in.isEndElement()) {
      if (in.name() == QLatin1String("text") && inText && --inText == 0) {
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        if (text.size() >= 2 && !text[0].isDigit()) {
          if (symbolDepth)
            symbols.back().refs << text;
          else
            result.problems << QStringLiteral("%1 is drawn without a symbol and its terminals").arg(text);
        }
      }
      if (depth == symbolDepth) symbolDepth = 0;
      --depth;
    } else if (in.isCharacters() && inText) {
      text += in.text();
    }
  }
  if (in.hasError()) {
    result.problems << in.errorString();
    return result;
  }

  // Every wire end and terminal is a point; a wire joins the points on it.
  std::vector<Point> points;
  QHash<quint64, int> index;
  const auto pointAt = [&](const Point& p) {
    auto it = index.find(key(p));
    if (it != index.end()) return *it;
    points.push_back(p);
    return *index.insert(key(p), int(points.size()) - 1);
  };
  for (const Segment& w : wires) {
    pointAt(w.a);
    pointAt(w.b);
  }
  QHash<quint64, int> terminalsAt;  // how many symbols have a terminal there
  for (const Symbol& s : symbols)
    for (const auto& [pin, p] : s.pins) {
      pointAt(p);
      ++terminalsAt[key(p)];
    }
  std::vector<int> parent(points.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto find = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::vector<bool> onWire(points.size(), false);
  for (const Segment& w : wires) {
    const int root = find(index.value(key(w.a)));
    for (size_t i = 0; i < points.size(); ++i)
      if (w.holds(points[i])) {
        onWire[i] = true;
        parent[find(int(i))] = find(root);
      }
  }

  for (const Symbol& s : symbols) {
    if (s.refs.size() != (s.of.isEmpty() ? 1 : 0)) {
      result.problems << QStringLiteral("a symbol%1 with %2 designators [%3]")
                             .arg(s.of.isEmpty() ? QString() : QStringLiteral(" of ") + s.of)
                             .arg(s.refs.size())
                             .arg(s.refs.join(", "));
      continue;
    }
    const QString& ref = s.of.isEmpty() ? s.refs[0] : s.of;
    if (s.pins.isEmpty()) {
      result.problems << QStringLiteral("%1: unreadable terminals \"%2\"").arg(ref, s.pinsText);
      continue;
    }
    for (const auto& [pin, p] : s.pins) {
      const int i = index.value(key(p));
      const QString name = ref + QLatin1Char('.') + pin;
      result.net.insert(name, find(i));
      // Another part's terminal at the same point also makes a contact.
      const bool sharedTerminal = terminalsAt.value(key(p)) > 1;
      if (!onWire[size_t(i)] && !sharedTerminal)
        result.problems << QStringLiteral("%1 at %2 touches no net").arg(name, show(p));
    }
  }
  return result;
}

}  // namespace orv::schematics
