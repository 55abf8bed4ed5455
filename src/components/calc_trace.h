#pragma once
// The calculation trace: every progress line of a component calculation
// and of the developer checks goes through log() (DebugLog), which can also
// show the line, ask whether to go on, and stop at a chosen break text.
//
// The trace file is CCBomDebug.txt in the per-user data folder. open()
// starts a run and answers the trace handle (-1 when no file is set);
// close() writes the run's lines to the file, one per line ending in CR LF,
// and with show hands the file to the viewer. Each write puts a new regular
// file in place of whatever had the name; a write that fails is said once,
// in a message naming the file and the reason, and leaves the old trace.
// The lines of the current run are also kept in memory for the developer
// tools and for tests.
//
// A long series of runs (the self-test) can hold the writes: each close()
// then keeps its run's lines, and the last run kept is written when the hold
// ends, so the file ends as it would have, without being rewritten per run.
// A run closed with show is written at once, as the viewer reads the file.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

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
  TraceState* state() const { return state_; }

  // Where close() writes the trace ("" writes none) and what shows a file
  // (TextfileViewer.ShowFile).
  void setFile(const QString& path) { file_ = path; }
  const QString& file() const { return file_; }
  void setViewer(std::function<void(const QString& file)> show) { viewer_ = std::move(show); }

  // DebugLog: with show a box (Yes/No when ask, else OK) whose answer is
  // returned; 0 when nothing was shown.
  int log(const QString& text, bool show = false, bool ask = false);
  // A trace line only.
  void line(const QString& text) { log(text, false, false); }

  // OpenDebugLog: clears the lines and answers the handle, 0 with a trace
  // file, -1 without.
  int open();
  // CloseDebugLog: for a handle >= 0 writes the file and, with show, shows
  // it. Answers -1, the caller's new handle.
  int close(int handle, bool show);

  // Holds the file's writes (true) or writes the last run held (false).
  void holdWrites(bool hold);

  // Lines of the current run; cleared by open() and clear(). Keeping them
  // can be switched off where nobody reads them (nor a file is written).
  const QStringList& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  void setKeepLines(bool keep) { keepLines_ = keep; }

 private:
  Messenger* messenger_;
  TraceState* state_;
  QString file_;
  std::function<void(const QString&)> viewer_;
  QStringList lines_;
  bool keepLines_ = true;
  bool holdWrites_ = false;
  std::optional<QStringList> heldLines_;  // the last run closed while held

  bool write(const QStringList& lines) const;
};

}  // namespace orv::components
