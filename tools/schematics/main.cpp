// Composes the circuit diagram of every design the catalogue offers from
// the stage fragments and writes them where the schematic viewer opens
// them: compose_schematics <fragments folder> <drawings folder>, the second
// being data/graphics/schematic/ic. Only ICs with fragments are composed.
// compose_schematics --list prints each drawing's stages and designators.
// Ends with status 1, writing nothing, when a drawing's designators and its
// bill of materials disagree or a part's terminal touches no net.
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

#include "offered_diagrams.h"
#include "headless/headless_app.h"

using namespace orv;

int main(int argc, char** argv) {
  QCoreApplication qapp(argc, argv);
  const bool list = argc == 2 && QByteArray(argv[1]) == "--list";
  if (argc != 3 && !list) {
    std::fprintf(stderr, "usage: compose_schematics <fragments folder> <drawings folder>\n");
    return 2;
  }

  headless::HeadlessApp headless(headless::HeadlessApp::Messages::Silent);
  if (!headless.start()) {
    std::fprintf(stderr, "the program did not start on %s\n", qPrintable(headless.paths().programDir()));
    return 1;
  }
  AppModel& model = headless.model();
  QStringList errors;
  const std::vector<schematics::DiagramSpec> specs = schematics::offeredDiagrams(model, &errors);
  if (list) {
    for (const schematics::DiagramSpec& spec : specs)
      std::printf("%s\t%s %s %s\t%s\n", qPrintable(spec.name), qPrintable(spec.ic), qPrintable(spec.inputKey),
                  qPrintable(spec.configCode), qPrintable(spec.references.join(QLatin1Char(' '))));
    for (const QString& e : errors) std::fprintf(stderr, "%s\n", qPrintable(e));
    return errors.isEmpty() ? 0 : 1;
  }
  const QString fragments = QString::fromLocal8Bit(argv[1]);
  const QDir target(QString::fromLocal8Bit(argv[2]));
  std::vector<std::pair<QString, QByteArray>> files;
  for (const schematics::DiagramSpec& spec : specs) {
    if (!QDir(fragments).exists(spec.ic)) continue;
    schematics::Composed c = schematics::compose(fragments, spec);
    errors << c.errors;
    if (c.errors.isEmpty())
      for (const QString& e : schematics::readNetlist(c.svg).problems) errors << spec.name + ": " + e;
    files.emplace_back(spec.ic + QLatin1Char('/') + spec.name + QStringLiteral(".svg"), std::move(c.svg));
  }
  for (const QString& e : errors) std::fprintf(stderr, "%s\n", qPrintable(e));
  if (!errors.isEmpty()) return 1;
  for (const auto& [name, svg] : files) {
    target.mkpath(QFileInfo(name).path());
    QSaveFile out(target.filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(svg) != svg.size() || !out.commit()) {
      std::fprintf(stderr, "could not write %s\n", qPrintable(target.filePath(name)));
      return 1;
    }
  }
  std::printf("%zu of %zu circuit diagrams composed\n", files.size(), specs.size());
  return 0;
}
