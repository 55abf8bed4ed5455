#include "components/calc_trace.h"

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

int openDebugLog() { return -1; }

int closeDebugLog(int, bool) { return -1; }

}  // namespace orv::components
