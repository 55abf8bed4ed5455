#include "components/calc_trace.h"

#include <QDateTime>
#include <QDir>

#include "core/files.h"
#include "core/services/messenger.h"
#include "core/si.h"

namespace orv::components {

TraceArg TraceArg::text(const Value& v) {
  if (v.isNull()) (void)v.toText();
  return {Form::ValueText, v};
}
TraceArg TraceArg::textOrEmpty(const Value& v) { return {Form::ValueTextOrEmpty, v}; }
TraceArg TraceArg::scaled(const Value& v) { return {Form::Scaled, v}; }
TraceArg TraceArg::prefix(const Value& v) { return {Form::Prefix, v}; }
TraceArg TraceArg::typeName(const Value& v) { return {Form::TypeName, v}; }
TraceArg TraceArg::localTime(qint64 msecs, const QString& format) { return {Form::LocalTime, format, msecs}; }
TraceArg TraceArg::localDate(qint64 msecs, const QString& format) { return {Form::LocalDate, format, msecs}; }

QString TraceArg::toString() const {
  switch (form_) {
    case Form::Text: return value_.toText();
    case Form::Number: return QString::number(number_);
    case Form::ValueText: return value_.toText();
    case Form::ValueTextOrEmpty: return value_.toTextOrEmpty();
    case Form::Scaled: return si::scaleValue(value_).toTextOrEmpty();
    case Form::Prefix: return si::prefix(value_);
    case Form::TypeName: return value_.typeName();
    case Form::LocalTime: return QDateTime::fromMSecsSinceEpoch(number_).time().toString(value_.toText());
    case Form::LocalDate: return QDateTime::fromMSecsSinceEpoch(number_).date().toString(value_.toText());
  }
  return {};
}

QString Trace::Entries::text(const Entry& e) const {
  if (e.count == 0) return e.format;
  const TraceArg* a = args.data() + e.first;
  if (e.chained) {
    QString out = e.format;
    for (int i = 0; i < e.count; ++i) out = a[i].isNumber() ? out.arg(a[i].number()) : out.arg(a[i].toString());
    return out;
  }
  QString t[9];
  for (int i = 0; i < e.count; ++i) t[i] = a[i].toString();
  switch (e.count) {
    case 1: return e.format.arg(t[0]);
    case 2: return e.format.arg(t[0], t[1]);
    case 3: return e.format.arg(t[0], t[1], t[2]);
    case 4: return e.format.arg(t[0], t[1], t[2], t[3]);
    case 5: return e.format.arg(t[0], t[1], t[2], t[3], t[4]);
    case 6: return e.format.arg(t[0], t[1], t[2], t[3], t[4], t[5]);
    case 7: return e.format.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
    case 8: return e.format.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]);
    default: return e.format.arg(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]);
  }
}

int Trace::log(const QString& text, bool show, bool ask) {
  int answer = 0;
  if (show && messenger_) answer = messenger_->msg(QString(), text, ask ? msg::YesNo : msg::Ok);
  if (keepLines_) run_.entries.push_back({text});
  if (state_ && !state_->breakMessage.isEmpty() && text == state_->breakMessage && messenger_)
    messenger_->msg(QString(), QStringLiteral("Breakpoint '%1'").arg(text), msg::Ok);
  return answer;
}

void Trace::breakAt(const QString& format, bool chained, std::initializer_list<TraceArg> args) {
  Entries one;
  one.args = args;
  const QString text = one.text({format, 0, quint16(args.size()), chained});
  if (text == state_->breakMessage && messenger_)
    messenger_->msg(QString(), QStringLiteral("Breakpoint '%1'").arg(text), msg::Ok);
}

const QStringList& Trace::lines() const {
  for (size_t i = size_t(lines_.size()); i < run_.entries.size(); ++i) lines_.append(run_.text(run_.entries[i]));
  return lines_;
}

void Trace::clear() {
  if (held_ == Held::InRun) {
    std::swap(run_, kept_);
    kept_.entries.resize(heldCount_);
    held_ = Held::Kept;
  }
  run_.entries.clear();
  run_.args.clear();
  lines_.clear();
}

int Trace::open() {
  clear();
  return file_.isEmpty() || !keepLines_ ? -1 : 0;
}

int Trace::close(int handle, bool show) {
  if (handle < 0 || file_.isEmpty()) return -1;
  if (holdWrites_ && !show) {
    held_ = Held::InRun;
    heldCount_ = run_.entries.size();
    return -1;
  }
  held_ = Held::None;
  if (write(run_, run_.entries.size()) && show && viewer_) viewer_(file_);
  return -1;
}

void Trace::holdWrites(bool hold) {
  holdWrites_ = hold;
  if (hold || held_ == Held::None) return;
  if (!file_.isEmpty()) write(held_ == Held::InRun ? run_ : kept_, held_ == Held::InRun ? heldCount_ : kept_.entries.size());
  held_ = Held::None;
}

bool Trace::write(const Entries& lines, size_t count) const {
  QByteArray data;
  for (size_t i = 0; i < count; ++i) {
    data += lines.text(lines.entries[i]).toUtf8();
    data += "\r\n";
  }
  // The trace is the program's own scratch file under a fixed name, so it
  // is never opened in place: a FIFO there would hang every run, a link
  // would have its target overwritten, and a disk that fills up would cut
  // the old trace short. Written without the disk sync that guards a user's
  // file. A trace that cannot be written is not shown (the viewer would
  // show the last run's file as if it were this one's) and is said once,
  // by the run whose lines it would have held.
  QString why;
  if (files::writeOwnFile(file_, data, &why)) return true;
  if (messenger_)
    messenger_->msg(QString(),
                    QStringLiteral("Could not write the calculation trace.\u00ac") + QDir::toNativeSeparators(file_) +
                        QStringLiteral(" : ") + why,
                    msg::Ok);
  return false;
}

}  // namespace orv::components
