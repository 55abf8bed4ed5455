// The magnetics drawings after Design Ballast, as the viewer shows them:
// drawings_shots <output folder>. The default design gives the resonant and
// PFC inductors; the same design on the 24 V DC input gives the
// transformer; each also opens its circuit diagram. Each viewer is saved
// as its window and as the whole composition. Run it under xvfb-run for
// the fonts.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include "catalogue/browser_control.h"
#include "core/item_kind.h"
#include "display/drawing_file.h"
#include "display/drawing_paths.h"
#include "display/image_display.h"
#include "gui/image_display_window.h"
#include "gui/toolbar_icons.h"
#include "screens/simple_screen.h"
#include "headless/headless_app.h"
#include "shot_support/window_shots.h"

using namespace orv;

namespace {

// The composition at print scale 0.1 (one pixel per 10 twips) on white.
void saveWhole(const display::ImageDisplay& v, const QString& dir, const QString& name) {
  double w = 0, h = 0;
  for (const display::ImageLayer& l : v.layers()) {
    w = std::max(w, l.picture->widthTwips() + l.xoffset);
    h = std::max(h, l.picture->heightTwips() + l.yoffset);
  }
  const double s = 0.1, border = 300 * s;
  // The print path adds the viewer's 300 border unscaled.
  QImage img(static_cast<int>(w * s + 600 + border), static_cast<int>(h * s + 600 + border), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  v.renderImageDetails(p, true, 0, 0, 0, 0, s);
  p.end();
  img.save(QDir(dir).filePath(name));
}

// The file of a viewer's first layer.
QString mainFile(const display::ImageDisplay& v) {
  return v.layers().empty() ? QString() : QFileInfo(v.layers().front().picture->path()).fileName();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  shots::useWindowFont();
  const QString out = shots::outputFolder(argc, argv);
  headless::HeadlessApp headless;
  if (!headless.start()) return 1;
  AppModel& model = headless.model();
  AppScreens& screens = headless.screens();
  const gui::ToolbarIcons icons(headless.assetsDir());
  const auto shoot = [&](AppScreens::Viewer which, const char* name) {
    display::ImageDisplay& v = screens.viewer(which);
    if (v.layers().empty()) {
      qWarning("%s: nothing shown", name);
      return;
    }
    gui::ImageDisplayWindow window(v, nullptr, &icons);
    window.resize(1000, 1200);
    shots::save(window, out, QStringLiteral("%1_window.png").arg(QLatin1String(name)));
    saveWhole(v, out, QStringLiteral("%1_whole.png").arg(QLatin1String(name)));
  };
  // Every magnetics drawing file alone, at 1 pixel per 10 twips.
  const QString dir = display::drawingsDir(headless.assetsDir());
  for (const char* folder : {"inductor", "transformer", "corediagrams"}) {
    const QDir d(QDir(dir).filePath(QLatin1String(folder)));
    for (const QString& f : d.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
      const auto drawing = display::DrawingFile::load(d.filePath(f));
      if (!drawing) {
        qWarning("%s: not a drawing", qPrintable(f));
        continue;
      }
      QImage img(static_cast<int>(drawing->widthTwips() / 10), static_cast<int>(drawing->heightTwips() / 10),
                 QImage::Format_RGB32);
      img.fill(Qt::white);
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing);
      drawing->render(p, QRectF(0, 0, img.width(), img.height()));
      p.end();
      QString name = f;
      name.chop(4);
      img.save(QDir(out).filePath(QStringLiteral("file_%1_%2.png").arg(QLatin1String(folder), name)));
    }
  }
  if (!screens.simple().calculateSimple()) return 2;
  screens.drawings().showLres();
  screens.drawings().showPfc();
  shoot(AppScreens::LresViewer, "lres");
  shoot(AppScreens::PfcViewer, "pfc");
  screens.drawings().showSchematic();
  shoot(AppScreens::SchematicViewer, "schematic");
  // The other resonant-inductor drawings: each configuration of the
  // default design whose drawing has not been shot yet.
  catalogue::BrowserControl& cat = model.catalogue();
  QStringList shot{mainFile(screens.viewer(AppScreens::LresViewer))};
  cat.setup(KindConfiguration);
  const std::vector<catalogue::ValidItem> configs = cat.validItems();
  for (const catalogue::ValidItem& c : configs) {
    if (!cat.itemSelect(KindConfiguration, c.id) || !screens.simple().calculateSimple()) continue;
    screens.drawings().showLres();
    const QString file = mainFile(screens.viewer(AppScreens::LresViewer));
    if (file.isEmpty() || shot.contains(file)) continue;
    shot << file;
    shoot(AppScreens::LresViewer, qPrintable(QStringLiteral("lres_config%1").arg(c.id)));
  }
  if (!configs.empty()) cat.itemSelect(KindConfiguration, configs.front().id);
  // The 24 V DC input (its push-pull converter's transformer).
  if (!model.catalogue().itemSelect(KindInput, 7)) return 3;
  if (!screens.simple().calculateSimple()) return 4;
  screens.drawings().showTransformer();
  screens.drawings().showLres();
  shoot(AppScreens::TransformerViewer, "transformer");
  shoot(AppScreens::LresViewer, "lres_dc");
  screens.drawings().showSchematic();
  shoot(AppScreens::SchematicViewer, "schematic_dc");
  return 0;
}
