#include "components/calculator/component_calculator.h"

#include <QStringTokenizer>

#include "components/calculator/run_data.h"
#include "core/forms/form_model.h"
#include "core/forms/form_registry.h"
#include "core/services/messenger.h"
#include "core/si.h"
#include "core/textfields.h"

namespace orv::components {

using namespace cells;

// ---------------------------------------------------------------- stages

void ComponentCalculator::componentAddStage(const QString& table, const QString& stageNames,
                                            const QString& stagePostfix, bool generateFullBom,
                                            bool justAddCcVisibleItems) {
  if (stop_) return;
  if (!run_->loaded) loadRunData();
  int declared = 0;
  QString lastStage;
  // The table name comes from data: it reaches SQL only as a checked
  // identifier of a table that exists.
  const QString bomKey = table + (justAddCcVisibleItems ? QStringLiteral("|1") : QStringLiteral("|0"));
  if (!run_->bomRows.contains(bomKey)) {
    std::optional<RowSet> read;
    if (s_.db && sql::isValidIdent(table) && s_.db->tableExists(table)) {
      QString q = QStringLiteral("SELECT * FROM %1").arg(sql::ident(table));
      if (justAddCcVisibleItems) q += QStringLiteral(" WHERE (\"CCOutput\" <> 0 OR \"CCOutputDependancy\" <> 0)");
      read = s_.db->selectQuiet(SqlStatement(q + QStringLiteral(" ORDER BY rowid")));
    }
    run_->bomRows.insert(bomKey, std::move(read));
  }
  std::optional<RowSet>& bomRows = run_->bomRows[bomKey];
  const int stageCount = text::countFields(stageNames, QStringLiteral("/"));
  for (int n = 1; n <= stageCount; ++n) {
    const QString stage = text::getField(stageNames, n, QStringLiteral("/"), false, nullptr).trimmed();
    lastStage = stage;
    if (!bomRows || bomRows->recordCount() == 0) {
      trace_.line(QStringLiteral("[%1 table %2] no matching records found").arg(stage, table));
      continue;
    }
    RowSet* rows = &*bomRows;
    trace_.line(QStringLiteral("[%1 Variables]").arg(stage));
    const QString wanted = stage + stagePostfix;
    // Every row of the table is read for every stage: its three columns are
    // found once, not by name per row. A column the table lacks is still
    // asked for by name, so that the failure names it.
    const QString stageName = QStringLiteral("Stage"), outputName = QStringLiteral("CCOutput"),
                  dependencyName = QStringLiteral("CCOutputDependancy");
    const int stageColumn = rows->columnIndex(stageName), outputColumn = rows->columnIndex(outputName),
              dependencyColumn = rows->columnIndex(dependencyName);
    auto cell = [rows](int column, const QString& name) -> const QVariant& {
      return column >= 0 ? rows->at(column) : rows->at(name);
    };
    const std::vector<RunData::StageRow>* stageRows = nullptr;
    if (stageColumn >= 0 && outputColumn >= 0 && dependencyColumn >= 0) {
      auto found = run_->bomStages.constFind(bomKey);
      if (found == run_->bomStages.cend()) {
        std::vector<RunData::StageRow> read;
        read.reserve(rows->rows().size());
        for (const std::vector<QVariant>& r : rows->rows())
          read.push_back({trimmedText(r[size_t(stageColumn)]), yes(r[size_t(outputColumn)]),
                          yes(r[size_t(dependencyColumn)])});
        found = run_->bomStages.insert(bomKey, std::move(read));
      }
      stageRows = &found.value();
    }
    QString readStage;
    for (rows->moveFirst(); !rows->eof(); rows->next()) {
      const RunData::StageRow* row = stageRows ? &(*stageRows)[size_t(rows->absolutePosition())] : nullptr;
      if (!row) readStage = trimmedText(cell(stageColumn, stageName));
      const QString& stageText = row ? row->stages : readStage;
      const bool ccOutput = row ? row->output : yes(cell(outputColumn, outputName));
      const bool ccDependency = row ? row->dependency : yes(cell(dependencyColumn, dependencyName));
      if (stageText.isEmpty()) {
        tellOwned(QStringLiteral("Empty entry in stage field (%1)").arg(table));
        continue;
      }
      // A row this run does not take, or whose list cannot hold the wanted
      // entry, is not split.
      if (!(ccOutput || ccDependency || generateFullBom) || !stageText.contains(wanted)) continue;
      for (QStringView entry : QStringTokenizer{stageText, u','}) {
        if (entry != wanted) continue;
        bool dropped = false;
        const QString disallow = trimmedText(rows->at("Disallow"));
        if (!disallow.isEmpty()) {
          for (const QString& raw : disallow.split(QLatin1Char(','))) {
            const QString ex = raw.trimmed();
            if (ex.startsWith(QLatin1String("IC:"))) {
              if (ex.mid(3).toLower() == run_->icName.toLower()) dropped = true;
            } else if (ex.startsWith(QLatin1String("INPUT:"))) {
              if (ex.mid(6).toLower() == run_->inputKey.toLower()) dropped = true;
            } else if (ex.startsWith(QLatin1String("CONFIG:"))) {
              if (ex.mid(7).toLower() == run_->configCode.toLower()) dropped = true;
            } else {
              tellOwned(QStringLiteral("Invalid entry in disallow field (%1) - '%2' not recognised").arg(table, ex));
            }
          }
        }
        if (dropped) continue;
        s_.progress->progress(1, true);
        const QString unit = trimmedText(rows->at("ValueUnit"));
        for (const QString& part : trimmedText(rows->at("RefDes")).split(QLatin1Char(','))) {
          const QString name = part.trimmed().toUpper();
          ++declared;
          if (store_.getVariableEntryNumber(name) >= 0) {
            trace_.line(QStringLiteral("ERROR : Duplicate variable declaration '%1'").arg(name));
            tellOwned(QStringLiteral("Component '%1' has already been listed in this BOM").arg(name));
            continue;
          }
          const int pos = store_.createVariableEntry(name);
          if (pos < 0) {
            trace_.line(QStringLiteral("ERROR : Could not create variable '%1' ").arg(name));
            continue;
          }
          ComponentVariable& v = store_.at(pos);
          v.valueunit = unit.contains(QLatin1Char('/')) ? unit.section(QLatin1Char('/'), 0, 0) : unit;
          v.ccoutput = ccOutput;
          if (justAddCcVisibleItems) continue;
          const bool fixed = yes(rows->at("Fixed"));
          trace_.line(QStringLiteral("Created variable '%1' (index %2)  Type = %3")
                          .arg(name)
                          .arg(pos)
                          .arg(fixed ? QStringLiteral("Fixed") : QStringLiteral("Variable")));
          v.reference = name;
          v.description = trimmedText(rows->at("Desc"));
          v.removeifnomatch = yes(rows->at("RemoveIfNoMatch"));
          v.fixed = fixed;
          v.flags = (yes(rows->at("ForceMNR")) ? MatchResistor : 0) | (yes(rows->at("ForceMNC")) ? MatchCapacitor : 0);
          if (assemblyOnly_) continue;
          calculateVariableFromFixed(pos, trimmedText(rows->at("value")), unit, trimmedText(rows->at("Rating")),
                                     trimmedText(rows->at("Tolerance")), trimmedText(rows->at("GeneratorCode")));
        }
      }
    }
  }
  if (declared == 0)
    trace_.line(QStringLiteral("Warning: No BOM components for stage '%1' in BOM table '%2' found").arg(lastStage, table));
}

void ComponentCalculator::calculateVariableFromFixed(int position, const QString& value, const QString& valueUnit,
                                                     const QString& rating, const QString& tolerance,
                                                     const QString& generatorCode) {
  QString statement;
  try {
    ComponentVariable& v = store_.at(position);
    v.rating = rating;
    v.tolerance = tolerance;
    if (valueUnit.contains(QLatin1Char('/'))) {
      const QString display = valueUnit.section(QLatin1Char('/'), 0, 0).trimmed();
      const QString base = valueUnit.section(QLatin1Char('/'), 1).trimmed();
      v.valueunit = base;
      if (value.trimmed().isEmpty()) {
        trace_.line(QStringLiteral("Warning! Created (no value, but unit conversion specified) - Base Units : %1 (%2)")
                        .arg(base, valueUnit));
      } else {
        const float stored = si::from(Value(numericValue(value)), display, base, s_.messenger);
        store_.vSet(position, QStringLiteral("value"), Value(stored));
        const Value sv = store_.at(position).value;
        trace_.line(QStringLiteral("Specified as %1 %2, Set as %3 %4%5 (%6 %5)")
                        .arg(value, display, si::scaleValue(sv).toTextOrEmpty(), si::prefix(sv), base,
                             sv.toTextOrEmpty()));
      }
    } else if (!valueUnit.isEmpty()) {
      v.valueunit = valueUnit;
      if (value.trimmed().isEmpty()) {
        trace_.line(QStringLiteral("Created (no value) - Base Units : %1").arg(valueUnit));
      } else {
        store_.vSet(position, QStringLiteral("value"), Value(numericValue(value)));
        trace_.line(QStringLiteral("Set to base SI value of %1 %2").arg(value, valueUnit));
      }
    } else {
      store_.vSet(position, QStringLiteral("value"), Value(value));
      trace_.line(value.isEmpty() ? QStringLiteral("WARNING : String has no value")
                                  : QStringLiteral("Set to string '%1'").arg(value));
    }
    ComponentVariable& after = store_.at(position);
    // Only a bill-of-materials line needs a description: a helper variable
    // that a rule sets directly has no reference and must not stop the run.
    if (after.description.isEmpty() && !after.reference.isEmpty()) {
      const Description* d = description(after.reference);
      if (!d) {
        stop_ = true;
        trace_.line(QStringLiteral("Could not find component description for RefDes '%1'").arg(after.reference));
        return;
      }
      after.description = d->description;
    }
    if (generatorCode.trimmed().isEmpty()) return;
    for (const QString& st : script::ScriptHost::generatorStatements(generatorCode, position)) {
      statement = st;
      const script::ScriptOutcome out = script_.executeStatement(statement);
      if (!out.ok) throw VbError(out.number, out.description);
    }
  } catch (const std::exception& e) {
    const QString description = dynamic_cast<const VbError*>(&e) ? static_cast<const VbError&>(e).description()
                                                                  : QString::fromUtf8(e.what());
    QString row;
    if (position >= 0 && position < store_.variableCount()) {
      const ComponentVariable& v = store_.at(position);
      row = v.reference.isEmpty() ? v.variablename : v.reference;
    }
    if (statement.isEmpty())
      shown(QStringLiteral("CalculateComponents Error : %1\u00acValue '%2', unit '%3'").arg(description, value, valueUnit),
            row);
    else
      // The statement carries the row's own position: rows that run the same
      // generator code into the same failure are one entry.
      shown(QStringLiteral("CalculateComponents Script error : %1\u00acScript line : %2").arg(description, statement), row,
            description + u'\n' + generatorCode);
  }
}

Value ComponentCalculator::scriptGetORVValue(const QString& form, const QString& control) {
  auto box = [&](const QString& text) {
    if (s_.messenger) s_.messenger->systemBox(QString(), text, Messenger::Icon::Warning);
  };
  if (!s_.forms || s_.forms->indexOf(form, true) < 0) {
    box(QStringLiteral("Fatal error : ScriptGetORVValue could not find form ") + form);
    return {};
  }
  ValueField* f = s_.forms->field(form, control);
  if (!f) {
    box(QStringLiteral("ScriptGetORVValue : Error (%1) form '%2', control '%3'")
            .arg(QStringLiteral("no such control"), form, control));
    return {};
  }
  return f->getValue(false);
}

void ComponentCalculator::scriptSetComponent(int position, const QString& field, const Value& v) {
  store_.vSet(Value::fromInt(position), field, v);
}

}  // namespace orv::components
