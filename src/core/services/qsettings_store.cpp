#include "core/services/qsettings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "core/files.h"

namespace orv {

namespace {
const QString kGroup = QStringLiteral("Configure");

// The file QSettings keeps an application's user settings in on this
// platform; only this one is read (not the organisation's or the system's).
QString platformSettingsFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("Orvane/Orvane.conf"));
}

// Why the settings file could not be written where the file system tells
// more than the failed write did; "" when it does not.
QString whyNotWritten(const QString& file) {
  const QFileInfo info(file);
  if (info.exists() && !info.isWritable()) return QStringLiteral("the file is not writable");
  // The nearest folder on the way that exists decides whether the file can be made.
  QFileInfo up(info.absolutePath());
  while (!up.exists() && up.absoluteFilePath() != up.absolutePath()) up = QFileInfo(up.absolutePath());
  if (up.exists() && !up.isDir())
    return QStringLiteral("'%1' is a file, so the folder cannot be made").arg(QDir::toNativeSeparators(up.absoluteFilePath()));
  if (up.exists() && !up.isWritable())
    return QStringLiteral("the folder '%1' is not writable").arg(QDir::toNativeSeparators(up.absoluteFilePath()));
  return {};
}

bool failed(QString* why, const QString& reason) {
  if (why) *why = reason;
  return false;
}
}  // namespace

QSettingsStore::QSettingsStore() : QSettingsStore(platformSettingsFile()) {}

QSettingsStore::QSettingsStore(const QString& iniFile) : file_(QFileInfo(iniFile).absoluteFilePath()) { load(); }

QSettingsStore::~QSettingsStore() = default;

QString QSettingsStore::scratchFile() {
  // A new name for every copy: QSettings keeps what it read of a file by
  // name and would take a copy of the same size written within the same
  // millisecond for the one before.
  return QDir(scratch_.path()).filePath(QStringLiteral("%1.conf").arg(++scratchCount_));
}

std::optional<QString> QSettingsStore::scratchCopy(const QByteArray& text, QString* why) {
  if (!scratch_.isValid()) {
    failed(why, QStringLiteral("no folder for a working copy (%1)").arg(scratch_.errorString()));
    return std::nullopt;
  }
  QString copy = scratchFile();
  QString error;
  if (!files::writeOwnFile(copy, text, &error)) {
    failed(why, error);
    return std::nullopt;
  }
  return copy;
}

bool QSettingsStore::parse(const QByteArray& text, std::map<QString, QVariant>* out, QString* why) {
  out->clear();
  if (text.isEmpty()) return true;
  // QSettings reads a picture as settings without a word, and refuses it
  // only when it writes.
  if (!files::isSettingsText(text)) return failed(why, QString::fromLatin1(files::kNotSettingsText));
  const std::optional<QString> made = scratchCopy(text, why);
  if (!made) return false;
  const QString& copy = *made;
  bool ok = false;
  {
    QSettings s(copy, QSettings::IniFormat);
    ok = s.status() == QSettings::NoError;
    s.beginGroup(kGroup);
    for (const QString& key : s.allKeys()) (*out)[key] = s.value(key);
  }
  QFile::remove(copy);
  return ok || failed(why, QStringLiteral("the file is not in a settings format"));
}

std::optional<QByteArray> QSettingsStore::rewrite(const QByteArray& text, const Changes& changes,
                                                  std::map<QString, QVariant>* result, QString* why) {
  // What could not be read would be lost by writing the rest.
  if (!files::isSettingsText(text)) {
    failed(why, QString::fromLatin1(files::kNotSettingsText));
    return std::nullopt;
  }
  const std::optional<QString> made = scratchCopy(text, why);
  if (!made) return std::nullopt;
  const QString& copy = *made;
  std::optional<QByteArray> out;
  QString error;
  std::map<QString, QVariant> wanted;
  {
    QSettings s(copy, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
      // What could not be read would be lost by writing the rest.
      QFile::remove(copy);
      failed(why, QStringLiteral("the file is not in a settings format"));
      return out;
    }
    s.beginGroup(kGroup);
    for (const auto& [key, value] : changes) {
      if (value)
        s.setValue(key, *value);
      else
        s.remove(key);
    }
    for (const QString& key : s.allKeys()) wanted[key] = s.value(key);
    s.sync();
    if (s.status() != QSettings::NoError) error = QStringLiteral("the working copy could not be written");
  }
  // QSettings does not tell a write the disk cut short: the copy is read
  // back and must hold every key as set.
  QByteArray written;
  if (error.isEmpty() && files::readOwnFile(copy, files::kSettingsFileMaxBytes, &written, &error) == files::FileAt::Regular &&
      parse(written, result, &error)) {
    if (*result == wanted)
      out = written;
    else
      error = QStringLiteral("the working copy was not written whole");
  }
  QFile::remove(copy);
  if (!out) failed(why, error.isEmpty() ? QStringLiteral("the working copy could not be read") : error);
  return out;
}

void QSettingsStore::load() {
  QByteArray text;
  QString why;
  const files::FileAt at = files::readOwnFile(file_, files::kSettingsFileMaxBytes, &text, &why);
  if (at == files::FileAt::Refused || (at == files::FileAt::Regular && !parse(text, &values_, &why))) {
    values_.clear();
    reportReadFailed(QDir::toNativeSeparators(file_), why);
  }
}

// A value that is not text (a list written by something else) reads as the
// default, like a missing one.
QString QSettingsStore::value(const QString& key, const QString& defaultValue) const {
  if (const auto u = unsaved_.find(key); u != unsaved_.end()) return u->second.value_or(defaultValue);
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const QVariant& v = it->second;
  if (!v.isValid() || !v.canConvert<QString>() || v.typeId() == QMetaType::QStringList) return defaultValue;
  return v.toString();
}

bool QSettingsStore::contains(const QString& key) const {
  if (const auto u = unsaved_.find(key); u != unsaved_.end()) return u->second.has_value();
  return values_.count(key) > 0;
}

void QSettingsStore::setValue(const QString& key, const QString& value) { write(key, value); }

void QSettingsStore::remove(const QString& key) { write(key, std::nullopt); }

void QSettingsStore::write(const QString& key, std::optional<QString> change) {
  unsaved_[key] = std::move(change);
  // Written over the file as it is now, so that what another run of the
  // program wrote meanwhile is kept.
  QByteArray now;
  QString why;
  std::optional<QByteArray> text;
  std::map<QString, QVariant> written;
  if (files::readOwnFile(file_, files::kSettingsFileMaxBytes, &now, &why) != files::FileAt::Refused &&
      (text = rewrite(now, unsaved_, &written, &why))) {
    QDir().mkpath(QFileInfo(file_).absolutePath());
    if (files::writeSettingsFile(file_, *text, files::kSettingsFileMaxBytes, &why)) {
      values_ = std::move(written);
      unsaved_.clear();
      return;
    }
    if (const QString more = whyNotWritten(file_); !more.isEmpty() && files::checkOwnFile(file_) != files::FileAt::Refused)
      why = more;
  }
  reportWriteFailed(QDir::toNativeSeparators(file_), why.isEmpty() ? QStringLiteral("the file could not be written") : why);
}

}  // namespace orv
