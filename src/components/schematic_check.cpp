#include "components/schematic_check.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "core/vbnum.h"

namespace orv::components {

namespace {

constexpr double kHimetricPerTwip = 2540.0 / 1440.0;

// A number attribute: "" is 0; a list ("10 20") gives its first value;
// units or other text make it unusable.
bool parseCoordinate(QStringView text, double* out) {
  const QString s = text.toString().replace(QLatin1Char(','), QLatin1Char(' ')).simplified();
  if (s.isEmpty()) {
    *out = 0;
    return true;
  }
  bool ok = false;
  *out = s.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
  return ok && std::isfinite(*out);
}

// Adds the offsets of a transform list made only of translate(); false for
// any other transform (or text that is no transform list).
bool addTranslation(QStringView transform, double* tx, double* ty) {
  QString rest = transform.toString().trimmed();
  while (!rest.isEmpty()) {
    const qsizetype open = rest.indexOf(QLatin1Char('('));
    const qsizetype close = rest.indexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return false;
    if (rest.left(open).trimmed() != QLatin1String("translate")) return false;
    const QStringList args = rest.mid(open + 1, close - open - 1)
                                 .replace(QLatin1Char(','), QLatin1Char(' '))
                                 .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (args.isEmpty() || args.size() > 2) return false;
    double v[2] = {0, 0};
    for (qsizetype i = 0; i < args.size(); ++i) {
      bool ok = false;
      v[i] = args[i].toDouble(&ok);
      if (!ok || !std::isfinite(v[i])) return false;
    }
    *tx += v[0];
    *ty += v[1];
    rest = rest.mid(close + 1).trimmed();
    if (rest.startsWith(QLatin1Char(','))) rest = rest.mid(1).trimmed();
  }
  return true;
}

bool parseViewBox(QStringView text, double v[4]) {
  const QStringList parts =
      text.toString().replace(QLatin1Char(','), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = parts[i].toDouble(&ok);
    if (!ok || !std::isfinite(v[i])) return false;
  }
  return v[2] > 0 && v[3] > 0;
}

QString removeBlanks(QString s) { return s.remove(QLatin1Char(' ')); }

// Counts the entries whose text equals `text`, marking each duplicate.
int markEqual(std::vector<CheckEntry>& entries, const QString& text) {
  int count = 0;
  for (CheckEntry& e : entries)
    if (e.text == text) {
      e.duplicate = true;
      ++count;
    }
  return count;
}

}  // namespace

QString trimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == QLatin1Char(' ')) ++from;
  while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

bool looksLikeDesignator(const QString& trimmed) {
  return trimmed.size() >= 2 && (trimmed[0] < QLatin1Char('0') || trimmed[0] > QLatin1Char('9'));
}

bool isOnlyNumbers(const QString& s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

DrawingTextIndex indexDrawingTexts(const QByteArray& svg) {
  DrawingTextIndex index;
  const auto notValid = [&index] {
    index.status = DrawingTextIndex::NotValidFormat;
    index.texts.clear();
    return index;
  };
  if (svg.size() > kMaxDrawingBytes) return notValid();

  struct Level {
    double tx = 0, ty = 0;
    bool rotatedOrScaled = false;
  };
  std::vector<Level> stack;
  bool rootSeen = false;
  int textDepth = 0;  // > 0 inside a <text>
  DrawingText current;
  QXmlStreamReader xml(svg);
  try {
    while (!xml.atEnd()) {
      switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
          return notValid();
        case QXmlStreamReader::StartElement: {
          const QXmlStreamAttributes a = xml.attributes();
          if (!rootSeen) {
            rootSeen = true;
            double v[4];
            if (xml.name() != QLatin1String("svg") || !parseViewBox(a.value(QLatin1String("viewBox")), v))
              return notValid();
            DrawingBox& b = index.box;
            b.left = vb::clng(v[0]);
            b.top = vb::clng(v[1]);
            b.right = vb::clng(v[0] + v[2]);
            b.bottom = vb::clng(v[1] + v[3]);
            b.width = vb::clng(static_cast<double>(b.right) - b.left);
            b.height = vb::clng(static_cast<double>(b.bottom) - b.top);
          }
          Level level = stack.empty() ? Level{} : stack.back();
          if (a.hasAttribute(QLatin1String("transform")) &&
              !addTranslation(a.value(QLatin1String("transform")), &level.tx, &level.ty))
            level.rotatedOrScaled = true;
          stack.push_back(level);
          if (textDepth > 0) {
            if (level.rotatedOrScaled) return notValid();
            ++textDepth;
          } else if (xml.name() == QLatin1String("text")) {
            if (level.rotatedOrScaled) return notValid();
            double x = 0, y = 0;
            if (!parseCoordinate(a.value(QLatin1String("x")), &x) ||
                !parseCoordinate(a.value(QLatin1String("y")), &y))
              return notValid();
            current = DrawingText{vb::clng(x + level.tx), vb::clng(y + level.ty), QString()};
            textDepth = 1;
          }
          break;
        }
        case QXmlStreamReader::Characters:
          if (textDepth > 0) current.text += xml.text();
          break;
        case QXmlStreamReader::EndElement:
          if (!stack.empty()) stack.pop_back();
          if (textDepth > 0 && --textDepth == 0) {
            // Line breaks and tabs in the source are drawn as blanks.
            for (QChar& c : current.text)
              if (c.isSpace()) c = QLatin1Char(' ');
            if (!current.text.isEmpty()) index.texts.push_back(current);
          }
          break;
        default:
          break;
      }
    }
  } catch (const VbError& e) {
    index.status = DrawingTextIndex::Failed;
    index.error = e.description();
    index.texts.clear();
    return index;
  }
  if (xml.hasError() || !rootSeen) return notValid();
  return index;
}

std::vector<CheckEntry> bomEntries(const QStringList& references) {
  std::vector<CheckEntry> entries;
  for (const QString& reference : references) {
    const QString trimmed = trimBlanks(reference);
    if (trimmed.isEmpty()) continue;
    CheckEntry e;
    e.duplicate = markEqual(entries, trimmed) >= 1;
    e.text = trimBlanks(removeBlanks(reference));
    entries.push_back(e);
  }
  return entries;
}

void drawingEntries(const std::vector<DrawingText>& texts, std::vector<CheckEntry>* refs,
                    std::vector<CheckEntry>* others) {
  for (const DrawingText& t : texts) {
    const QString trimmed = trimBlanks(t.text);
    CheckEntry e;
    e.duplicate = markEqual(*refs, trimmed) >= 1;
    e.text = trimBlanks(removeBlanks(t.text));
    e.x = t.x;
    e.y = t.y;
    (looksLikeDesignator(trimmed) ? refs : others)->push_back(e);
  }
}

void orderByX(std::vector<CheckEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CheckEntry& a, const CheckEntry& b) { return a.x < b.x; });
}

void matchExact(std::vector<CheckEntry>& bom, std::vector<CheckEntry>& refs) {
  for (CheckEntry& b : bom) {
    if (b.text.isEmpty() || b.duplicate) continue;
    for (CheckEntry& s : refs)
      if (!s.text.isEmpty() && !s.duplicate && s.text == b.text) {
        b.text.clear();
        s.text.clear();
        break;
      }
  }
}

void joinSplitDesignators(std::vector<CheckEntry>& bom, std::vector<CheckEntry>& refs,
                          std::vector<CheckEntry>& others) {
  for (CheckEntry& s : refs) {
    if (s.text.isEmpty()) continue;
    bool joined = false;
    for (CheckEntry& d : others) {
      if (d.y != s.y || d.x <= s.x) continue;
      if (!isOnlyNumbers(d.text)) continue;
      const QString whole = s.text + d.text;
      for (CheckEntry& b : bom)
        if (b.text == whole) {
          b.text.clear();
          s.text.clear();
          d.text.clear();
          joined = true;
          break;
        }
      if (joined) break;
    }
  }
}

void labelBomDuplicates(std::vector<CheckEntry>& bom) {
  for (CheckEntry& b : bom)
    if (!b.text.isEmpty() && b.duplicate) b.text += QStringLiteral(" (duplicate)");
}

void labelDrawingDuplicates(std::vector<CheckEntry>& refs, std::vector<CheckEntry>& others) {
  for (CheckEntry& s : refs) {
    if (s.text.isEmpty() || !s.duplicate) continue;
    QString label = s.text + QStringLiteral(" (duplicate)");
    for (CheckEntry& d : others)
      if (!trimBlanks(d.text).isEmpty() && d.y == s.y && d.x > s.x) {
        label += QLatin1Char(' ') + s.text + d.text + QStringLiteral(" ?");
        d.text.clear();
        break;
      }
    s.text = label;
  }
}

namespace {

CrossCheck stopped(const char* message) {
  CrossCheck c;
  c.status = CrossCheck::Stopped;
  c.message = QString::fromLatin1(message);
  return c;
}

CrossCheck failed(const QString& cause) {
  CrossCheck c;
  c.status = CrossCheck::Failed;
  c.message = QStringLiteral("Validate error : ") + cause;
  return c;
}

// The check from the drawing's text on, for bill entries already made.
CrossCheck checkDrawing(std::vector<CheckEntry> bom, const QByteArray& svg) {
  DrawingTextIndex index = indexDrawingTexts(svg);
  if (index.status == DrawingTextIndex::NotValidFormat) return stopped(kDrawingNotValid);
  if (index.status == DrawingTextIndex::Failed) return failed(index.error);

  CrossCheck c;
  c.box = index.box;
  try {
    c.sizeX = vb::csng(c.box.right * kHimetricPerTwip);
    c.sizeY = vb::csng(c.box.bottom * kHimetricPerTwip);
  } catch (const VbError& e) {
    return failed(e.description());
  }
  drawingEntries(index.texts, &c.refs, &c.others);
  if (c.refs.empty()) return stopped("No reference items in Schematic to check");
  orderByX(c.refs);
  orderByX(c.others);
  matchExact(bom, c.refs);
  joinSplitDesignators(bom, c.refs, c.others);
  labelBomDuplicates(bom);
  labelDrawingDuplicates(c.refs, c.others);
  for (size_t i = 0; i < bom.size(); ++i)
    if (!bom[i].text.isEmpty()) c.notInDrawing.push_back({bom[i].text, static_cast<int32_t>(i)});
  for (size_t i = 0; i < c.refs.size(); ++i)
    if (!c.refs[i].text.isEmpty()) c.notInBom.push_back({c.refs[i].text, static_cast<int32_t>(i)});
  c.bom = std::move(bom);
  return c;
}

}  // namespace

CrossCheck crossCheck(const QStringList& bomReferences, const QByteArray& svg) {
  std::vector<CheckEntry> bom = bomEntries(bomReferences);
  if (bom.empty()) return stopped("No reference items in BOM to check");
  return checkDrawing(std::move(bom), svg);
}

CrossCheck crossCheckFile(const QStringList& bomReferences, const QString& path) {
  std::vector<CheckEntry> bom = bomEntries(bomReferences);
  if (bom.empty()) return stopped("No reference items in BOM to check");
  QFile file(path);
  if (path.isEmpty() || !file.exists()) return stopped("Could not access schematic filename to validate");
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return stopped("Could not find schematic filename to validate");
  // One byte past the cap tells an oversized file from one exactly at it.
  const QByteArray data = file.read(kMaxDrawingBytes + 1);
  if (file.error() != QFileDevice::NoError) return failed(file.errorString());
  return checkDrawing(std::move(bom), data);
}

}  // namespace orv::components
