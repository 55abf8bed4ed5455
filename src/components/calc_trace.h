#pragma once
// The calculation trace: every progress line of a component calculation
// goes through debugLog, which can also show the line, ask whether to go
// on, and stop at a chosen break text. No trace file is written: the open
// routine answers -1 (no file), so a line's only visible effects are the
// boxes callers ask for and the break message. The lines of the current run
// are kept in memory for the developer tools and for tests.
#include <QString>
#include <QStringList>

namespace orv {
class Messenger;
}

namespace orv::components {

// Set by the trace viewer; kept while the program runs.
struct TraceState {
  QString breakMessage;   // a logged text equal to it shows a break box
  QString watchVariable;  // a variable the developer watches
};

class Trace {
 public:
  Trace(Messenger* messenger, TraceState* state) : messenger_(messenger), state_(state) {}
  void setMessenger(Messenger* m) { messenger_ = m; }

  // DebugLog: with show a box (Yes/No when ask, else OK) whose answer is
  // returned; 0 when nothing was shown.
  int log(const QString& text, bool show = false, bool ask = false);
  // A trace line only.
  void line(const QString& text) { log(text, false, false); }

  // Lines of the current run; cleared by clear(). Keeping them can be
  // switched off where nobody reads them.
  const QStringList& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  void setKeepLines(bool keep) { keepLines_ = keep; }

 private:
  Messenger* messenger_;
  TraceState* state_;
  QStringList lines_;
  bool keepLines_ = true;
};

// OpenDebugLog: always -1 (no file is opened).
int openDebugLog();
// CloseDebugLog: closes nothing (no file is ever open) and answers -1.
int closeDebugLog(int handle, bool show);

}  // namespace orv::components
