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

namespace {

// The names the stage assembly reads a bill-of-materials row by, in the
// order of RunData::BomColumn.
constexpr const char* kBomColumnNames[] = {"Stage",  "CCOutput", "CCOutputDependancy", "Disallow", "ValueUnit",
                                           "RefDes", "Fixed",    "Desc",               "RemoveIfNoMatch",
                                           "ForceMNR", "ForceMNC", "value", "Rating", "Tolerance", "GeneratorCode"};

}  // namespace

// Every row of a bill-of-materials table taken apart as the stage assembly
// reads it: trimmed texts, flags, the Disallow entries and the designators.
void ComponentCalculator::readBomTable(const RowSet& rows, RunData& run, const QString& key) {
  static_assert(std::size(kBomColumnNames) == RunData::kBomColumns);
  RunData::BomTable out;
  int column[RunData::kBomColumns];
  for (unsigned c = 0; c < RunData::kBomColumns; ++c) {
    column[c] = rows.columnIndex(QLatin1String(kBomColumnNames[c]));
    if (column[c] < 0) out.missing |= 1u << c;
  }
  out.rows.reserve(rows.rows().size());
  for (const std::vector<QVariant>& r : rows.rows()) {
    static const QVariant kNone;
    auto cell = [&](unsigned c) -> const QVariant& { return column[c] < 0 ? kNone : r[size_t(column[c])]; };
    RunData::BomRow row;
    row.stages = trimmedText(cell(RunData::kStage));
    row.output = yes(cell(RunData::kOutput));
    row.dependency = yes(cell(RunData::kDependency));
    const QString disallow = trimmedText(cell(RunData::kDisallow));
    if (!disallow.isEmpty()) {
      for (const QString& raw : disallow.split(QLatin1Char(','))) {
        const QString ex = raw.trimmed();
        using D = RunData::BomRow::Disallow;
        if (ex.startsWith(QLatin1String("IC:")))
          row.disallow.push_back({D::Ic, ex.mid(3).toLower()});
        else if (ex.startsWith(QLatin1String("INPUT:")))
          row.disallow.push_back({D::Input, ex.mid(6).toLower()});
        else if (ex.startsWith(QLatin1String("CONFIG:")))
          row.disallow.push_back({D::Config, ex.mid(7).toLower()});
        else
          row.disallow.push_back({D::Unknown, ex});
      }
    }
    row.unit = trimmedText(cell(RunData::kValueUnit));
    row.storedUnit = row.unit.contains(QLatin1Char('/')) ? row.unit.section(QLatin1Char('/'), 0, 0) : row.unit;
    for (const QString& part : trimmedText(cell(RunData::kRefDes)).split(QLatin1Char(',')))
      row.names << part.trimmed().toUpper();
    row.fixed = yes(cell(RunData::kFixed));
    row.description = trimmedText(cell(RunData::kDesc));
    row.removeIfNoMatch = yes(cell(RunData::kRemoveIfNoMatch));
    row.flags = (yes(cell(RunData::kForceMnr)) ? MatchResistor : 0) | (yes(cell(RunData::kForceMnc)) ? MatchCapacitor : 0);
    row.value = trimmedText(cell(RunData::kValue));
    row.rating = trimmedText(cell(RunData::kRating));
    row.tolerance = trimmedText(cell(RunData::kTolerance));
    row.generatorCode = trimmedText(cell(RunData::kGeneratorCode));
    row.largestRating = largestRating({row.rating, row.value, row.description, row.generatorCode});
    out.rows.push_back(std::move(row));
  }
  run.bomTables.insert(key, std::move(out));
}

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
  RunData::BomTable* bomTable = nullptr;
  if (bomRows && bomRows->recordCount() > 0) {
    if (!run_->bomTables.contains(bomKey)) readBomTable(*bomRows, *run_, bomKey);
    bomTable = &*run_->bomTables.find(bomKey);
  }
  const int stageCount = text::countFields(stageNames, QStringLiteral("/"));
  for (int n = 1; n <= stageCount; ++n) {
    const QString stage = text::getField(stageNames, n, QStringLiteral("/"), false, nullptr).trimmed();
    lastStage = stage;
    if (!bomTable) {
      trace_.line(QStringLiteral("[%1 table %2] no matching records found"), stage, table);
      continue;
    }
    RowSet* rows = &*bomRows;
    trace_.line(QStringLiteral("[%1 Variables]"), stage);
    const QString wanted = stage + stagePostfix;
    // A cell of a column the table lacks is asked of the row set by name,
    // which fails naming the column, at the point where it is first read:
    // the stage list and the output flags of the first row.
    quint32 at = 0;
    auto need = [&](RunData::BomColumn c) {
      if (bomTable->missing & (1u << c)) (void)rows->cell(int(at), QLatin1String(kBomColumnNames[c]));
    };
    need(RunData::kStage);
    need(RunData::kOutput);
    need(RunData::kDependency);
    auto reach = bomTable->reach.constFind(wanted);
    if (reach == bomTable->reach.cend()) {
      std::vector<RunData::BomTable::Reach> found;
      for (size_t r = 0; r < bomTable->rows.size(); ++r) {
        const QString& list = bomTable->rows[r].stages;
        quint32 times = 0;
        // A list that does not hold the entry as text is not split.
        if (list.contains(wanted))
          for (QStringView entry : QStringTokenizer{list, u','}) times += entry == wanted;
        if (times > 0 || list.isEmpty()) found.push_back({quint32(r), times});
      }
      reach = bomTable->reach.insert(wanted, std::move(found));
    }
    for (const RunData::BomTable::Reach& reached : reach.value()) {
      at = reached.row;
      const RunData::BomRow& row = bomTable->rows[at];
      if (row.stages.isEmpty()) {
        shown(QStringLiteral("Empty entry in stage field (%1)").arg(table));
        continue;
      }
      if (!(row.output || row.dependency || generateFullBom)) continue;
      for (quint32 time = 0; time < reached.times; ++time) {
        bool dropped = false;
        need(RunData::kDisallow);
        for (const RunData::BomRow::Disallow& ex : row.disallow) {
          switch (ex.kind) {
            case RunData::BomRow::Disallow::Ic: dropped |= ex.text == run_->icNameLower; break;
            case RunData::BomRow::Disallow::Input: dropped |= ex.text == run_->inputKeyLower; break;
            case RunData::BomRow::Disallow::Config: dropped |= ex.text == run_->configCodeLower; break;
            case RunData::BomRow::Disallow::Unknown:
              shown(QStringLiteral("Invalid entry in disallow field (%1) - '%2' not recognised").arg(table, ex.text));
              break;
          }
        }
        if (dropped) continue;
        s_.progress->progress(1, true);
        need(RunData::kValueUnit);
        need(RunData::kRefDes);
        for (const QString& name : row.names) {
          ++declared;
          bool listed = false;
          const int pos = store_.createIfAbsent(name, &listed);
          if (listed) {
            trace_.line(QStringLiteral("ERROR : Duplicate variable declaration '%1'").arg(name));
            // Every designator listed twice is named in the run's one message.
            shown(QStringLiteral("Component '%1' has already been listed in this BOM").arg(name), name,
                  QStringLiteral("listed twice"));
            continue;
          }
          ComponentVariable& v = store_.at(pos);
          v.valueunit = row.storedUnit;
          v.ccoutput = row.output;
          if (justAddCcVisibleItems) continue;
          need(RunData::kFixed);
          trace_.lineChained(QStringLiteral("Created variable '%1' (index %2)  Type = %3"), name, pos,
                             row.fixed ? QStringLiteral("Fixed") : QStringLiteral("Variable"));
          v.reference = name;
          need(RunData::kDesc);
          v.description = row.description;
          need(RunData::kRemoveIfNoMatch);
          v.removeifnomatch = row.removeIfNoMatch;
          v.fixed = row.fixed;
          need(RunData::kForceMnr);
          need(RunData::kForceMnc);
          v.flags = row.flags;
          offered_.push_back({name, row.largestRating});
          if (assemblyOnly_) continue;
          need(RunData::kValue);
          need(RunData::kRating);
          need(RunData::kTolerance);
          need(RunData::kGeneratorCode);
          calculateVariableFromFixed(pos, row.value, row.unit, row.rating, row.tolerance, row.generatorCode);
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
      // The parts before and after the first '/' (what section() gives).
      const qsizetype slash = valueUnit.indexOf(QLatin1Char('/'));
      const QString display = QStringView(valueUnit).left(slash).trimmed().toString();
      const QString base = QStringView(valueUnit).mid(slash + 1).trimmed().toString();
      v.valueunit = base;
      if (value.trimmed().isEmpty()) {
        trace_.line(QStringLiteral("Warning! Created (no value, but unit conversion specified) - Base Units : %1 (%2)"),
                    base, valueUnit);
      } else {
        const float stored = si::from(Value(numericValue(value)), display, base, s_.messenger);
        store_.setValue(position, Value(stored));
        const Value& sv = store_.at(position).value;
        trace_.line(QStringLiteral("Specified as %1 %2, Set as %3 %4%5 (%6 %5)"), value, display, TraceArg::scaled(sv),
                    TraceArg::prefix(sv), base, TraceArg::textOrEmpty(sv));
      }
    } else if (!valueUnit.isEmpty()) {
      v.valueunit = valueUnit;
      if (value.trimmed().isEmpty()) {
        trace_.line(QStringLiteral("Created (no value) - Base Units : %1"), valueUnit);
      } else {
        store_.setValue(position, Value(numericValue(value)));
        trace_.line(QStringLiteral("Set to base SI value of %1 %2"), value, valueUnit);
      }
    } else {
      store_.setValue(position, Value(value));
      if (value.isEmpty())
        trace_.line(QStringLiteral("WARNING : String has no value"));
      else
        trace_.line(QStringLiteral("Set to string '%1'"), value);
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
    const std::pair<TextKey, int> key(generatorCode, position);
    auto known = run_->generatorStatements.constFind(key);
    if (known == run_->generatorStatements.cend())
      known = run_->generatorStatements.insert(key, script::ScriptHost::generatorStatements(generatorCode, position));
    // (A copy, which shares the list: what the statements call may read the
    // rows again.)
    const QStringList statements = known.value();
    for (const QString& st : statements) {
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
