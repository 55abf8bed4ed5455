#include "frame/load_inputs.h"

#include <stdexcept>
#include <string>

#include "core/db/database.h"
#include "core/forms/form_model.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/forms/window_names.h"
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

bool appliesTo(const QString& targets, const QString& icName) {
  const QStringList entries = targets.split(QLatin1Char(','));
  for (const QString& e : entries) {
    const QString t = e.trimmed();
    if (t == QLatin1String("*") || t == icName) return true;
  }
  return false;
}

}  // namespace

LoadInputs::LoadInputs(Database& db, FormRegistry& forms, MissingFields& missing, Messenger& messenger)
    : db_(db), forms_(forms), missing_(missing), messenger_(messenger) {}

bool LoadInputs::apply(const QString& loadSet, const LoadInputsDesign& design, bool skipSources,
                       FormModel* caller, const QStringList& frames) {
  const auto tell = [this](const QString& text) { messenger_.msg(QString(), text, msg::Ok); };
  const auto window = [this](const QString& name) -> FormModel* {
    return forms_.indexOf(name, true) < 0 ? nullptr : forms_.find(name);
  };

  missing_.reset();
  if (caller) {
    for (const QString& frame : frames) {
      clearValuesInFrame(*caller, frame);
      setFrameVisible(*caller, frame, false);
    }
  }

  const std::optional<RowSet> rs = db_.selectQuiet(
      SqlStatement(QStringLiteral(R"(SELECT * FROM "LoadInputs" WHERE "LoadID" = ? ORDER BY rowid)"), {loadSet}));
  if (!rs || rs->recordCount() == 0) {
    tell(QStringLiteral("Could not find LoadInputs Records for Form '%1', IC '%2' in components database")
             .arg(loadSet, design.icName));
    return false;
  }
  std::vector<Row> rows;
  const Columns columns = columnsOf(*rs);
  rows.reserve(static_cast<size_t>(rs->recordCount()));
  for (int r = 0; r < rs->recordCount(); ++r) rows.push_back(readRow(*rs, columns, r));

  try {
    for (const Row& row : rows) {
      if (!row.invisibleIfUnused) continue;
      FormModel* form = window(row.destination);
      if (!form) continue;
      if (row.destinationField.isEmpty()) {
        tell(QStringLiteral("LoadInput record has empty Destination field"));
        continue;
      }
      resolveField(*form, row.destinationField)->setVisible(false);
    }

    for (const Row& row : rows) {
      FormModel* form = window(row.destination);
      if (!form) continue;
      bool applies = false;
      if (row.target.isEmpty())
        tell(QStringLiteral("LoadInput record has empty target field"));
      else
        applies = appliesTo(row.target, design.icName);
      if (row.destinationField.isEmpty()) {
        tell(QStringLiteral("LoadInput record has empty Destination field"));
        continue;
      }
      ValueField* field = resolveField(*form, row.destinationField);
      if (!applies && !row.copyRegardlessOfTarget) continue;

      if (row.valueUnit.isEmpty()) {
        tell(QStringLiteral("LoadInput record has empty ValueUnit field"));
      } else {
        field->clear();
        field->setBaseUnits(row.valueUnit);
        if (!row.defaultValue.isEmpty()) field->setValue(Value(row.defaultValue), true);
        if (!skipSources && !row.source.isEmpty()) {
          const QStringList parts = row.source.split(QLatin1Char(','));
          if (parts.size() != 2) {
            tell(QStringLiteral("LoadInput record has invalid Source field"));
          } else {
            const QString sourceForm = parts[0].trimmed();
            const QString sourceControl = parts[1].trimmed();
            if (FormModel* from = window(sourceForm)) {
              ValueField* src = resolveField(*from, sourceControl);
              if (src->isItEmpty())
                missing_.add(sourceForm + QStringLiteral(" screen : ") + src->label(), src);
              else
                field->setValue(Value(si::to(src->getValue(), src->baseUnits(), row.valueUnit, &messenger_)), true);
            }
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
      ValueField* preheat = forms_.field(QLatin1String(window::Calculator), QLatin1String(kPreheatTime));
      ValueField* ignition = forms_.field(QLatin1String(window::Calculator), QLatin1String(kIgnitionTime));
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
