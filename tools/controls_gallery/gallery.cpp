// Saves pictures of the program's own controls in their states.
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "core/services/messenger.h"
#include "gui/value_field_widget.h"
#include "gui/xbutton.h"
#include "gui/sys_msg_dialog.h"
#include "gui/wait_dialog.h"
#include "gui/missing_fields_window.h"
#include "core/wait_model.h"
#include "shot_support/window_shots.h"

#include <QMouseEvent>
#include <QPainter>

using namespace orv;

namespace {
QString outDir;

void save(QWidget& w, const QString& name) { shots::save(w, outDir, name + QStringLiteral(".png")); }

void valueFields(FormModel& form) {
  QWidget w;
  w.setWindowTitle(QStringLiteral("Value fields"));
  auto* grid = new QGridLayout(&w);
  struct Row { const char* name; const char* label; const char* units; int style; bool fix; double v; const char* places; };
  const Row rows[] = {
      {"preheat_time", "Preheat Time ", "s", ValueField::Input, false, 1.5, "2"},
      {"preheat_frequency", "Preheat Frequency", "KHz", ValueField::Input, false, 85.25, "2"},
      {"run_current", "Run Lamp Current", "A", ValueField::Calculated, false, 0.17, "3"},
      {"run_frequency", "Run Frequency", "Hz", ValueField::CalculatedSI, false, 45678, "1"},
      {"LValue", "Inductance", "H", ValueField::CalculatedSI, false, 0.00147, ""},
      {"CValue", "Capacitance", "F", ValueField::CalculatedSI, false, 3.3e-9, ""},
      {"ind_gapsize", "Air Gap", "mm", ValueField::Input, true, 0.45, "2"},
      {"tfr_al", "AL Value", "nH", ValueField::Calculated, true, 160, "0"},
      {"flashing", "Flashing (yellow step)", "V", ValueField::Calculated, false, 390, "0"},
      {"editing", "Being edited", "V", ValueField::Input, false, 230, "0"},
      {"empty", "Empty input", "mH", ValueField::Input, false, 0, "2"},
  };
  int r = 0;
  gui::ValueFieldWidget* editing = nullptr;
  for (const Row& row : rows) {
    ValueField::Definition d;
    d.name = row.name;
    d.label = row.label;
    d.units = row.units;
    d.style = row.style;
    d.fixBox = row.fix;
    d.roundPlaces = row.places;
    ValueField* f = form.addField(d);
    if (QString(row.name) != QLatin1String("empty")) f->setValue(Value(row.v), true);
    if (QString(row.name) == QLatin1String("tfr_al")) f->setFixValue(true);
    auto* vw = new gui::ValueFieldWidget(f, &w);
    grid->addWidget(vw, r++, 0);
    if (QString(row.name) == QLatin1String("flashing")) {
      f->startFlash();
      f->flashTick();  // first step: yellow
    }
    if (QString(row.name) == QLatin1String("editing")) editing = vw;
  }
  w.show();
  QApplication::processEvents();
  if (editing) {
    // Without a window manager the box cannot take the focus: begin the
    // edit as the focus would, then show a typed text.
    editing->field()->beginEdit();
    editing->box()->setText(QStringLiteral("231.5"));
  }
  save(w, QStringLiteral("value_fields"));
}
void buttons() {
  QWidget w;
  auto* grid = new QGridLayout(&w);
  auto* list = new gui::XImageList(QStringLiteral("demo_images"), &w);
  for (auto [key, colour] : {std::pair{"n", QColor(90, 130, 200)}, std::pair{"c", QColor(40, 70, 140)},
                             std::pair{"d", QColor(180, 180, 190)}, std::pair{"o", QColor(120, 170, 240)}}) {
    QPixmap p(87, 25);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 85, 23), 6, 6);
    painter.setPen(Qt::white);
    painter.drawText(p.rect(), Qt::AlignCenter, QString::fromLatin1(key).toUpper());
    list->add(QString::fromLatin1(key), p);
  }
  for (int style = 0; style <= 7; ++style) {
    auto* b = new gui::XButton(QStringLiteral("Style %1").arg(style), style, &w);
    b->setFixedSize(87, 25);
    grid->addWidget(b, style / 4, style % 4);
  }
  auto* pressed = new gui::XButton(QStringLiteral("Pressed 3"), 3, &w);
  auto* disabled = new gui::XButton(QStringLiteral("Disabled"), 1, &w);
  disabled->setEnabled(false);
  auto* image = new gui::XButton(&w);
  image->setStyle(gui::XButton::kImageStyle);
  image->setImageList(QStringLiteral("demo_images"));
  image->setXButtonImage(0, QStringLiteral("n"));
  auto* noList = new gui::XButton(&w);
  noList->setStyle(gui::XButton::kImageStyle);
  int col = 0;
  for (auto* b : {pressed, disabled, image, noList}) {
    b->setFixedSize(87, 25);
    grid->addWidget(b, 2, col++);
  }
  auto* big = new gui::XButton(QStringLiteral("Calculate"), 4, &w);
  big->setFixedSize(120, 34);
  grid->addWidget(big, 3, 0, 1, 2);
  w.show();
  QApplication::processEvents();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(pressed, &press);
  save(w, QStringLiteral("buttons"));
}
void messages() {
  struct M { const char* name; const char* text; int set; int picture; };
  const M ms[] = {
      {"msg_ok_info", "Calculation complete.", 1, 0},
      {"msg_yesno_question", "Required fields are missing, do you wish to see the list ?", 2, 0},
      {"msg_yesnocancel", "The project has changed.\xc2\xac" "Do you want to save it before loading another one ?", 3, 0},
      {"msg_warning", "Operation Cancelled", 1, 3},
      {"msg_long", "Could not find an operating point for this lamp with the chosen line input and configuration. "
                   "Try a different inductor range or allow the bus voltage to rise; the preheat current is above "
                   "the limit of the controller at every frequency the search tried, so no ignition point exists.", 1, 3},
      {"msg_path", "Could not open \"/home/engineer/projects/ballast_designs/" "customer_a/revision_b/very_long_file_name_without_blanks_0001.orv\" for reading", 1, 0},
  };
  for (const M& m : ms) {
    gui::SysMsgDialog d;
    d.prepare(std::nullopt, QString::fromUtf8(m.text), m.set, m.picture);
    save(d, QString::fromLatin1(m.name));
  }
}
struct StillClock : Clock {
  double t = 0;
  double nowSeconds() const override { return t; }
};

void waitBoxes() {
  StillClock clock;
  SilentMessenger m;
  WaitModel wait(&clock, &m);
  gui::WaitDialog box(&wait);
  wait.start(QStringLiteral("Printing ... Please Wait"), 5000);
  for (int i = 0; i < 4; ++i) wait.timeoutTick();
  save(box, QStringLiteral("wait_timeout"));
  wait.finish();
  wait.start(QStringLiteral("Calculating Time Domain"), -1);
  for (int i = 0; i < 3; ++i) {
    clock.t += 1;
    wait.stillCalculating();
  }
  save(box, QStringLiteral("wait_cancel"));
  wait.finish();
}
void missingList(MissingFields& missing) {
  gui::MissingFieldsWindow w(&missing);
  for (const char* line : {"Advanced Screen : Preheat Time ", "Advanced Screen : Maximum Input Voltage",
                           "Advanced Screen : Lamp Run Power", "Inductor Screen : Core Type"})
    missing.add(QString::fromLatin1(line), nullptr);
  missing.countItems(true);
  save(w, QStringLiteral("missing_fields"));
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QDir().mkpath(outDir);
  SilentMessenger messenger;
  MissingFields missing(&messenger);
  FormContext ctx;
  ctx.messenger = &messenger;
  ctx.missing = &missing;
  FormModel form(QStringLiteral("Advanced"), &ctx);
  valueFields(form);
  buttons();
  messages();
  waitBoxes();
  missingList(missing);
  return 0;
}
