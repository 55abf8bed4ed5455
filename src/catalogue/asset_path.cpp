#include "catalogue/asset_path.h"

#include <QDir>
#include <QFileInfo>

namespace orv::catalogue {

QString resolveAssetFile(const QString& base, const QString& relative) {
  QString rel = relative.trimmed();
  rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (base.isEmpty() || rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(rel) ||
      rel.contains(QLatin1Char(':')))
    return {};
  const QStringList parts = rel.split(QLatin1Char('/'));
  QString current = QDir(base).absolutePath();
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) return {};
    const bool last = i + 1 == parts.size();
    const QDir dir(current);
    QString exact = dir.filePath(part);
    QFileInfo info(exact);
    if (!info.exists()) {
      // Same name in another letter case.
      exact.clear();
      const auto filter = last ? QDir::Files : QDir::Dirs;
      for (const QString& entry : dir.entryList(filter | QDir::NoDotAndDotDot))
        if (entry.compare(part, Qt::CaseInsensitive) == 0) {
          exact = dir.filePath(entry);
          break;
        }
      if (exact.isEmpty()) return {};
      info = QFileInfo(exact);
    }
    if (info.isSymLink()) return {};
    if (last ? !info.isFile() : !info.isDir()) return {};
    current = exact;
  }
  return current;
}

}  // namespace orv::catalogue
