#include "gui/qt_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>

namespace orv {

QString QtFileDialogs::toQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    QString desc = parts[i].trimmed();
    // Qt reads the patterns from the parentheses of the description.
    const qsizetype paren = desc.lastIndexOf(QLatin1Char('('));
    if (paren >= 0) desc = desc.left(paren).trimmed();
    out << desc + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

QString QtFileDialogs::openFile(const QString& title, const QString& filter, const QString& initial) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, initial, toQtFilter(filter));
}

QString QtFileDialogs::saveFile(const QString& title, const QString& filter, const QString& initial,
                                bool confirmOverwrite, int* filterIndex) {
  const QString qtFilter = toQtFilter(filter);
  const QStringList filters = qtFilter.split(QStringLiteral(";;"));
  QString selected;
  if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size()) selected = filters[*filterIndex - 1];
  QFileDialog::Options opts;
  if (!confirmOverwrite) opts |= QFileDialog::DontConfirmOverwrite;
  const QString path =
      QFileDialog::getSaveFileName(QApplication::activeWindow(), title, initial, qtFilter, &selected, opts);
  if (filterIndex && !path.isEmpty()) *filterIndex = static_cast<int>(filters.indexOf(selected)) + 1;
  return path;
}

QString QtFileDialogs::folder(const QString& title) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}

bool QtUrlOpener::open(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace orv
