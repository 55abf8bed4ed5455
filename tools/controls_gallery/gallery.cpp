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

using namespace orv;

namespace {
QString outDir;

void save(QWidget& w, const QString& name) {
  w.show();
  QApplication::processEvents();
  w.grab().save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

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
    QApplication::setActiveWindow(&w);
    editing->box()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  save(w, QStringLiteral("value_fields"));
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
  return 0;
}
