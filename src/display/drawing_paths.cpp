#include "display/drawing_paths.h"

#include <QDir>
#include <QFileInfo>

namespace orv::display {

QString drawingsDir(const QString& assetsDir) {
  return QDir(assetsDir).filePath(QStringLiteral("graphics/schematic"));
}

bool isSafeNamePart(const QString& part) {
  if (part.trimmed().isEmpty() || part == QLatin1String(".") || part.contains(QLatin1String(".."))) return false;
  for (const QChar c : part)
    if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control) return false;
  return true;
}

QString drawingPath(const QString& dir, const QStringList& parts) {
  if (dir.isEmpty() || parts.isEmpty()) return {};
  QString path = QDir(dir).absolutePath();
  for (const QString& p : parts) {
    if (!isSafeNamePart(p)) return {};
    path = QDir(path).filePath(p);
  }
  return path;
}

QString existingDrawing(const QString& dir, const QStringList& parts) {
  const QString path = drawingPath(dir, parts);
  if (path.isEmpty()) return {};
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile()) return {};
  const QString root = QFileInfo(dir).canonicalFilePath();
  const QString canonical = info.canonicalFilePath();
  if (root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/'))) return {};
  return path;
}

QString coreDiagramName(const QString& coreName) {
  QString n = coreName.trimmed();
  n.replace(QLatin1Char('/'), QLatin1Char('-'));
  return n + QStringLiteral(".svg");
}

QString safeFileName(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const bool bad = c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
                     c == u'>' || c == u'|' || c.category() == QChar::Other_Control;
    out += bad ? QChar(u'_') : c;
  }
  while (!out.isEmpty() && (out.front() == u'.' || out.front().isSpace())) out.remove(0, 1);
  out = out.trimmed();
  return out.isEmpty() ? QStringLiteral("picture") : out;
}

}  // namespace orv::display
