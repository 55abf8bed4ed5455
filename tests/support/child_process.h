#pragma once
// Parts of a test that must run in a process of their own: a second copy of
// the program on the same folders, a writer racing this one. The part is
// registered in the test's file under a name; the test starts this same
// test binary with that name in ORV_TEST_CHILD, and the binary's main runs
// the part in place of its tests, with the arguments it was given.
#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace orv::test {

using ChildPart = std::function<int(const QStringList& args)>;

// Registers a part (at namespace scope: `const bool registered = ...`).
bool registerChildPart(const char* name, ChildPart part);

// For the test mains, once the application object is made: the part's exit
// code when this process was started as one, nullopt otherwise.
std::optional<int> runChildPartIfAsked();

// The part started in a process of its own (output and errors merged);
// started() tells whether it is running.
std::unique_ptr<QProcess> startChildPart(const char* name, const QStringList& args);

// The part run to its end: its exit code (-1 when it did not end in
// `limitMs`, or ended by a signal; it is killed then) and what it wrote.
struct ChildEnd {
  int code = -1;
  QByteArray output;
};
ChildEnd runChildPart(const char* name, const QStringList& args, int limitMs = 60000);

}  // namespace orv::test
