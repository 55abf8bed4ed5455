/*
 * Gathers what a calculation run reads again and again: the rule, description and source tables,
 * the keys of the current design and the IC models. A new set is built beside the old one and
 * replaces it at the end. If the database is provably unchanged, the old tables and the lookups
 * built on them move over instead of being read again; the design keys are taken afresh each time.
 * The two lookup methods at the end answer from this set and remember each answer, found or not,
 * until the tables are next read.
 */
#include "components/calculator/run_data.h"

#include <QSqlDriver>

#include "catalogue/ic/ic_model.h"
#include "catalogue/selection_state.h"
#include "core/forms/form_registry.h"
#include "core/forms/window_names.h"
#include "core/literal_text.h"
#include "core/textfields.h"

namespace orv::components {

using namespace cells;

namespace {
// What changes whenever the database may have changed: the connection, the
// rows it changed, its changes to the tables themselves (a dropped or
// altered table changes no row), and the commits of other connections.
// nullopt when it cannot be told (then nothing is kept between runs).
std::optional<DatabaseFingerprint> databaseFingerprint(Database& db) {
  // For SQLite the variant holds a pointer to the connection handle. Its address is used only as a
  // number to tell connections apart, and the path goes with it because an address can be used
  // again after a connection is closed.
  const QVariant h = db.handle().driver() ? db.handle().driver()->handle() : QVariant();
  if (!h.isValid() || !h.constData()) return std::nullopt;
  // Two counters are needed because data_version does not move for commits made on this same
  // connection, while total_changes() counts nothing but those of this connection.
  const auto rows = db.selectQuiet(SqlStatement(
      "SELECT total_changes(), data_version, schema_version FROM pragma_data_version, pragma_schema_version"));
  if (!rows || rows->recordCount() != 1) return std::nullopt;
  return DatabaseFingerprint{
      db.path(), reinterpret_cast<quintptr>(*static_cast<void* const*>(h.constData())),
      rows->cell(0, 0).toLongLong(), rows->cell(0, 1).toLongLong(), rows->cell(0, 2).toLongLong()};
}
}  // namespace

QString ComponentCalculator::lineInputKey() const {
  if (!s_.forms) return {};
  ValueField* f = s_.forms->field(literalText(window::Advanced), QStringLiteral("line_input_schematic"));
  return f ? f->getValue().toTextOrEmpty() : QString();
}

// Needs an existing run_, since the earlier data is compared and partly moved out. The moves empty
// the old set, so code added here should read from the new one.
void ComponentCalculator::loadRunData() {
  auto fresh = std::make_unique<RunData>();
  // Taken before the tables are read: a write that comes in during the reading then shows as a
  // difference at the next load.
  if (s_.db) fresh->fingerprint = databaseFingerprint(*s_.db);
  // The test that a fingerprint exists is not redundant. Two empty optionals compare equal, and
  // tables of an unknown state would be taken over.
  if (s_.db && fresh->fingerprint && run_->fingerprint == fresh->fingerprint) {
    // Nothing was written since the last run read these tables: they hold
    // the same rows, so the last run's copy is the same as reading them.
    fresh->rulesRead = run_->rulesRead;
    fresh->rules = std::move(run_->rules);
    fresh->rulesByName = std::move(run_->rulesByName);
    fresh->multipleRules = std::move(run_->multipleRules);
    fresh->descriptions = std::move(run_->descriptions);
    fresh->sourceVariables = std::move(run_->sourceVariables);
    // This lookup, like the one for source variables and the rule choices, holds pointers into the
    // tables moved above. Moving a container whole keeps its elements where they are, so tables
    // and lookups must travel together. On a fresh read they start empty, because old pointers
    // would lead to rows that are gone.
    fresh->descriptionOf = std::move(run_->descriptionOf);
    fresh->sourceVariableOf = std::move(run_->sourceVariableOf);
    fresh->bomRows = std::move(run_->bomRows);
    fresh->bomTables = std::move(run_->bomTables);
    fresh->choicesByDesign = std::move(run_->choicesByDesign);
    fresh->standLimitsByDesign = std::move(run_->standLimitsByDesign);
    fresh->generatorStatements = std::move(run_->generatorStatements);
  } else if (s_.db) {
    // Every row of these tables is read; one that cannot be read (a damaged
    // or an old database) leaves the run without its rules, names or
    // sources, which must stop it rather than let it end as if complete.
    const auto readTable = [&](const char* table) {
      QString error;
      auto rows = s_.db->selectQuiet(
          SqlStatement(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sql::ident(QLatin1String(table)))), &error);
      // Only the first failure is kept as the reason; the remaining tables are still read.
      if (!rows && fresh->unreadable.isEmpty())
        fresh->unreadable = QStringLiteral("Could not read the table '%1' of the ORV Database\u00ac%2")
                                .arg(QLatin1String(table), error.isEmpty() ? QStringLiteral("no reason given") : error);
      return rows;
    };
    if (auto rows = readTable("CC:Calculations")) {
      fresh->rulesRead = true;
      // A column the table lacks gives an index below 0. Each use checks for that and falls back
      // to an empty text or false, so a table without some column still loads.
      const int cCalc = rows->columnIndex("Calculate"), cMult = rows->columnIndex("Multiple"),
                cIn = rows->columnIndex("Input"), cTarget = rows->columnIndex("Target"),
                cConfig = rows->columnIndex("Config"), cFn = rows->columnIndex("Function"),
                cSet = rows->columnIndex("SetValueDirectly"), cVar = rows->columnIndex("functionisvar");
      std::vector<int> vcols;
      // Argument columns are looked for as V0, V1, V2 and so on until one is absent, so a gap in
      // the numbering ends the search.
      for (int i = 0;; ++i) {
        const int c = rows->columnIndex(QStringLiteral("V%1").arg(i));
        if (c < 0) break;
        vcols.push_back(c);
      }
      auto text = [](const std::vector<QVariant>& r, int c) { return c < 0 ? QString() : trimmedText(r[size_t(c)]); };
      for (const auto& r : rows->rows()) {
        Rule rule;
        rule.calculate = cCalc < 0 ? QString() : (r[size_t(cCalc)].isNull() ? QString() : r[size_t(cCalc)].toString());
        rule.multiple = cMult >= 0 && yes(r[size_t(cMult)]);
        rule.input = text(r, cIn);
        rule.target = text(r, cTarget);
        rule.config = text(r, cConfig);
        rule.function = text(r, cFn);
        rule.setDirectly = cSet >= 0 && yes(r[size_t(cSet)]);
        rule.functionIsVar = cVar >= 0 && yes(r[size_t(cVar)]);
        for (int c : vcols) {
          const QString a = trimmedText(r[size_t(c)]);
          // The first blank ends the arguments: V0 = "a", V1 blank, V2 = "b" gives just "a". The
          // number of arguments is checked later, when the rule is used.
          if (a.isEmpty()) break;
          rule.args.append(a);
        }
        rule.argList = rule.args.join(QStringLiteral(", "));
        rule.conditions =
            QStringLiteral("input = '%1', target = '%2', config = '%3'").arg(rule.input, rule.target, rule.config);
        if (rule.functionIsVar)
          rule.matchedLine = QStringLiteral("Matched with Variable '%1' (%2").arg(rule.function, rule.conditions);
        else if (rule.function.compare(QLatin1String("interpolatevalue"), Qt::CaseInsensitive) == 0)
          rule.matchedLine = QStringLiteral("Matched Interpolation") + QStringLiteral(" [%1]").arg(rule.conditions);
        else
          rule.matchedLine = QStringLiteral("Matched with Function %1(%2)").arg(rule.function, rule.argList) +
                             QStringLiteral(" [%1]").arg(rule.conditions);
        // The index the rule will have once it is appended. Rows arrive in rowid order, so each
        // index list is ascending, as the merge in matchRule requires. A row goes into just one of
        // the two lists and cannot be considered twice.
        const int at = static_cast<int>(fresh->rules.size());
        if (rule.multiple)
          fresh->multipleRules.push_back(at);
        else
          fresh->rulesByName[foldKey(rule.calculate)].push_back(at);
        fresh->rules.push_back(std::move(rule));
      }
    }
    if (auto rows = readTable("ComponentDescriptions")) {
      const int cRef = rows->columnIndex("RefDes"), cDesc = rows->columnIndex("description"),
                cDec = rows->columnIndex("DecPlaces"), cMnr = rows->columnIndex("MNR"),
                cMnc = rows->columnIndex("MNC"), cOver = rows->columnIndex("OverrideSeries");
      for (const auto& r : rows->rows()) {
        if (cRef < 0 || r[size_t(cRef)].isNull()) continue;
        const QString key = foldKey(r[size_t(cRef)].toString());
        if (fresh->descriptions.contains(key)) continue;  // the first row answers
        Description d;
        d.description = cDesc < 0 ? QString() : trimmedText(r[size_t(cDesc)]);
        // NULL leaves the places unset, which means no rounding; a stored 0 is a real setting and
        // does round.
        if (cDec >= 0 && !r[size_t(cDec)].isNull()) d.decPlaces = vb::clng(Value::fromVariant(r[size_t(cDec)]).toDouble());
        d.mnr = cMnr >= 0 && yes(r[size_t(cMnr)]);
        d.mnc = cMnc >= 0 && yes(r[size_t(cMnc)]);
        d.overrideSeries = cOver < 0 ? QString() : trimmedText(r[size_t(cOver)]);
        fresh->descriptions.insert(key, d);
      }
    }
    if (auto rows = readTable("CC:SourceVariables")) {
      const int cVar = rows->columnIndex("Variable"), cSrc = rows->columnIndex("Source"),
                cUnits = rows->columnIndex("SourceUnits");
      for (const auto& r : rows->rows()) {
        if (cVar < 0 || r[size_t(cVar)].isNull()) continue;
        const QString key = foldKey(r[size_t(cVar)].toString());
        if (fresh->sourceVariables.contains(key)) continue;
        SourceVariable sv;
        sv.source = cSrc < 0 ? QString() : trimmedText(r[size_t(cSrc)]);
        sv.sourceUnits = cUnits < 0 ? QString() : trimmedText(r[size_t(cUnits)]);
        // Source reads "window,control" or "window,control,index". "Main,fsw,2" gives index 2,
        // while "Main,fsw,x" or a negative index leaves namesField false, as does any other number
        // of parts.
        const int parts = sv.source.isEmpty() ? 0 : text::countFields(sv.source, QStringLiteral(","));
        sv.namesField = parts == 2;
        if (parts == 3) {
          bool ok = false;
          sv.index = text::getField(sv.source, 3, QStringLiteral(","), false, nullptr).trimmed().toInt(&ok);
          sv.namesField = ok && sv.index >= 0;
        }
        if (sv.namesField) {
          sv.window = text::getField(sv.source, 1, QStringLiteral(","), false, nullptr).trimmed();
          sv.control = text::getField(sv.source, 2, QStringLiteral(","), false, nullptr).trimmed();
        }
        // Rows with an unusable Source are stored too, so that a lookup can report the bad field
        // instead of a missing definition.
        fresh->sourceVariables.insert(key, std::move(sv));
      }
    }
    // A failed read is tried again by the next run.
    if (!fresh->unreadable.isEmpty()) fresh->fingerprint.reset();
  }
  if (s_.selection) {
    fresh->icName = s_.selection->targetInfo(InfoTarget).toTextOrEmpty();
    fresh->configCode = s_.selection->configurationInfo(catalogue::InfoCode);
    const int t = s_.selection->currentTarget();
    // With no IC selected, or a number outside the table of targets, there is no own model; the
    // generic one is fetched separately.
    fresh->icModel = t >= 0 && t < ic::kTargetCount ? s_.selection->targetObject(t) : nullptr;
    fresh->genericModel = s_.selection->genericTargetModel();
  }
  auto className = [](const ic::IcModel* m) {
    return m ? QString::fromLatin1(m->className().data(), qsizetype(m->className().size())) : QString();
  };
  fresh->ownClass = className(fresh->icModel);
  fresh->genericClass = className(fresh->genericModel);
  fresh->inputKey = lineInputKey();
  fresh->icNameLower = fresh->icName.toLower();
  fresh->inputKeyLower = fresh->inputKey.toLower();
  fresh->configCodeLower = fresh->configCode.toLower();
  // The line break keeps the parts apart: without it "ab" + "c" and "a" + "bc" would share one key
  // and thus each other's rule choices.
  fresh->designKey = fresh->inputKey + u'\n' + fresh->icName + u'\n' + fresh->configCode;
  // Creates an empty set of choices for a new design and finds the earlier one on a return to a
  // known design. The pointer leads into this same object and stays good below, where only
  // ownership of the object changes hands.
  fresh->choices = &fresh->choicesByDesign[fresh->designKey];
  // The members an IC's model answers by name do not change with the
  // database: found once for as long as the same models are asked.
  fresh->members = std::move(run_->members);
  fresh->toleranceCaps = std::move(run_->toleranceCaps);
  fresh->membersOwnModel = run_->membersOwnModel;
  fresh->membersGenericModel = run_->membersGenericModel;
  fresh->loaded = true;
  // Last step, because it destroys the previous set. After a fresh read, rules or descriptions
  // obtained earlier must not be used any more.
  run_ = std::move(fresh);
}

// Returns null for an unknown reference. The first lookup of a spelling goes through the folded
// key, later ones are answered directly, and a null is remembered as well. The pointer stays good
// because no description is added after loading.
const ComponentCalculator::Description* ComponentCalculator::description(const QString& reference) const {
  auto known = run_->descriptionOf.constFind(reference);
  if (known != run_->descriptionOf.cend()) return known.value();
  auto it = run_->descriptions.constFind(foldKey(reference));
  return run_->descriptionOf.insert(reference, it == run_->descriptions.constEnd() ? nullptr : &it.value()).value();
}

// Works like description(), except that blanks around the name are dropped before folding. "Vin"
// and " Vin " get separate remembered entries that lead to the same row.
const ComponentCalculator::SourceVariable* ComponentCalculator::sourceVariable(const QString& name) const {
  auto known = run_->sourceVariableOf.constFind(name);
  if (known != run_->sourceVariableOf.cend()) return known.value();
  auto it = run_->sourceVariables.constFind(foldKey(name.trimmed()));
  return run_->sourceVariableOf.insert(name, it == run_->sourceVariables.constEnd() ? nullptr : &it.value()).value();
}

}  // namespace orv::components
