#include "schematic_compose.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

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

}  // namespace orv::schematics
