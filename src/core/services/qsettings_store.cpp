#include "core/services/qsettings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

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
  if (info.exists() && !info.isWritable()) return QString::fromLatin1(files::kReadOnlySettings);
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

// QSettings does the format only on a file of its own. Its copy went to the
// temporary folder alone: with that folder full, the options read as the
// defaults and the message blamed the options file. Where the temporary
// folder cannot take the copy (full, gone, no folder), it is made in a
// folder of its own beside the options file, which goes again with it.
bool QSettingsStore::onCopy(const QByteArray& text, const std::function<Used(const QString&, QString*)>& use,
                            QString* why) {
  QStringList tried;
  const auto at = [&](const QString& folder, const QString& where) {
    // A new name for every copy: QSettings keeps what it read of a file by
    // name and would take a copy of the same size written within the same
    // millisecond for the one before.
    const QString copy = QDir(folder).filePath(QStringLiteral("%1.conf").arg(++scratchCount_));
    QString error;
    Used used = Used::PlaceFailed;
    if (files::writeOwnFile(copy, text, &error)) used = use(copy, &error);
    QFile::remove(copy);
    if (used == Used::PlaceFailed) tried << QStringLiteral("%1 (%2)").arg(where, error);
    else if (used == Used::Refused) failed(why, error);
    return used;
  };
  const QString temporary = QStringLiteral("in the temporary folder '%1'").arg(QDir::toNativeSeparators(QDir::tempPath()));
  Used used = Used::PlaceFailed;
  if (scratch_.isValid())
    used = at(scratch_.path(), temporary);
  else
    tried << QStringLiteral("%1 (%2)").arg(temporary, scratch_.errorString());
  if (used == Used::PlaceFailed) {
    QTemporaryDir beside(QFileInfo(file_).absolutePath() + QStringLiteral("/.") + QFileInfo(file_).fileName() +
                         QStringLiteral("-XXXXXX"));
    if (beside.isValid())
      used = at(beside.path(), QStringLiteral("beside the file"));
    else
      tried << QStringLiteral("beside the file (%1)").arg(beside.errorString());
  }
  if (used == Used::PlaceFailed)
    failed(why, QStringLiteral("Orvane could make its working copy of the options neither %1 nor %2; make room on "
                               "one of these disks")
                    .arg(tried.value(0), tried.value(1)));
  return used == Used::Done;
}

bool QSettingsStore::parse(const QByteArray& text, std::map<QString, QVariant>* out, QString* why) {
  out->clear();
  if (text.isEmpty()) return true;
  // QSettings reads a picture as settings without a word, and refuses it
  // only when it writes.
  if (!files::isSettingsText(text)) return failed(why, QString::fromLatin1(files::kNotSettingsText));
  return onCopy(
      text,
      [out](const QString& copy, QString* error) {
        out->clear();
        QSettings s(copy, QSettings::IniFormat);
        if (s.status() != QSettings::NoError) {
          *error = QStringLiteral("the file is not in a settings format");
          return Used::Refused;
        }
        s.beginGroup(kGroup);
        for (const QString& key : s.allKeys()) (*out)[key] = s.value(key);
        return Used::Done;
      },
      why);
}

std::optional<QByteArray> QSettingsStore::rewrite(const QByteArray& text, const Changes& changes,
                                                  std::map<QString, QVariant>* result, QString* why) {
  // What could not be read would be lost by writing the rest.
  if (!files::isSettingsText(text)) {
    failed(why, QString::fromLatin1(files::kNotSettingsText));
    return std::nullopt;
  }
  std::optional<QByteArray> out;
  onCopy(
      text,
      [&](const QString& copy, QString* error) {
        std::map<QString, QVariant> wanted;
        {
          QSettings s(copy, QSettings::IniFormat);
          if (s.status() != QSettings::NoError) {
            // What could not be read would be lost by writing the rest.
            *error = QStringLiteral("the file is not in a settings format");
            return Used::Refused;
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
          if (s.status() != QSettings::NoError) {
            *error = QStringLiteral("the working copy could not be written");
            return Used::PlaceFailed;
          }
        }
        // QSettings does not tell a write the disk cut short: the copy is
        // read back and must hold every key as set.
        QByteArray written;
        if (files::readOwnFile(copy, files::kSettingsFileMaxBytes, &written, error) != files::FileAt::Regular)
          return Used::PlaceFailed;
        if (!parse(written, result, error)) return Used::PlaceFailed;
        if (*result != wanted) {
          *error = QStringLiteral("the working copy was not written whole");
          return Used::PlaceFailed;
        }
        out = written;
        return Used::Done;
      },
      why);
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
