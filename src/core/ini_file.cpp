#include "core/ini_file.h"

#include "core/files.h"

namespace orv {

IniFile::IniFile(QString path) : path_(std::move(path)) { reload(); }

void IniFile::reload() {
  sections_.clear();
  sections_.push_back({});
  refusal_.clear();
  QByteArray data;
  if (files::readOwnFile(path_, files::kSettingsFileMaxBytes, &data, &refusal_) != files::FileAt::Regular) return;
  // A picture or another file behind the name would be rewritten as text.
  if (!files::isSettingsText(data)) {
    refusal_ = QString::fromLatin1(files::kNotSettingsText);
    return;
  }
  const QString all = QString::fromUtf8(data);
  for (QString raw : all.split(QLatin1Char('\n'))) {
    if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
    const QString t = raw.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
      sections_.push_back({t.mid(1, t.size() - 2).trimmed(), raw, {}});
      continue;
    }
    Line line{raw, {}, {}};
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq > 0 && !t.startsWith(QLatin1Char(';'))) {
      line.key = t.left(eq).trimmed();
      line.value = t.mid(eq + 1).trimmed();
    }
    sections_.back().lines.push_back(std::move(line));
  }
  // A final newline leaves one empty line behind.
  auto& last = sections_.back().lines;
  if (!last.empty() && last.back().raw.isEmpty() && last.back().key.isEmpty()) last.pop_back();
}

IniFile::Section* IniFile::find(const QString& name) {
  for (size_t i = 1; i < sections_.size(); ++i)
    if (sections_[i].name.compare(name, Qt::CaseInsensitive) == 0) return &sections_[i];
  return nullptr;
}

const IniFile::Section* IniFile::find(const QString& name) const {
  return const_cast<IniFile*>(this)->find(name);
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
  if (const Section* s = find(section))
    for (const Line& l : s->lines)
      if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) return l.value;
  return std::nullopt;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
  Section* s = find(section);
  if (!s) {
    sections_.push_back({section, QLatin1Char('[') + section + QLatin1Char(']'), {}});
    s = &sections_.back();
  }
  const QString raw = key + QLatin1Char('=') + value;
  for (Line& l : s->lines)
    if (!l.key.isEmpty() && l.key.compare(key, Qt::CaseInsensitive) == 0) {
      l = {raw, key, value};
      return;
    }
  // New keys go after the section's last key line, before trailing blanks.
  auto at = s->lines.end();
  while (at != s->lines.begin() && std::prev(at)->raw.trimmed().isEmpty()) --at;
  s->lines.insert(at, {raw, key, value});
}

QStringList IniFile::sections() const {
  QStringList out;
  for (size_t i = 1; i < sections_.size(); ++i) out << sections_[i].name;
  return out;
}

QString IniFile::text() const {
  QString out;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) out += sections_[i].header + QLatin1Char('\n');
    for (const Line& l : sections_[i].lines) out += l.raw + QLatin1Char('\n');
  }
  return out;
}

bool IniFile::save(QString* error) const {
  // A file that was not read is not written over with what little was set.
  if (!refusal_.isEmpty()) {
    if (error) *error = refusal_;
    return false;
  }
  return files::writeSettingsFile(path_, text().toUtf8(), files::kSettingsFileMaxBytes, error);
}

}  // namespace orv
