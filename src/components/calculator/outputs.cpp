/*
 * Builds the result side of the calculator form and the bill of materials from the variable store.
 * The fields are created hidden, then a layout pass gives each output variable a field and writes
 * the variable's name into its label. The refresh pass finds its variables again through those
 * labels, so it shows nothing until a layout has run. The bill is filled straight from the store
 * and needs no form.
 */
#include "components/calculator/component_calculator.h"

#include "components/calculator/run_data.h"
#include "core/forms/form_model.h"
#include "core/si.h"

// The only writer of the "Calculator" form's output fields and of the bill
// of materials.
namespace orv::components {

namespace {
// The output fields' name, made once: the layout and the refresh look the
// eleven fields up by it in every run.
const QString& outputField() {
  static const QString name = QString::fromLatin1(kOutputField);
  return name;
}
}  // namespace

void addOutputFields(FormModel& form) {
  Control* frame = form.addControl(Control::Type::Frame, QString::fromLatin1(kOutputsFrame));
  frame->setCaption(QStringLiteral("Components"));
  frame->setGeometry({120, 120, 4680, 4200});
  // The index set here is the one the layout and refresh ask for. Tops run from 570 to 3570 in
  // steps of 300.
  for (int i = 0; i < kOutputFieldCount; ++i) {
    ValueField::Definition d;
    d.name = QString::fromLatin1(kOutputField);
    d.index = i;
    d.style = ValueField::CalculatedSI;
    d.roundPlaces = QStringLiteral("2");
    d.container = QString::fromLatin1(kOutputsFrame);
    d.geometry = {120, 570 + 300 * i, 4440, 315};
    form.addField(d)->setVisible(false);
  }
}

void ComponentCalculator::layOutOutputs() {
  store_.sortVariablesAlphabetically(false);
  FormModel* form = calculatorForm();
  int laid = 0;
  if (store_.variableCount() > 0) {
    // The first field lands at 480 + 90 = 570. With A1, A2 and B1 starting at A, the tops are 570,
    // 870 and, after the extra 150, 1320.
    int running = 480;
    QChar initial = store_.at(0).variablename.isEmpty() ? QChar() : store_.at(0).variablename.at(0);
    int skipped = 0;
    for (const ComponentVariable& v : store_.variables()) {
      if (!v.ccoutput) continue;
      // Eleven fields: the rest stay out of the layout instead of indexing past them.
      if (laid >= kOutputFieldCount) {
        ++skipped;
        continue;
      }
      const QChar first = v.variablename.isEmpty() ? QChar() : v.variablename.at(0);
      if (first != initial) {
        initial = first;
        running += 150;
      }
      if (ValueField* f = form ? form->field(outputField(), laid) : nullptr) {
        TwipsRect g = f->geometry();
        g.top = running + 90;
        f->setGeometry(g);
        f->setLabel(v.variablename);
        f->setBaseUnits(v.valueunit);
        f->clear();
      }
      // Advances even when no field was found, so a missing field leaves its slot blank and the
      // later ones keep their index.
      running += 300;
      ++laid;
    }
    if (skipped > 0)
      trace_.line(QStringLiteral("%1 more output variables than the %2 output fields are left out of the layout")
                      .arg(skipped)
                      .arg(kOutputFieldCount));
  }
  // Runs for an empty store too, where laid is 0 and all fields left from an earlier run are
  // hidden.
  if (form)
    for (int i = 0; i < kOutputFieldCount; ++i)
      if (ValueField* f = form->field(outputField(), i)) f->setVisible(i < laid);
}

void ComponentCalculator::refreshOutputs() {
  FormModel* form = calculatorForm();
  if (!form) return;
  for (int i = 0; i < kOutputFieldCount; ++i) {
    ValueField* f = form->field(outputField(), i);
    if (!f || !f->isVisible()) continue;
    // The label is the lookup key; a label changed for display would no longer find its variable.
    const int p = store_.getVariableEntryNumber(f->label());
    if (p < 0) {
      f->clear();
      continue;
    }
    const ComponentVariable& v = store_.at(p);
    if (v.value.isString()) {
      f->setValueType(ValueField::Text);
      f->setValue(v.value);
      // A text value has no unit, and one left from a numeric value would otherwise stay.
      f->setBaseUnits(QString());
    } else {
      f->setValueType(ValueField::Numeric);
      // Prefix and scaled number belong together: a prefix "k " with unit "Hz" gives "kHz", and
      // the value must be divided to suit.
      f->setBaseUnits(si::prefix(v.value).remove(QLatin1Char(' ')) + v.valueunit);
      f->setValue(si::scaleValue(v.value));
    }
  }
}

void ComponentCalculator::fillBom() {
  bom_.reset();
  for (const ComponentVariable& v : store_.variables()) {
    // A variable without a reference is an intermediate result, not a part to list.
    if (v.reference.isEmpty()) continue;
    QString valueText;
    if (v.value.isString()) {
      valueText = v.value.toText();
    } else {
      valueText = billValueText(v.value, v.valueunit);
    }
    QString rating = v.rating;
    bom_.add(v.description, valueText, rating, v.tolerance, v.reference);
  }
}

}  // namespace orv::components
