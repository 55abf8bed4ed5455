#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRectF>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "display/drawing_file.h"
#include "display/drawing_paths.h"
#include "display/drawings.h"
#include "magnetics_drawings.h"

using namespace orv;
using display::Drawings;

namespace {

const QString kCommitted = QStringLiteral(ORV_SOURCE_DIR "/data/graphics/schematic");
const QString kDatabase = QStringLiteral(ORV_BIN_DIR "/Data/ORV.db");
const QStringList kFolders = {QStringLiteral("inductor"), QStringLiteral("transformer"),
                              QStringLiteral("corediagrams")};

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The committed files of the magnetics folders, by path under the
// drawings folder.
QStringList committedFiles() {
  QStringList out;
  for (const QString& folder : kFolders) {
    QDirIterator it(QDir(kCommitted).filePath(folder), QDir::Files);
    while (it.hasNext()) out << folder + QLatin1Char('/') + QFileInfo(it.next()).fileName();
  }
  out.sort();
  return out;
}

struct Shapes {
  std::vector<QRectF> rects;
  std::vector<QPointF> points;  // line ends, text anchors, circle centres
  QStringList faults;           // what breaks the drawing contract
};

// Reads the elements of a drawing as the contract allows them.
Shapes shapesOf(const QByteArray& svg) {
  static const QStringList allowed = {"svg", "path", "line", "polyline", "polygon", "rect",
                                      "circle", "ellipse", "text", "tspan"};
  Shapes s;
  QXmlStreamReader xml(svg);
  const auto num = [&](const char* a) { return xml.attributes().value(QLatin1String(a)).toDouble(); };
  while (!xml.atEnd()) {
    const auto t = xml.readNext();
    if (t == QXmlStreamReader::DTD) s.faults << "document type";
    if (t != QXmlStreamReader::StartElement) continue;
    const QString name = xml.name().toString();
    if (!allowed.contains(name)) s.faults << "element " + name;
    for (const QXmlStreamAttribute& a : xml.attributes()) {
      const QString an = a.name().toString(), v = a.value().toString();
      if (an == "transform" && !v.trimmed().startsWith("translate")) s.faults << "transform " + v;
      if (an == "href" || v.contains("url(")) s.faults << "reference " + v;
    }
    if (name == "rect") s.rects.emplace_back(num("x"), num("y"), num("width"), num("height"));
    if (name == "line") {
      s.points.emplace_back(num("x1"), num("y1"));
      s.points.emplace_back(num("x2"), num("y2"));
    }
    if (name == "text") s.points.emplace_back(num("x"), num("y"));
    if (name == "circle") s.points.emplace_back(num("cx"), num("cy"));
  }
  if (xml.hasError()) s.faults << xml.errorString();
  return s;
}

}  // namespace

TEST(MagneticsDrawings, TheCommittedFilesAreTheGeneratorsOutput) {
  QString error;
  const auto cores = drawings::catalogueCores(kDatabase, &error);
  ASSERT_TRUE(cores) << error.toStdString();
  const auto files = drawings::magneticsDrawings(*cores, &error);
  ASSERT_TRUE(files) << error.toStdString();
  QTemporaryDir out;
  ASSERT_TRUE(drawings::writeDrawings(*files, out.path(), &error)) << error.toStdString();
  QStringList made;
  for (const auto& [name, data] : *files) {
    made << name;
    // Written and committed alike, byte for byte (run the tool
    // orv_magnetics_drawings to bring the committed files up to date).
    EXPECT_EQ(readAll(QDir(out.path()).filePath(name)), data) << name.toStdString();
    EXPECT_TRUE(readAll(QDir(kCommitted).filePath(name)) == data) << name.toStdString() << " differs";
  }
  made.sort();
  EXPECT_EQ(committedFiles(), made);
}

TEST(MagneticsDrawings, EveryCatalogueCoreHasItsOutlineAndAnUnknownCoreIsNamed) {
  QString error;
  const auto cores = drawings::catalogueCores(kDatabase, &error);
  ASSERT_TRUE(cores) << error.toStdString();
  ASSERT_GE(cores->size(), 10u);
  for (const drawings::CoreRow& c : *cores)
    EXPECT_FALSE(display::existingDrawing(kCommitted, {"corediagrams", display::coreDiagramName(c.size)}).isEmpty())
        << c.size.toStdString();
  // A core added to the catalogue without its outline stops the generator.
  std::vector<drawings::CoreRow> more = *cores;
  more.push_back({QStringLiteral("PQ 20/16"), 37.6, 62, 0.6, 30, 1, 10});
  EXPECT_FALSE(drawings::magneticsDrawings(more, &error));
  EXPECT_TRUE(error.contains("PQ 20/16")) << error.toStdString();
}

// The outline dimensions and the core table describe the same cores: the
// table's E and EFD formers are 55 % of one bare window (E - F) x D of the
// same mid-tolerance dimensions, an ETD former keeps 60..80 % of it, and
// the centre leg and the back of a half carry the flux of A_e. A wrong
// figure in either table (a window height, a centre-leg thickness) breaks
// one of these.
TEST(MagneticsDrawings, EveryOutlineAgreesWithTheCoreTable) {
  QString error;
  const auto cores = drawings::catalogueCores(kDatabase, &error);
  ASSERT_TRUE(cores) << error.toStdString();
  for (const drawings::CoreRow& c : *cores) {
    SCOPED_TRACE(c.size.toStdString());
    const auto o = drawings::coreOutline(c.size);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->f < o->e && o->e < o->a && o->d < o->b) << "legs and windows out of order";
    const double window = (o->e - o->f) * o->d;
    double leg = o->f * o->c;
    switch (o->shape) {
      case drawings::CoreShape::E:
        EXPECT_NEAR(c.windingArea, 0.55 * window, 0.01 * c.windingArea) << "window " << window;
        break;
      case drawings::CoreShape::Efd:
        EXPECT_NEAR(c.windingArea, 0.55 * window, 0.01 * c.windingArea) << "window " << window;
        EXPECT_GT(o->t, 0);
        EXPECT_LT(o->t, o->c);
        leg = o->f * o->t;
        break;
      case drawings::CoreShape::Etd:
        EXPECT_GE(c.windingArea, 0.6 * window) << "window " << window;
        EXPECT_LE(c.windingArea, 0.8 * window) << "window " << window;
        leg = std::numbers::pi / 4 * o->f * o->f;
        break;
    }
    EXPECT_GE(leg, 0.8 * c.ae) << "centre leg " << leg;
    EXPECT_LE(leg, 1.1 * c.ae) << "centre leg " << leg;
    const double back = (o->b - o->d) * o->c;
    EXPECT_GE(back, 0.45 * c.ae) << "back " << back;
    EXPECT_LE(back, 0.65 * c.ae) << "back " << back;
  }
}

TEST(MagneticsDrawings, EveryFileKeepsToTheDrawingContract) {
  const QStringList files = committedFiles();
  ASSERT_EQ(files.size(), 7 + 16);  // the winding drawings and one outline per core
  for (const QString& name : files) {
    const QByteArray svg = readAll(QDir(kCommitted).filePath(name));
    const auto drawing = display::DrawingFile::load(QDir(kCommitted).filePath(name));
    ASSERT_TRUE(drawing) << name.toStdString();
    EXPECT_EQ(drawing->viewBox().topLeft(), QPointF(0, 0)) << name.toStdString();
    EXPECT_EQ(shapesOf(svg).faults, QStringList()) << name.toStdString();
    if (name.startsWith("corediagrams/")) {
      // Each outline fits the room the winding drawings leave for it.
      EXPECT_EQ(drawing->viewBox().size(), QSizeF(drawings::kCoreOutlineWidth, drawings::kCoreOutlineHeight)) << name.toStdString();
    }
  }
}

TEST(MagneticsDrawings, EveryLabelIsCentredInABoxThatHoldsItAndTheCoreRoomIsFree) {
  const Drawings::InductorValues v;
  struct Case {
    const char* file;
    std::vector<Drawings::Label> labels;
    bool coreRoom;
  };
  const std::vector<Case> cases = {
      {"inductor/LRES Current Mode.svg", Drawings::lresLabels("SLCM", "Current Mode", v), true},
      {"inductor/LRES Voltage Mode.svg", Drawings::lresLabels("SLVM", "Voltage Mode", v), true},
      {"inductor/LRES DLSVM.svg", Drawings::lresLabels("DLSVM", "Voltage Mode", v), true},
      {"inductor/LRES Balance Transformer.svg", Drawings::lresLabels("DLPVMB", "Voltage Mode", v), true},
      {"inductor/LPFC.svg", Drawings::pfcLabels(v), true},
      {"transformer/Transformer.svg", Drawings::transformerLabels({}), true},
      {"transformer/Balance Transformer.svg", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Shapes s = shapesOf(readAll(QDir(kCommitted).filePath(QLatin1String(c.file))));
    ASSERT_FALSE(s.rects.empty());
    std::vector<QRectF> boxes;
    for (const Drawings::Label& l : c.labels) {
      // The viewer draws the label centred on (x, y), as high as the font's
      // line (about 1.15 of its size, 20 twips to the point).
      const auto box = std::find_if(s.rects.begin(), s.rects.end(), [&](const QRectF& r) {
        return std::abs(r.center().x() - l.x) <= 1 && std::abs(r.center().y() - l.y) <= 1;
      });
      ASSERT_NE(box, s.rects.end()) << "no box centred on " << l.x << ", " << l.y;
      EXPECT_GE(box->height(), 1.15 * l.size * 20) << l.x << ", " << l.y;
      EXPECT_GE(box->width(), 1500) << l.x << ", " << l.y;
      boxes.push_back(*box);
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const QRectF both = boxes[i].intersected(boxes[j]);
        EXPECT_TRUE(both.width() <= 1 || both.height() <= 1) << "boxes " << i << " and " << j << " overlap";
      }
    if (!c.coreRoom) continue;
    // Nothing but the room's own frame is drawn where the core outline goes.
    const QRectF room(Drawings::kCoreX + 1, Drawings::kCoreY + 1, drawings::kCoreOutlineWidth - 2,
                      drawings::kCoreOutlineHeight - 2);
    for (const QPointF& p : s.points) EXPECT_FALSE(room.contains(p)) << p.x() << ", " << p.y();
    for (const QRectF& r : s.rects)
      // (the sheet's frame goes round it)
      EXPECT_TRUE(r == room.adjusted(-1, -1, 1, 1) || r.contains(room) || !r.intersects(room))
          << r.x() << ", " << r.y() << " " << r.width() << " x " << r.height();
  }
}
