#pragma once
// The designers on their own: an advanced screen holding the values they
// size, the shipped core table, and a load-inputs stand-in that copies the
// sources the shipped load sets name.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <span>

#include "core/db/database.h"
#include "core/forms/form_context.h"
#include "core/forms/form_model.h"
#include "core/forms/missing_fields.h"
#include "fixture_db.h"
#include "frame/control_bar.h"
#include "magnetics/designer_services.h"
#include "scripted_messenger.h"
#include "fake_window_services.h"

namespace orv::test {

class DesignerFixture {
 public:
  DesignerFixture() : missing(&messenger) {
    context.missing = &missing;
    context.messenger = &messenger;
    db.open(FixtureDb::shippedDbPath());
    advanced = std::make_unique<FormModel>(QStringLiteral("Advanced"), &context);
    for (const char* name : {"allow_inductor", "allow_transformer", "line_input_pfc"})
      add(name, ValueField::Text);
    for (const char* name : {"running_lamp_power", "running_lamp_voltage", "LValue", "ignition_current",
                             "pfc_inductor", "max_pfc_current", "min_input_voltage", "running_dc_bus_voltage",
                             "pfc_input_power", "run_frequency", "max_input_voltage", "CValue", "pmax", "vmax",
                             "min", "vmin", "max_frequency", "min_frequency", "pfc_frequency",
                             "max_dc_bus_voltage"})
      add(name, ValueField::Numeric);
    // A T5 28W lamp (27.8 W at 236.17 V peak) run at 40.86 kHz with 3.3 nF
    // across it and a 2.5 mH tank choke, and a PFC stage whose choke peaks
    // at 3.8 A.
    set("allow_inductor", "yes");
    set("line_input_pfc", "yes");
    set("running_lamp_power", 27.8);
    set("running_lamp_voltage", 236.17);
    set("run_frequency", 40855.8);
    set("CValue", 3.3);
    set("LValue", 2.5);
    set("ignition_current", 1.6);
    set("pfc_inductor", 1.2);
    set("max_pfc_current", 3.8);
  }

  // Works on a copy of the shipped database from here on, so that a test
  // may add and delete cores as the user-data editor does.
  void useCopyOfTheDatabase() {
    const QString path = copyDir.filePath(QStringLiteral("ORV.db"));
    QFile::copy(FixtureDb::shippedDbPath(), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db.close();
    db.open(path);
  }
  // A user core as the editor saves one; a winding area below every
  // catalogue core's puts it first in the core list.
  void addUserCore(const QString& name, double windingArea) {
    db.exec(SqlStatement(R"(INSERT INTO "INDUCTOR:Core Types" ("Core Size", "Le Value", "Ae Value", "Core Factor",
                            "Winding Area", "Maximum Allowable Gap", "Number of Pins on Former", "UserData", "Include")
                            VALUES (?, 30, 20, 1.5, ?, 1, 6, 1, 1))",
                         {name, windingArea}));
  }
  void deleteCore(const QString& name) {
    db.exec(SqlStatement(R"(DELETE FROM "INDUCTOR:Core Types" WHERE "Core Size" = ?)", {name}));
  }

  void set(const char* name, const Value& v) { advanced->field(QString::fromLatin1(name))->setValue(v); }
  void clear(const char* name) { advanced->field(QString::fromLatin1(name))->clear(); }

  // What the shipped load sets copy: destination field and element, the
  // advanced screen's source field (nullptr: none), the default.
  struct Row {
    const char* loadSet;
    const char* field;
    int index;
    const char* source;
    double defaultValue = -1;  // < 0: none
  };
  // Applies the rows of one load set the way the load-inputs engine does:
  // clear, default, copy; empty sources go to the missing-inputs list.
  bool apply(FormModel& target, std::span<const Row> rows, const QString& loadSet, bool skipSources) {
    ++loads[loadSet];
    missing.reset();
    for (const Row& r : rows) {
      if (loadSet != QLatin1String(r.loadSet)) continue;
      ValueField* f = target.field(QString::fromLatin1(r.field), r.index);
      f->clear();
      if (r.defaultValue >= 0) f->setValue(Value(r.defaultValue), true);
      if (skipSources || !r.source) continue;
      ValueField* s = advanced->field(QString::fromLatin1(r.source));
      if (s->isItEmpty())
        missing.add(QStringLiteral("Advanced screen : ") + s->label(), s);
      else
        f->setValue(s->getValue(), true);
    }
    return missing.isEmpty(true);
  }

  // Gives a designer this fixture's database, messages, missing-inputs
  // list, advanced screen and the load sets `rows`.
  template <class Screen>
  void wire(Screen& screen, std::span<const Row> rows) {
    magnetics::DesignerServices& s = screen.services();
    s.database = &db;
    s.messenger = &messenger;
    s.missing = &missing;
    s.advanced = advanced.get();
    s.loadInputs = [this, &screen, rows](const QString& set, bool skip) {
      return apply(screen.form(), rows, set, skip);
    };
    s.startupPeak = [this] {
      ++startupRuns;
      return startupPeak;
    };
  }

  // What the start-up simulation gives for the resonant choke: 1.6 times
  // the 1.6 A ignition current, as after a strike on a design without
  // preheat.
  magnetics::DesignerServices::StartupPeak startupPeak{2.56, {}};
  int startupRuns = 0;

  ScriptedMessenger messenger;
  MissingFields missing;
  FormContext context;
  Database db;
  test::FakeWindowServices toolbarServices;
  std::unique_ptr<FormModel> advanced;
  std::map<QString, int> loads;
  QTemporaryDir copyDir;

 private:
  void add(const char* name, int kind) {
    ValueField::Definition d;
    d.name = QString::fromLatin1(name);
    d.label = d.name;
    d.valueType = kind;
    d.roundPlaces = QString();  // kept as given
    advanced->addField(d);
  }
};

}  // namespace orv::test
