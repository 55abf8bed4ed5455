#include "gui/qt_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>

namespace orv::gui {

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

QString QtFileDialogs::defaultSuffix(const QString& filter, int filterIndex) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  auto suffixOf = [&](int index) -> QString {
    const qsizetype at = 2 * static_cast<qsizetype>(index - 1) + 1;
    if (index < 1 || at >= parts.size()) return {};
    for (const QString& pattern : parts[at].split(QLatin1Char(';'))) {
      const QString p = pattern.trimmed();
      if (!p.startsWith(QStringLiteral("*."))) continue;
      const QString ext = p.mid(2);
      if (!ext.isEmpty() && !ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?'))) return ext;
    }
    return {};
  };
  const QString chosen = suffixOf(filterIndex);
  return chosen.isEmpty() ? suffixOf(1) : chosen;
}

QString QtFileDialogs::saveFile(const QString& title, const QString& filter, const QString& initial,
                                bool confirmOverwrite, int* filterIndex) {
  const QString qtFilter = toQtFilter(filter);
  const QStringList filters = qtFilter.split(QStringLiteral(";;"));
  QFileDialog dialog(QApplication::activeWindow(), title, initial, qtFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  int index = filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size() ? *filterIndex : 1;
  if (index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
  // A name typed without an extension gets the filter's, before the dialog
  // asks about overwriting: the Load dialog's filter would hide it otherwise.
  auto suffixFor = [&](const QString& selected) {
    dialog.setDefaultSuffix(defaultSuffix(filter, static_cast<int>(filters.indexOf(selected)) + 1));
  };
  suffixFor(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixFor);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return {};
  if (filterIndex) *filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return chosen.front();
}

QString QtFileDialogs::folder(const QString& title) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}

bool QtUrlOpener::open(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return false;
  return QDesktopServices::openUrl(url);
}

bool QtLocalFileOpener::opens(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.isFile() && info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

bool QtLocalFileOpener::openTextFile(const QString& path) {
  if (!opens(path)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

}  // namespace orv::gui
