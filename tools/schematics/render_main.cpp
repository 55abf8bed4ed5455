// Renders SVG drawings to PNG files for looking at them:
// render_drawing <width in pixels> <out folder> <file.svg>...
// Run under xvfb-run (or QT_QPA_PLATFORM=offscreen) for the real fonts.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_drawing <width> <out folder> <file.svg>...\n");
    return 2;
  }
  const int width = QByteArray(argv[1]).toInt();
  const QDir out(QString::fromLocal8Bit(argv[2]));
  int failed = 0;
  for (int i = 3; i < argc; ++i) {
    const QString file = QString::fromLocal8Bit(argv[i]);
    QSvgRenderer r(file);
    if (!r.isValid() || width <= 0) {
      std::fprintf(stderr, "%s: not rendered\n", argv[i]);
      ++failed;
      continue;
    }
    const QRectF box = r.viewBoxF();
    QImage img(width, qMax(1, int(width * box.height() / box.width())), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p);
    p.end();
    img.save(out.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".png")));
  }
  return failed ? 1 : 0;
}
