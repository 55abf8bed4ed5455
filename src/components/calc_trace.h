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
//
// A line can also be given as a format and its arguments (TraceArg); it is
// made into text only when somebody reads it (lines(), the file, a break
// text), with the same result as formatting it at once: a long series of
// runs keeps only the last one's lines, so most lines are never read.
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/value.h"

namespace orv {
class Messenger;
}

namespace orv::components {

// Set by the trace viewer; kept while the program runs.
struct TraceState {
  QString breakMessage;   // a logged text equal to it shows a break box
  QString watchVariable;  // a variable the developer watches
};

// One argument of a trace line, kept as given: a text, a whole number, or
// a value with the text form it is shown in.
class TraceArg {
 public:
  TraceArg(const QString& text) : form_(Form::Text), value_(text) {}
  TraceArg(const char16_t* text) = delete;  // a literal is given as QStringLiteral
  TraceArg(int number) : form_(Form::Number), number_(number) {}
  TraceArg(qint64 number) : form_(Form::Number), number_(number) {}
  // Value::toText(); a Null value raises here, as it does there.
  static TraceArg text(const Value& v);
  // Value::toTextOrEmpty()
  static TraceArg textOrEmpty(const Value& v);
  // si::scaleValue(v).toTextOrEmpty() and si::prefix(v)
  static TraceArg scaled(const Value& v);
  static TraceArg prefix(const Value& v);
  // Value::typeName()
  static TraceArg typeName(const Value& v);
  // The local time or date of an instant (milliseconds since the epoch) in
  // a QTime or QDate format.
  static TraceArg localTime(qint64 msecsSinceEpoch, const QString& format);
  static TraceArg localDate(qint64 msecsSinceEpoch, const QString& format);

  bool isNumber() const { return form_ == Form::Number; }
  qint64 number() const { return number_; }
  QString toString() const;

 private:
  enum class Form : quint8 { Text, Number, ValueText, ValueTextOrEmpty, Scaled, Prefix, TypeName, LocalTime, LocalDate };
  TraceArg(Form form, const Value& v) : form_(form), value_(v) {}
  TraceArg(Form form, const QString& text, qint64 number) : form_(form), number_(number), value_(text) {}
  Form form_;
  qint64 number_ = 0;
  Value value_;  // a text (a format for a time) is kept as a Value too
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
  // A trace line format.arg(a1, a2, ...) of texts, one call with them all
  // (one argument: format.arg(a1)).
  template <class... A>
  void line(const QString& format, const A&... args) {
    add(format, false, args...);
  }
  // A trace line format.arg(a1).arg(a2)..., one call per argument, texts
  // and whole numbers alike.
  template <class... A>
  void lineChained(const QString& format, const A&... args) {
    add(format, true, args...);
  }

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
  const QStringList& lines() const;
  void clear();
  void setKeepLines(bool keep) { keepLines_ = keep; }
  bool keepsLines() const { return keepLines_; }

 private:
  // A line as given: its text, or its format with args_[first, first + count).
  struct Entry {
    QString format;
    quint32 first = 0;
    quint16 count = 0;
    bool chained = false;
  };
  struct Entries {
    std::vector<Entry> entries;
    std::vector<TraceArg> args;
    QString text(const Entry& e) const;
  };

  // A line given as a format and its arguments (line, lineChained).
  template <class... A>
  void add(const QString& format, bool chained, const A&... args) {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 9);
    if (keepLines_) {
      run_.entries.push_back({format, quint32(run_.args.size()), quint16(sizeof...(A)), chained});
      (run_.args.emplace_back(args), ...);
    }
    if (state_ && !state_->breakMessage.isEmpty()) breakAt(format, chained, {TraceArg(args)...});
  }
  // The break box for a line given as a format, when its text is the break text.
  void breakAt(const QString& format, bool chained, std::initializer_list<TraceArg> args);

  Messenger* messenger_;
  TraceState* state_;
  QString file_;
  std::function<void(const QString&)> viewer_;
  Entries run_;
  mutable QStringList lines_;  // the texts of run_'s first lines, made when asked
  bool keepLines_ = true;
  bool holdWrites_ = false;
  // The last run closed while held: run_'s first heldCount_ lines until the
  // next run starts, then kept_ (the two swap their storage, so that no
  // run's lines are copied).
  enum class Held { None, InRun, Kept } held_ = Held::None;
  size_t heldCount_ = 0;
  Entries kept_;

  bool write(const Entries& lines, size_t count) const;
};

}  // namespace orv::components
