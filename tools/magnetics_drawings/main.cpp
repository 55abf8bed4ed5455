// Writes the winding drawings and the catalogue's core outlines:
//   orv_magnetics_drawings <design database> <graphics/schematic folder>
// The files are committed; a test makes them anew and compares.
#include <QCoreApplication>
#include <cstdio>

#include "magnetics_drawings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <ORV.db> <graphics/schematic folder>\n", argv[0]);
    return 2;
  }
  QString error;
  const auto cores = orv::drawings::catalogueCores(QString::fromLocal8Bit(argv[1]), &error);
  const auto files = cores ? orv::drawings::magneticsDrawings(*cores, &error) : std::nullopt;
  if (!files || !orv::drawings::writeDrawings(*files, QString::fromLocal8Bit(argv[2]), &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("%zu drawings written\n", files->size());
  return 0;
}
