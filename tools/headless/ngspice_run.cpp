/*
 * Runs ngspice as child processes, one per job, and hands back the text of the files they wrote. A
 * single run is a batch of one: runNgspiceAll starts the processes first and then collects them in
 * job order against one shared clock. A job's failure is recorded in its own outcome and does not
 * stop the others. wrdataRows then turns the text of an output file into numbers.
 */
#include "headless/ngspice_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace orv::headless {

QString ngspicePath() { return QStandardPaths::findExecutable(QStringLiteral("ngspice")); }

std::optional<QHash<QString, QString>> runNgspice(const QString& netlist, const QStringList& outputs,
                                                  QString* error, int timeoutMs) {
  // One job gives exactly one outcome, so front() exists on each path through runNgspiceAll.
  NgspiceOutcome out = std::move(runNgspiceAll({{netlist, outputs}}, timeoutMs).front());
  // Must point to a string when a run can fail; a successful run leaves it as it was.
  if (!out.files) *error = out.error;
  return std::move(out.files);
}

std::vector<NgspiceOutcome> runNgspiceAll(const std::vector<NgspiceJob>& jobs, int timeoutMs) {
  std::vector<NgspiceOutcome> outcomes(jobs.size());
  const QString program = ngspicePath();
  if (program.isEmpty()) {
    for (NgspiceOutcome& o : outcomes) o.error = QStringLiteral("ngspice is not installed");
    return outcomes;
  }
  // Members are destroyed in reverse order: the process goes first, and only then is the folder it
  // works in removed.
  struct Running {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QProcess> process;
  };
  std::vector<Running> running(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Running& r = running[i];
    r.dir = std::make_unique<QTemporaryDir>();
    QFile net(r.dir->filePath(QStringLiteral("circuit.cir")));
    if (!r.dir->isValid() || !net.open(QIODevice::WriteOnly | QIODevice::Text)) {
      outcomes[i].error = QStringLiteral("cannot write the netlist");
      continue;
    }
    net.write(jobs[i].netlist.toLatin1());
    net.close();
    r.process = std::make_unique<QProcess>();
    r.process->setWorkingDirectory(r.dir->path());
    // Into a file: a pipe that nobody reads while another run is waited
    // for would stall ngspice once it is full.
    r.process->setProcessChannelMode(QProcess::MergedChannels);
    r.process->setStandardOutputFile(r.dir->filePath(QStringLiteral("ngspice.log")));
    r.process->start(program, {QStringLiteral("-b"), QStringLiteral("circuit.cir")});
  }
  QElapsedTimer clock;
  clock.start();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Running& r = running[i];
    if (!r.process) continue;
    // What is left of the common budget: with 60000 ms and 45000 already spent on earlier jobs,
    // this one may take 15000 more.
    const int left = static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed()));
    // The exit code is not consulted; a run that ends normally but failed is noticed by its absent
    // output file.
    if (!r.process->waitForFinished(left) || r.process->exitStatus() != QProcess::NormalExit) {
      r.process->kill();
      // Waits for the killed process to be gone before moving on to the next job.
      r.process->waitForFinished();
      outcomes[i].error = QStringLiteral("ngspice did not finish");
      continue;
    }
    QFile logFile(r.dir->filePath(QStringLiteral("ngspice.log")));
    const QString log = logFile.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(logFile.readAll()) : QString();
    QHash<QString, QString> files;
    bool complete = true;
    for (const QString& name : jobs[i].outputs) {
      QFile f(r.dir->filePath(name));
      if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        outcomes[i].error = QStringLiteral("ngspice wrote no \"%1\":\n").arg(name) + log;
        complete = false;
        break;
      }
      files.insert(name, QString::fromLatin1(f.readAll()));
    }
    // Set only when each named file was read, so a caller does not get a partial set.
    if (complete) outcomes[i].files = std::move(files);
  }
  return outcomes;
}

// Text without any rows gives an empty list, not nullopt, so callers test for both.
std::optional<std::vector<std::vector<double>>> wrdataRows(const QString& text, int vectors) {
  std::vector<std::vector<double>> rows;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList cols = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (cols.isEmpty()) continue;
    // With two vectors a row is "t v1 t v2", at least four numbers, and the values sit at indexes
    // 1 and 3. Further columns are kept, but they too must be numbers.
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

}  // namespace orv::headless
