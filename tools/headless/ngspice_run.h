#pragma once
// ngspice in batch mode, the independent check of circuit numbers: a
// netlist is run in a temporary folder and the files its control block
// writes (wrdata) are read back.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace orv::headless {

// The ngspice program, or "" when it is not installed.
QString ngspicePath();

// Runs `ngspice -b` on the netlist and returns the text of each output file
// by name; nullopt with a reason in *error when it cannot be run or a file
// is missing (the reason then holds ngspice's own output).
// ngspice is stopped after timeoutMs.
std::optional<QHash<QString, QString>> runNgspice(const QString& netlist, const QStringList& outputs,
                                                  QString* error, int timeoutMs = 60000);

// One netlist and the files its control block writes.
struct NgspiceJob {
  QString netlist;
  QStringList outputs;
};
// The files of one job by name, or nullopt with the reason in error.
struct NgspiceOutcome {
  std::optional<QHash<QString, QString>> files;
  QString error;
};
// Runs every job at once, each ngspice in a folder of its own, and waits
// for all of them, together at most timeoutMs; the outcomes are in the
// order of the jobs.
std::vector<NgspiceOutcome> runNgspiceAll(const std::vector<NgspiceJob>& jobs, int timeoutMs = 60000);

// The rows of a wrdata file: wrdata writes the scale before every vector
// ("f v1 f v2 ..."), so a row of n vectors has 2n numbers. Nullopt when a
// row has fewer than 2 * vectors numbers or one is no number.
std::optional<std::vector<std::vector<double>>> wrdataRows(const QString& text, int vectors);

}  // namespace orv::headless
