#include "ngspice_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace orv::test {

QString ngspicePath() { return QStandardPaths::findExecutable(QStringLiteral("ngspice")); }

std::optional<QHash<QString, QString>> runNgspice(const QString& netlist, const QStringList& outputs,
                                                  QString* error, int timeoutMs) {
  const QString program = ngspicePath();
  if (program.isEmpty()) {
    *error = QStringLiteral("ngspice is not installed");
    return std::nullopt;
  }
  QTemporaryDir dir;
  QFile net(dir.filePath(QStringLiteral("circuit.cir")));
  if (!dir.isValid() || !net.open(QIODevice::WriteOnly | QIODevice::Text)) {
    *error = QStringLiteral("cannot write the netlist");
    return std::nullopt;
  }
  net.write(netlist.toLatin1());
  net.close();
  QProcess p;
  p.setWorkingDirectory(dir.path());
  p.start(program, {QStringLiteral("-b"), QStringLiteral("circuit.cir")});
  if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
    p.kill();
    p.waitForFinished();
    *error = QStringLiteral("ngspice did not finish");
    return std::nullopt;
  }
  const QString log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
  QHash<QString, QString> out;
  for (const QString& name : outputs) {
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
      *error = QStringLiteral("ngspice wrote no \"%1\":\n").arg(name) + log;
      return std::nullopt;
    }
    out.insert(name, QString::fromLatin1(f.readAll()));
  }
  return out;
}

std::optional<std::vector<std::vector<double>>> wrdataRows(const QString& text, int vectors) {
  std::vector<std::vector<double>> rows;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList cols = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (cols.isEmpty()) continue;
    if (cols.size() < 2 * vectors) return std::nullopt;
    std::vector<double> row;
    for (const QString& c : cols) {
      bool ok = false;
      row.push_back(c.toDouble(&ok));
      if (!ok) return std::nullopt;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace orv::test
