// The trace routine: boxes, answers and the break text.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "components/calc_trace.h"
#include "core/services/messenger.h"
#include "scripted_messenger.h"

using namespace orv;
using namespace orv::components;

TEST(CalcTrace, ShowAskAndBreak) {
  test::ScriptedMessenger messenger;
  TraceState state;
  Trace trace(&messenger, &state);
  EXPECT_EQ(trace.log("quiet"), 0);
  EXPECT_TRUE(messenger.shown().empty());
  EXPECT_EQ(trace.log("shown", true), msg::OkPressed);
  messenger.answer(msg::No);
  EXPECT_EQ(trace.log("go on?", true, true), msg::No);

  state.breakMessage = "stop here";
  messenger.clear();
  trace.log("do not stop here");
  EXPECT_TRUE(messenger.shown().empty());
  trace.log("stop here");
  ASSERT_EQ(messenger.shown().size(), 1u);
  EXPECT_EQ(messenger.shown()[0].text, "Breakpoint 'stop here'");
  EXPECT_EQ(trace.lines().size(), 5);

  // Without a trace file there is no handle, and closing -1 shows nothing.
  EXPECT_EQ(trace.open(), -1);
  bool viewed = false;
  trace.setViewer([&](const QString&) { viewed = true; });
  EXPECT_EQ(trace.close(-1, true), -1);
  EXPECT_FALSE(viewed);
}

// The run's lines reach the file, CR LF each, and only a shown close opens
// the viewer; a file that cannot be written is not shown as this run's.
TEST(CalcTrace, TraceFileAndViewer) {
  QTemporaryDir dir;
  Trace trace(nullptr, nullptr);
  trace.setFile(dir.filePath("CCBomDebug.txt"));
  QStringList viewed;
  trace.setViewer([&](const QString& f) { viewed << f; });

  trace.log("old run");
  int handle = trace.open();
  EXPECT_GE(handle, 0);
  trace.line("first");
  trace.line("");
  trace.line("last");
  EXPECT_EQ(trace.close(handle, false), -1);
  EXPECT_TRUE(viewed.isEmpty());
  QFile f(trace.file());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("first\r\n\r\nlast\r\n"));
  f.close();

  handle = trace.open();
  trace.line("stopped");
  trace.close(handle, true);
  EXPECT_EQ(viewed, QStringList{trace.file()});

  trace.setFile(dir.filePath("no-such-folder/CCBomDebug.txt"));
  handle = trace.open();
  trace.close(handle, true);
  EXPECT_EQ(viewed.size(), 1);
}

// Held writes: the file keeps what it had until the hold ends, then holds
// the last run closed; a shown run is written at once for the viewer.
TEST(CalcTrace, HeldWritesLeaveTheLastRunOnFile) {
  QTemporaryDir dir;
  Trace trace(nullptr, nullptr);
  trace.setFile(dir.filePath("CCBomDebug.txt"));
  QStringList viewed;
  const auto onFile = [&] {
    QFile f(trace.file());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("none");
  };
  trace.setViewer([&](const QString&) { viewed << onFile(); });
  const auto run = [&](const char* text, bool show) {
    const int handle = trace.open();
    trace.line(text);
    trace.close(handle, show);
  };

  run("before", false);
  trace.holdWrites(true);
  run("one", false);
  run("two", false);
  EXPECT_EQ(onFile(), "before\r\n");
  run("stopped", true);
  EXPECT_EQ(viewed, QStringList{"stopped\r\n"});
  run("three", false);
  trace.open();
  trace.line("never closed");
  trace.holdWrites(false);
  EXPECT_EQ(onFile(), "three\r\n");

  // A hold with nothing closed in it leaves the file alone.
  trace.holdWrites(true);
  trace.holdWrites(false);
  EXPECT_EQ(onFile(), "three\r\n");
}
