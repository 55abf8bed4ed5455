#include "child_process.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <map>
#include <string>

namespace orv::test {

namespace {
constexpr const char* kVariable = "ORV_TEST_CHILD";

std::map<std::string, ChildPart>& parts() {
  static std::map<std::string, ChildPart> all;
  return all;
}
}  // namespace

bool registerChildPart(const char* name, ChildPart part) {
  parts()[name] = std::move(part);
  return true;
}

std::optional<int> runChildPartIfAsked() {
  const QByteArray name = qgetenv(kVariable);
  if (name.isEmpty()) return std::nullopt;
  const auto it = parts().find(name.toStdString());
  if (it == parts().end()) return 125;  // no such part in this binary
  return it->second(QCoreApplication::arguments().mid(1));
}

std::unique_ptr<QProcess> startChildPart(const char* name, const QStringList& args) {
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kVariable), QString::fromLatin1(name));
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(QCoreApplication::applicationFilePath(), args);
  p->waitForStarted();
  return p;
}

ChildEnd runChildPart(const char* name, const QStringList& args, int limitMs) {
  auto p = startChildPart(name, args);
  ChildEnd end;
  if (!p->waitForFinished(limitMs)) {
    p->kill();
    p->waitForFinished();
  } else if (p->exitStatus() == QProcess::NormalExit) {
    end.code = p->exitCode();
  }
  end.output = p->readAll();
  return end;
}

}  // namespace orv::test
