#include "frame/load_inputs.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/db/database.h"
#include "core/forms/form_model.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/forms/window_names.h"
#include "core/literal_text.h"
#include "core/same_name.h"
#include "core/services/messenger.h"
#include "core/si.h"
#include "core/value.h"
#include "core/vbnum.h"

namespace orv {
namespace {

// The calculator's fields that QL4080-like ICs keep in step.
constexpr char kPreheatTime[] = "cc_preheat_time";
constexpr char kIgnitionTime[] = "cc_ignition_time";
constexpr double kIgnitionPerPreheat = 0.4;

// A row that cannot be applied: the rest of the load set is not applied.
struct RowFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Row {
  bool invisibleIfUnused = false;
  QString destination;
  QString destinationField;
  QString target;
  bool copyRegardlessOfTarget = false;
  QString valueUnit;
  QString defaultValue;
  QString source;
  bool locked = false;
  bool invisibleIfEmpty = false;
};

// The columns a row is read from, found once per load set rather than by
// name in every cell (a design applies its load sets' rows by the hundred).
struct Columns {
  int invisibleIfUnused, destination, destinationField, target, copyRegardlessOfTarget, valueUnit, defaultValue,
      source, locked, invisibleIfEmpty;
};

Columns columnsOf(const RowSet& rs) {
  const auto column = [&](const char* name) {
    const int c = rs.columnIndex(QLatin1String(name));
    if (c < 0) throw std::out_of_range(std::string("unknown column ") + name);
    return c;
  };
  return {column("InvisibleIfUnused"), column("Destination"), column("DestinationField"),
          column("target"),            column("CopyRegardlessOfTarget"), column("ValueUnit"),
          column("DefaultValue"),      column("Source"),      column("Locked"),
          column("InvisibleIfEmpty")};
}

Row readRow(const RowSet& rs, const Columns& c, int r) {
  const auto text = [&](int column) { return si::trimNull(Value::fromVariant(rs.cell(r, column))); };
  const auto yes = [&](int column) { return rs.cell(r, column).toInt() != 0; };
  Row row;
  row.invisibleIfUnused = yes(c.invisibleIfUnused);
  row.destination = text(c.destination);
  row.destinationField = text(c.destinationField);
  row.target = text(c.target);
  row.copyRegardlessOfTarget = yes(c.copyRegardlessOfTarget);
  row.valueUnit = text(c.valueUnit);
  row.defaultValue = text(c.defaultValue);
  row.source = text(c.source);
  row.locked = yes(c.locked);
  row.invisibleIfEmpty = yes(c.invisibleIfEmpty);
  return row;
}

// "name" or "array,index" (further parts ignored).
ValueField* resolveField(const FormModel& form, const QString& spec) {
  const QStringList parts = spec.split(QLatin1Char(','));
  ValueField* field = parts.size() == 1
                          ? form.field(spec)
                          : form.field(parts[0].trimmed(), static_cast<int>(vb::clng(vb::val(parts[1]))));
  if (!field)
    throw RowFailure(QStringLiteral("LoadInput record names field '%1', which form '%2' does not have")
                         .arg(spec, form.name())
                         .toStdString());
  return field;
}

// A field found ahead of the row that uses it: either the field or what
// finding it threw, thrown again where the row is applied, so a faulty row
// stops the load set at the same place and with the same message.
struct FoundField {
  ValueField* field = nullptr;
  std::exception_ptr failure;

  static FoundField in(const FormModel& form, const QString& spec) {
    FoundField f;
    try {
      f.field = resolveField(form, spec);
    } catch (...) {
      f.failure = std::current_exception();
    }
    return f;
  }
  ValueField* get() const {
    if (failure) std::rethrow_exception(failure);
    return field;
  }
};

// The cells compare equal with their types: the same rows read again.
bool sameRead(const RowSet& a, const RowSet& b) {
  if (&a.rows() == &b.rows()) return true;  // the snapshot's own rows again
  if (a.columns() != b.columns() || a.recordCount() != b.recordCount()) return false;
  for (int r = 0; r < a.recordCount(); ++r) {
    const auto& x = a.rows()[static_cast<size_t>(r)];
    const auto& y = b.rows()[static_cast<size_t>(r)];
    if (x.size() != y.size()) return false;
    for (size_t c = 0; c < x.size(); ++c)
      if (x[c].metaType() != y[c].metaType() || x[c].isNull() != y[c].isNull() || x[c] != y[c]) return false;
  }
  return true;
}

}  // namespace

// One row with its windows and fields found. A window that is not there is
// nullptr, and told of wherever the row uses it.
struct LoadInputs::PlannedRow {
  Row row;
  FormModel* destination = nullptr;
  FoundField field;
  QStringList targets;  // the target list's entries, trimmed
  bool sourceWellFormed = false;  // "window,field"
  QString sourceWindow;
  FormModel* source = nullptr;
  FoundField sourceField;
};

// A load set's rows as read, with every window and field found: a design
// applies the same rows by the hundred, so they are parsed and found once and
// kept while the table reads the same and no window came or went. A plan in
// which some window or field was not found is used once and not kept, so a
// window or field that appears later is found as before.
struct LoadInputs::Plan {
  RowSet read;
  quint64 formsGeneration = 0;
  std::vector<PlannedRow> rows;
  bool keep = true;
};

LoadInputs::LoadInputs(Database& db, FormRegistry& forms, MissingFields& missing, Messenger& messenger)
    : db_(db), forms_(forms), missing_(missing), messenger_(messenger) {}

LoadInputs::~LoadInputs() = default;

std::shared_ptr<const LoadInputs::Plan> LoadInputs::planFor(const QString& loadSet, const RowSet& rs) {
  if (const auto it = plans_.find(loadSet); it != plans_.end()) {
    const std::shared_ptr<Plan>& kept = it->second;
    if (kept->formsGeneration == forms_.generation() && sameRead(kept->read, rs)) {
      // The rows of this read from now on: a read snapshot answers them
      // again, and the same rows need no comparing.
      kept->read = rs;
      return kept;
    }
    plans_.erase(it);
  }
  const auto window = [this](const QString& name) -> FormModel* {
    return forms_.indexOf(name, false) < 0 ? nullptr : forms_.find(name);
  };
  auto plan = std::make_shared<Plan>();
  plan->read = rs;
  plan->formsGeneration = forms_.generation();
  const Columns columns = columnsOf(rs);
  plan->rows.reserve(static_cast<size_t>(rs.recordCount()));
  const auto found = [&plan](const FoundField& f) {
    if (!f.field) plan->keep = false;
    return f;
  };
  for (int r = 0; r < rs.recordCount(); ++r) {
    PlannedRow p;
    p.row = readRow(rs, columns, r);
    p.destination = window(p.row.destination);
    if (!p.destination) plan->keep = false;
    if (p.destination && !p.row.destinationField.isEmpty())
      p.field = found(FoundField::in(*p.destination, p.row.destinationField));
    for (const QString& e : p.row.target.split(QLatin1Char(','))) p.targets.push_back(e.trimmed());
    if (!p.row.source.isEmpty()) {
      const QStringList parts = p.row.source.split(QLatin1Char(','));
      p.sourceWellFormed = parts.size() == 2;
      if (p.sourceWellFormed) {
        p.sourceWindow = parts[0].trimmed();
        p.source = window(p.sourceWindow);
        if (p.source)
          p.sourceField = found(FoundField::in(*p.source, parts[1].trimmed()));
        else
          plan->keep = false;
      }
    }
    plan->rows.push_back(std::move(p));
  }
  if (plan->keep) plans_[loadSet] = plan;
  return plan;
}

bool LoadInputs::apply(const QString& loadSet, const LoadInputsDesign& design, bool skipSources,
                       FormModel* caller, const QStringList& frames) {
  const auto tell = [this](const QString& text) { messenger_.msg(QString(), text, msg::Ok); };
  // A window the plan did not find is told of wherever a row uses it.
  const auto window = [this](FormModel* found, const QString& name) -> FormModel* {
    if (!found) forms_.indexOf(name, true);
    return found;
  };

  missing_.reset();
  if (caller && !frames.isEmpty()) {
    clearValuesInFrames(*caller, frames);
    setFramesVisible(*caller, frames, false);
  }

  const std::optional<RowSet> rs = db_.selectQuiet(
      SqlStatement(QStringLiteral(R"(SELECT * FROM "LoadInputs" WHERE "LoadID" = ? ORDER BY rowid)"), {loadSet}));
  if (!rs || rs->recordCount() == 0) {
    tell(QStringLiteral("Could not find LoadInputs Records for Form '%1', IC '%2' in components database")
             .arg(loadSet, design.icName));
    return false;
  }
  const std::shared_ptr<const Plan> plan = planFor(loadSet, *rs);

  try {
    for (const PlannedRow& p : plan->rows) {
      const Row& row = p.row;
      if (!row.invisibleIfUnused) continue;
      FormModel* form = window(p.destination, row.destination);
      if (!form) continue;
      if (row.destinationField.isEmpty()) {
        tell(QStringLiteral("LoadInput record has empty Destination field"));
        continue;
      }
      p.field.get()->setVisible(false);
    }

    for (const PlannedRow& p : plan->rows) {
      const Row& row = p.row;
      FormModel* form = window(p.destination, row.destination);
      if (!form) continue;
      bool applies = false;
      if (row.target.isEmpty())
        tell(QStringLiteral("LoadInput record has empty target field"));
      else
        applies = std::any_of(p.targets.begin(), p.targets.end(), [&design](const QString& t) {
          return t == QLatin1String("*") || text::sameText(t, design.icName);
        });
      if (row.destinationField.isEmpty()) {
        tell(QStringLiteral("LoadInput record has empty Destination field"));
        continue;
      }
      ValueField* field = p.field.get();
      if (!applies && !row.copyRegardlessOfTarget) continue;

      if (row.valueUnit.isEmpty()) {
        tell(QStringLiteral("LoadInput record has empty ValueUnit field"));
      } else {
        field->clear();
        field->setBaseUnits(row.valueUnit);
        if (!row.defaultValue.isEmpty()) field->setValue(Value(row.defaultValue), true);
        if (!skipSources && !row.source.isEmpty()) {
          if (!p.sourceWellFormed) {
            tell(QStringLiteral("LoadInput record has invalid Source field"));
          } else if (window(p.source, p.sourceWindow)) {
            ValueField* src = p.sourceField.get();
            if (src->isItEmpty())
              missing_.add(p.sourceWindow + QStringLiteral(" screen : ") + src->label(), src);
            else
              field->setValue(Value(si::to(src->getValue(), src->baseUnits(), row.valueUnit, &messenger_)), true);
          }
        }
        field->setStyle(row.locked ? ValueField::Calculated : ValueField::Input);
      }

      if (field->isItEmpty() && row.invisibleIfEmpty)
        field->setVisible(false);
      else if (applies)
        field->ensureParentVisible();
    }

    if (design.ignitionFollowsPreheat) {
      ValueField* preheat = forms_.field(literalText(window::Calculator), literalText(kPreheatTime));
      ValueField* ignition = forms_.field(literalText(window::Calculator), literalText(kIgnitionTime));
      if (preheat && ignition && !preheat->isItEmpty())
        ignition->setValue(Value(vb::mul(kIgnitionPerPreheat, preheat->getValue().toDouble())), true);
    }
  } catch (const RowFailure& e) {
    tell(QString::fromStdString(e.what()));
    return false;
  } catch (const VbError& e) {
    tell(QStringLiteral("ApplyLoadInputs error (%1) for Form '%2'").arg(e.description(), loadSet));
    return false;
  }

  return missing_.isEmpty(true);
}

}  // namespace orv
