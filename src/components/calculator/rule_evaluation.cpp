/*
 * Finds a value for one variable of the store at a time. The rule that fits the current input, IC
 * and configuration most closely is picked, and its value comes from another variable, from fixed
 * arguments, from an interpolated curve or from a function of the IC models. Names a rule needs
 * are fetched from form fields where a source is defined, and otherwise added to the store without
 * a value. A return of 1 means the variable is not settled; stop_ tells whether the run must end
 * or the variable may be tried again once its inputs have values. Rules, design keys and models
 * come from run_, which must be loaded first.
 */
#include "components/calculator/component_calculator.h"

#include <QStringTokenizer>
#include <QVarLengthArray>

#include "catalogue/ic/ic_model.h"
#include "components/calculator/run_data.h"
#include "components/interpolation.h"
#include "core/forms/form_model.h"
#include "core/forms/form_registry.h"
#include "core/forms/missing_fields.h"
#include "core/services/messenger.h"
#include "core/si.h"
#include "core/textfields.h"

namespace orv::components {

using namespace cells;

// Compares the whole text first, so an item that itself holds a comma can still match. After that
// the list is split: "B" is found in "A, B" because the piece " B" is trimmed. The item is not
// trimmed in this second step, so callers should pass it without blanks around it. Case matters in
// both steps.
bool isThisInTheList(const QString& item, const QString& list) {
  if (item.trimmed() == list.trimmed()) return true;
  if (!list.contains(QLatin1Char(','))) return false;
  for (QStringView piece : QStringTokenizer{list, u','})
    if (piece.trimmed() == item) return true;
  return false;
}

// ---------------------------------------------------------------- source variables

bool ComponentCalculator::isVariableACCInputVariable(const QString& name) { return sourceVariable(name) != nullptr; }

// Returns the position of the variable in the store, or -1 when no value could be fetched. A
// variable that already has a value is returned as it is, so a later change in the form field does
// not reach it while the entry stands.
int ComponentCalculator::ensureCCInputVariableHasAValue(const QString& name) {
  const int existing = store_.getVariableEntryNumber(name);
  if (existing >= 0 && !store_.at(existing).value.isEmpty()) return existing;
  const SourceVariable* sv = sourceVariable(name);
  if (!sv) {
    trace_.line(QStringLiteral("ERROR: Could not find input variable definition '%1' in CC:SourceVariables").arg(name));
    return -1;
  }
  // Set by loadRunData when the Source text splits into a window, a control and, if given, a valid
  // index; without it the window and control below are not filled.
  if (!sv->namesField) {
    trace_.line(QStringLiteral("ERROR: RSSourceVariables record has invalid Source field (%1)").arg(name));
    return -1;
  }
  const QString& window = sv->window;
  const QString& control = sv->control;
  // A window that is not registered ends the fetch without a trace line; the callers report the
  // failure themselves.
  if (!s_.forms || s_.forms->indexOf(window, true) < 0) return -1;
  ValueField* field = s_.forms->field(window, control, sv->index);
  if (!field) {
    trace_.line(QStringLiteral("ERROR: RSSourceVariables record has invalid Source field (%1)").arg(name));
    return -1;
  }
  if (field->isItEmpty()) {
    // Emptied first so that the list names just this field and not those of an earlier check.
    if (s_.missing) s_.missing->reset();
    trace_.line(QStringLiteral("ERROR: Field to create variable from is empty : %1, %2").arg(window, control));
    if (s_.missing) {
      s_.missing->add(QStringLiteral("%1 screen : %2").arg(window, field->label()), field);
      s_.missing->isEmpty(true);
    }
    return -1;
  }
  const Value value = field->getValue(false);
  const int pos = store_.createVariableEntry(name);
  if (pos < 0) {
    const QString text = QStringLiteral("ERROR: Could not create input variable '%1' in CC:SourceVariables").arg(name);
    trace_.line(text);
    tellOwned(text);
    return -1;
  }
  // Taken only after the entry was created, since adding an entry may move the others in memory.
  ComponentVariable& v = store_.at(pos);
  if (field->valueType() == ValueField::Text) {
    v.value = value;
  } else if (!sv->sourceUnits.isEmpty()) {
    // The rules count on the unit named in SourceUnits, whatever unit the field shows, so value
    // and unit are changed together. Without SourceUnits the field's own base unit is taken over
    // below.
    v.value = Value(si::from(value, field->baseUnits(), sv->sourceUnits, s_.messenger));
    v.valueunit = sv->sourceUnits;
    trace_.line(QStringLiteral("CC Input variable fetched from field '%1' as %2 %3%4 (%5 %4)"), sv->source,
                TraceArg::scaled(v.value), TraceArg::prefix(v.value), v.valueunit, TraceArg::textOrEmpty(v.value));
  } else {
    v.value = value;
    v.valueunit = field->baseUnits();
  }
  v.fixed = true;
  return pos;
}

// ---------------------------------------------------------------- rules

// The best-scoring rule of CC:Calculations for a variable on the current
// design (input, IC, configuration), in table order; `ties` counts the
// rules of the same score after it. `anyRow`: some row names the variable
// or is a list rule at all.
const ComponentCalculator::Rule* ComponentCalculator::bestRule(const QString& name, bool* anyRow, int* ties) const {
  // The answer depends only on the name, the rules and the design's keys,
  // which are the same all through a run.
  if (!run_->choices) return matchRule(name, anyRow, ties);
  // The cache is keyed by name alone because run_->choices already belongs to one design. A result
  // without a best rule is kept as well, so a variable that matches nothing is searched for only
  // once.
  auto cached = run_->choices->constFind(name);
  if (cached == run_->choices->cend()) {
    RunData::RuleChoice choice;
    choice.best = matchRule(name, &choice.anyRow, &choice.ties);
    cached = run_->choices->insert(name, choice);
  }
  *anyRow = cached->anyRow;
  *ties = cached->ties;
  return cached->best;
}

// Picks the rule with the highest score and counts the others that share it. A blank condition
// accepts every design and adds nothing, a filled one that matches adds 1, and a filled one that
// does not match rejects the rule, so scores run from 0 to 3. A rule that names both IC and
// configuration therefore beats one that names just the IC, wherever the two stand in the table.
const ComponentCalculator::Rule* ComponentCalculator::matchRule(const QString& name, bool* anyRow, int* ties) const {
  // The rows the query "Calculate = name or Multiple" gives, in table order.
  std::vector<const Rule*> result;
  {
    static const std::vector<int> kNone;
    auto it = run_->rulesByName.constFind(foldKey(name));
    const std::vector<int>& named = it == run_->rulesByName.constEnd() ? kNone : it.value();
    const std::vector<int>& lists = run_->multipleRules;
    // Merged back into table order.
    size_t a = 0, b = 0;
    // Both index lists are ascending, so taking the smaller head each time restores table order:
    // {2, 7} and {4} give 2, 4, 7. The first of several equal rules becomes the best one, which
    // makes this order matter.
    while (a < named.size() || b < lists.size()) {
      const bool takeNamed = b >= lists.size() || (a < named.size() && named[a] < lists[b]);
      result.push_back(&run_->rules[static_cast<size_t>(takeNamed ? named[a++] : lists[b++])]);
    }
  }
  *anyRow = !result.empty();
  const Rule* best = nullptr;
  // Below the lowest possible score, so that a rule without any condition, which scores 0, can
  // still be chosen.
  int bestScore = -1;
  *ties = 0;
  for (const Rule* r : result) {
    // A list that does not hold the name as text cannot name it: most rows
    // are passed over without splitting their list.
    bool named = false;
    if (!r->calculate.contains(name)) continue;
    // The text search above also hits parts of longer names, such as "R1" in "R10", so only a
    // whole trimmed piece counts. Unlike the folded lookup of named rows, this comparison is
    // case-sensitive.
    for (QStringView piece : QStringTokenizer{r->calculate, u','})
      if (piece.trimmed() == name) named = true;
    if (!named) continue;
    int score = 0;
    bool rejected = false;
    if (!r->input.isEmpty()) {
      if (isThisInTheList(run_->inputKey, r->input)) score = 1;
      else rejected = true;
    }
    if (!rejected && !r->target.isEmpty()) {
      if (isThisInTheList(run_->icName, r->target)) ++score;
      else rejected = true;
    }
    if (!rejected && !r->config.isEmpty()) {
      if (isThisInTheList(run_->configCode, r->config)) ++score;
      else rejected = true;
    }
    if (rejected) continue;
    // Scores of 1, 2, 2 leave the first rule of score 2 as best with one tie; a later 3 replaces
    // it and sets the ties back to 0.
    if (score == bestScore) {
      ++*ties;
    } else if (score > bestScore) {
      bestScore = score;
      best = r;
      *ties = 0;
    }
  }

  return best;
}

// Returns 0 when nothing more is to be done for the variable and 1 when it has no usable result.
// Where stop_ is left alone on a 1, an input is still without a value, or the user chose to
// continue, and the run may go on.
int ComponentCalculator::calculateVariableUsingCalculation(int position) {
  if (!run_->loaded) loadRunData();
  // A copy, not a reference: entries are created and deleted below, and the name is still needed
  // for the messages after that.
  const QString name = store_.at(position).variablename;
  trace_.line(QString());
  trace_.line(QStringLiteral("Calculating value for variable '%1'"), name);

  int ties = 0;
  bool anyRow = false;
  const Rule* best = bestRule(name, &anyRow, &ties);
  if (!anyRow) {
    stop_ = true;
    shown(QStringLiteral("Could not find CC:Calculations entry for variable '%1' - it cannot be calculated").arg(name));
    return 1;
  }

  if (!best) {
    // Rules exist but none fits this design. A variable marked for removal is then not needed and
    // counts as settled.
    if (store_.at(position).removeifnomatch) {
      trace_.line(QStringLiteral("Could not match any CC:Calculations entry for variable '%1' - it has been marked "
                                 "for removal under these conditions")
                      .arg(name));
      // From here on the position no longer stands for this variable, so nothing after the
      // deletion may use it.
      store_.deleteVariableEntry(QString(), position);
      return 0;
    }
    const int answer = trace_.log(QStringLiteral("ERROR: Could not match any CC:Calculations entry for variable '%1' - it "
                                                 "cannot be calculated\r\n\r\nDo you wish to continue ?")
                                      .arg(name),
                                  true, true);
    // Answering Yes lets the run go on, but the variable still counts as not calculated.
    if (answer != msg::Yes) stop_ = true;
    return 1;
  }
  // Two rules of equal score would make the result depend on their order in the table, so the run
  // ends instead of taking the first.
  if (ties > 0) {
    stop_ = true;
    shown(QStringLiteral("ERROR: Could not decide between given CC:Calculations entry for variable '%1' - it cannot "
                         "be calculated")
              .arg(name));
    return 1;
  }

  const Rule& rule = *best;
  const QString& conditions = rule.conditions;
  // The value the variable already has is kept, and the return comes before postProcess, so it is
  // neither rounded nor matched to a preferred value here.
  if (rule.function.isEmpty() && !rule.setDirectly) {
    shown(QStringLiteral("WARNING: Matched calculation has empty function field (%1 - assuming inital values are OK")
              .arg(conditions));
    return 0;
  }

  // The Function column holds the name of a variable here, and its value is copied instead of a
  // call being made.
  if (rule.functionIsVar) {
    const QString& source = rule.function;
    trace_.line(rule.matchedLine);
    int src = store_.getVariableEntryNumber(source);
    if (src < 0) {
      if (isVariableACCInputVariable(source)) {
        src = ensureCCInputVariableHasAValue(source);
        if (src < 0) {
          stop_ = true;
          shown(QStringLiteral("ERROR : Could not fetch input variable '%1' ").arg(source));
          return 1;
        }
      } else {
        trace_.line(QStringLiteral("Source variable (%1) is not currently defined - defining it now as a numeric "
                                   "variable"),
                    source);
        // The new entry has no value yet, so the copy has to wait. Returning 1 without stop_
        // leaves room for the source to be calculated first.
        src = store_.createVariableEntry(source);
        if (src < 0) {
          stop_ = true;
          shown(QStringLiteral("ERROR : Could not create variable '%1' ").arg(source));
          return 1;
        }
        trace_.lineChained(QStringLiteral("Source variable (%1) defined at index %2"), source, src);
        return 1;
      }
    }
    if (store_.at(src).value.isEmpty()) {
      trace_.line(QStringLiteral("Source variable (%1) does not yet have a value - cannot copy yet"), source);
      return 1;
    }
    // Only the value is handed over; the unit of the source is not looked at.
    store_.setValue(position, store_.at(src).value);
    trace_.line(QStringLiteral("Copied from variable '%1'"), source);
  } else if (rule.setDirectly) {
    const QStringList& a = rule.args;
    // The loader ends the arguments at the first blank column, so fewer than three means one of
    // the first three was blank. The check keeps a[2] within the list; the fourth argument may be
    // left out.
    if (a.size() < 3) throw VbError(VbError::InvalidCall, QStringLiteral("Subscript out of range"));
    calculateVariableFromFixed(position, a[0], a[1], a[2], a.size() > 3 ? a[3] : QString(), QString());
    store_.at(position).fixed = true;
  } else {
    const bool interpolation = rule.function.compare(QLatin1String("interpolatevalue"), Qt::CaseInsensitive) == 0;
    trace_.line(rule.matchedLine);
    // The five are the variable to look up, two texts passed on to the lookup, then the multiplier
    // and the divisor. Only the first is a variable name, so only that one is resolved below.
    if (interpolation && rule.args.size() != 5) {
      stop_ = true;
      shown(QStringLiteral("ERROR : Interpolation requires 3 variables"));
      return 1;
    }
    const QStringList names = interpolation ? rule.args.mid(0, 1) : rule.args;
    bool missing = false;
    // Where each argument is: variables are only added below, so a position
    // found stands until its value is read.
    QVarLengthArray<int, 8> positions;
    for (const QString& arg : names) {
      positions.push_back(store_.getVariableEntryNumber(arg));
      if (positions.back() >= 0) continue;
      if (isVariableACCInputVariable(arg)) {
        positions.back() = ensureCCInputVariableHasAValue(arg);
        if (positions.back() < 0) {
          stop_ = true;
          trace_.line(QStringLiteral("ERROR : Could not fetch input variable '%1' ").arg(arg));
          return 1;
        }
      } else {
        // The loop goes on after a missing name so that all of them are defined in one go: with A
        // and B both unknown, one call creates both and the next attempt finds them.
        missing = true;
        trace_.line(QStringLiteral("Required function variable (%1) is not currently defined - defining it now as a "
                                   "numeric variable"),
                    arg);
        const int p = store_.createVariableEntry(arg);
        if (p < 0) {
          stop_ = true;
          shown(QStringLiteral("ERROR : Could not create variable '%1' ").arg(arg));
          return 1;
        }
        trace_.lineChained(QStringLiteral("Function variable (%1) defined at index %2"), arg, p);
      }
    }
    if (missing) return 1;
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
      const QString& arg = names[i];
      const ComponentVariable& av = store_.at(positions[i]);
      // An entry can exist without a value, for instance one created by the loop above on an
      // earlier attempt. This is a reason to wait, not to stop.
      if (av.value.isEmpty()) {
        trace_.line(QStringLiteral("Function variable '%1' does not yet have a value - cannot calculate %2 yet"), arg,
                    name);
        return 1;
      }
      values.push_back(av.value);
    }
    if (interpolation) {
      // Both factors are narrowed to single precision before the lookup uses them.
      const float multiplier = vb::csng(Value(rule.args[3]).toDouble());
      const float divisor = vb::csng(Value(rule.args[4]).toDouble());
      // Without a database there is no curve to read, and that ends the run in the same way as a
      // failed lookup.
      const auto v = !s_.db ? std::nullopt : lookupScaled(*s_.db, s_.messenger, rule.args[1], rule.args[2], multiplier, divisor,
                                  values[0].toDouble(), &trace_);
      if (!v) {
        // A curve that cannot be read gives no value at all, not 0.
        stop_ = true;
        return 1;
      }
      store_.setValue(position, Value(*v));
      trace_.line(QStringLiteral("Results of interpolation, %1 = %2"), name, TraceArg::text(Value(*v)));
      store_.at(position).fixed = true;
    } else {
      QString failure;
      // The position is passed along because the result is stored by the call itself; nothing in
      // this branch sets the value afterwards.
      if (!attemptCalculation(run_->icModel, run_->genericModel, position, rule.function, values,
                              rule.argList, &failure)) {
        stop_ = true;
        const QString cls = run_->genericModel ? QString::fromLatin1(run_->genericModel->className().data(),
                                                                     qsizetype(run_->genericModel->className().size()))
                                               : QStringLiteral("qlGenericTarget");
        shown(QStringLiteral("ERROR : Call to function '%1.%2' FAILED (%3)").arg(cls, rule.function, failure));
        return 1;
      }
    }
  }
  // Without a reference the variable is no part, so it needs no description, rounding or preferred
  // value.
  if (store_.at(position).reference.isEmpty()) return 0;
  // For a directly set value postProcess fills in the description and stops there, so a fixed
  // value is not rounded or matched.
  return postProcess(position, rule.setDirectly);
}

}  // namespace orv::components
