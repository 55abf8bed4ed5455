#include "screens/project_format.h"

#include <QLocale>
#include <optional>

#include "core/binary_record.h"
#include "core/forms/window_names.h"

namespace orv::project {

const QStringList& windowNames() {
  static const QStringList names = {
      QLatin1String(window::Simple),     QLatin1String(window::Advanced),
      QLatin1String(window::Inductor),   QLatin1String(window::Transformer),
      QLatin1String(window::Calculator), QLatin1String(window::GraphOperatingPoints),
      QLatin1String(window::GraphTimeDomain),
  };
  return names;
}

bool isControlName(const QString& name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!(letter || (i > 0 && digit))) return false;
  }
  return true;
}

Encoded encodeProject(const ProjectData& d) {
  bin::RecordWriter w;
  w.putByte(static_cast<uint8_t>(d.version));
  w.putLong(d.windowCount);
  for (int32_t id : d.ids) w.putLong(id);
  for (bool v : d.visible) w.putBoolean(v);
  w.putLong(static_cast<int32_t>(d.fields.size()));
  for (const FieldRecord& f : d.fields) {
    w.putByte(static_cast<uint8_t>(f.window));
    w.putString32(f.name);
    w.putLong(f.index);
    w.putBoolean(f.fixed);
    w.putString64(f.value);
  }
  w.putLong(static_cast<int32_t>(d.combos.size()));
  for (const ComboRecord& c : d.combos) {
    w.putByte(static_cast<uint8_t>(c.window));
    w.putString32(c.name);
    w.putLong(c.index);
    w.putLong(c.selected);
  }
  return {w.bytes(), w.replacedCharacters(), w.truncatedFields()};
}

namespace {

DecodeError incomplete(qint64 size, qint64 wanted) {
  return {QStringLiteral("The file is incomplete: it holds %1 bytes where its records need %2.")
              .arg(size)
              .arg(wanted)};
}

// The common start of both record kinds: window number and control name.
std::optional<DecodeError> readTarget(bin::RecordReader& r, int& window, QString& name, int version,
                                      const char* what, qsizetype number) {
  window = r.getByte();
  name = r.getString32();
  if (window >= kWindowCount)
    return DecodeError{QStringLiteral("Its %1 record %2 names window number %3, which does not exist.")
                           .arg(QLatin1String(what))
                           .arg(number + 1)
                           .arg(window)};
  if (!isControlName(name))
    return DecodeError{
        QStringLiteral("Its %1 record %2 has no valid control name.").arg(QLatin1String(what)).arg(number + 1)};
  // Version 1 files name this switch by its former name.
  if (version == 1 && name == QLatin1String("QL4035_DCOMP")) name = QStringLiteral("QL4030_DCOMP");
  return std::nullopt;
}

// Files written while the transformer's flux field held tesla under its "mT"
// label hold a number below 1 there (0.2 for 0.2 T). No ferrite transformer
// is designed for 1 mT or less, so such a number is that tesla figure and is
// read in mT: the project designs the flux it was saved with.
void readFluxFieldInMilliTesla(FieldRecord& f) {
  static const int transformer = windowNames().indexOf(QLatin1String(window::Transformer));
  if (f.window != transformer || f.name != QLatin1String("tfr_peakfluxdensity")) return;
  bool ok = false;
  const double x = QLocale::c().toDouble(f.value.trimmed(), &ok);
  if (ok && x > 0 && x < 1) f.value = QString::number(x * 1000, 'g', 7);
}

}  // namespace

std::variant<ProjectData, DecodeError> decodeProject(const QByteArray& bytes) {
  const qint64 size = bytes.size();
  if (size < 1) return DecodeError{QStringLiteral("The file is empty.")};
  ProjectData d;
  d.version = static_cast<uint8_t>(bytes[0]);
  if (d.version != 1 && d.version != 2)
    return DecodeError{QStringLiteral("It is not an Orvane project file (format %1).").arg(d.version)};
  if (size < kHeaderSize + 4) return incomplete(size, kHeaderSize + 4);

  bin::RecordReader r(bytes);
  r.getByte();
  d.windowCount = r.getLong();
  for (int32_t& id : d.ids) id = r.getLong();
  for (bool& v : d.visible) v = r.getBoolean();

  const int32_t n = r.getLong();
  if (n < 0) return DecodeError{QStringLiteral("It announces a negative number of values.")};
  const qint64 afterFields = kHeaderSize + 4 + qint64(n) * kFieldRecordSize;
  if (size < afterFields + 4) return incomplete(size, afterFields + 4);
  d.fields.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    FieldRecord f;
    if (auto e = readTarget(r, f.window, f.name, d.version, "value", i)) return *e;
    f.index = r.getLong();
    f.fixed = r.getBoolean();
    f.value = r.getString64();
    readFluxFieldInMilliTesla(f);
    d.fields.push_back(std::move(f));
  }

  const int32_t m = r.getLong();
  if (m < 0) return DecodeError{QStringLiteral("It announces a negative number of lists.")};
  const qint64 total = afterFields + 4 + qint64(m) * kComboRecordSize;
  if (size < total) return incomplete(size, total);
  if (size > total)
    return DecodeError{QStringLiteral("It holds %1 bytes more than its records; it is damaged or not a project file.")
                           .arg(size - total)};
  d.combos.reserve(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    ComboRecord c;
    if (auto e = readTarget(r, c.window, c.name, d.version, "list", i)) return *e;
    c.index = r.getLong();
    c.selected = r.getLong();
    d.combos.push_back(std::move(c));
  }
  return d;
}

}  // namespace orv::project
