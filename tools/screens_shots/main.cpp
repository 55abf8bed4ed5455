// Renders the toolbar icons and button pictures as contact sheets, so the
// drawings can be looked at without a desktop session.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

void sheet(const QString& folder, int size, const QString& out) {
  const QStringList files = QDir(folder).entryList({"*.svg"}, QDir::Files, QDir::Name);
  const int cols = 8, cell = size + 24;
  const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
  QImage img(cols * cell, rows * (cell + 14), QImage::Format_ARGB32);
  img.fill(QColor(236, 239, 244));
  QPainter p(&img);
  QFont f("DejaVu Sans");
  f.setPixelSize(9);
  p.setFont(f);
  for (int i = 0; i < files.size(); ++i) {
    const int x = (i % cols) * cell, y = (i / cols) * (cell + 14);
    QSvgRenderer r(QDir(folder).filePath(files[i]));
    r.render(&p, QRectF(x + 12, y + 8, size, size));
    p.drawText(QRect(x, y + size + 10, cell, 14), Qt::AlignCenter, QFileInfo(files[i]).baseName().left(18));
  }
  p.end();
  img.save(out);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(out);
  const QString data = QStringLiteral(ORV_SOURCE_DIR "/data/graphics");
  sheet(data + "/icons", 24, QDir(out).filePath("icons24.png"));
  sheet(data + "/icons", 48, QDir(out).filePath("icons48.png"));
  sheet(data + "/buttons", 104, QDir(out).filePath("buttons.png"));
  return 0;
}
