#include "components/calc_trace.h"

#include <QDir>

#include "core/files.h"
#include "core/services/messenger.h"

namespace orv::components {

int Trace::log(const QString& text, bool show, bool ask) {
  int answer = 0;
  if (show && messenger_) answer = messenger_->msg(QString(), text, ask ? msg::YesNo : msg::Ok);
  if (keepLines_) lines_.append(text);
  if (state_ && !state_->breakMessage.isEmpty() && text == state_->breakMessage && messenger_)
    messenger_->msg(QString(), QStringLiteral("Breakpoint '%1'").arg(text), msg::Ok);
  return answer;
}

int Trace::open() {
  lines_.clear();
  return file_.isEmpty() || !keepLines_ ? -1 : 0;
}

int Trace::close(int handle, bool show) {
  if (handle < 0 || file_.isEmpty()) return -1;
  if (holdWrites_ && !show) {
    heldLines_ = lines_;
    return -1;
  }
  heldLines_.reset();
  if (write(lines_) && show && viewer_) viewer_(file_);
  return -1;
}

void Trace::holdWrites(bool hold) {
  holdWrites_ = hold;
  if (hold || !heldLines_) return;
  if (!file_.isEmpty()) write(*heldLines_);
  heldLines_.reset();
}

bool Trace::write(const QStringList& lines) const {
  QByteArray data;
  for (const QString& l : lines) {
    data += l.toUtf8();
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
