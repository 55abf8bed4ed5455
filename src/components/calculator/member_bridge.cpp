/*
 * Calls the function named by a rule on the IC's own model, turns to the generic model when that
 * gives null, and writes the answer into the variable at the given position. An answer is either
 * one scalar or a list of coded pairs for value, rating and tolerance. The members found are kept
 * in the run data for the current pair of models, so repeated passes do not search again. The
 * trace line is kept as a format plus values, with the formats built once for the combinations of
 * up to three results.
 */
#include "components/calculator/component_calculator.h"

#include "catalogue/ic/ic_model.h"
#include "catalogue/selection_state.h"
#include "components/calculator/run_data.h"

namespace orv::components {

using namespace cells;

namespace {

// The format of the results line for one to three results of the kinds
// given (0 value, 1 rating, 2 tolerance; -1 none), each "Kind = %n (%n+1)".
const QString& resultsFormat(int first, int second, int third) {
  // The three kinds, shifted by one so that none is 0, form a base-4 index, hence 64 entries.
  // Value and tolerance alone, 0, 2 and -1, give 1 * 16 + 3 * 4 + 0 = 28, the entry "Results are :
  // Value = %1 (%2), Tolerance = %3 (%4)".
  static const std::vector<QString> formats = [] {
    const char* kinds[] = {"Value = ", "Rating = ", "Tolerance = "};
    std::vector<QString> out(64);
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 4; ++c) {
          QString f = QStringLiteral("Results are : ");
          int marker = 1;
          for (int kind : {a - 1, b - 1, c - 1}) {
            // Results fill the places from the left, so the first empty one ends the list.
            if (kind < 0) break;
            if (marker > 1) f += QStringLiteral(", ");
            f += QLatin1String(kinds[kind]) + QLatin1Char('%') + QString::number(marker) + QStringLiteral(" (%") +
                 QString::number(marker + 1) + QLatin1Char(')');
            // A result takes two markers, one for its text and one for its type name.
            marker += 2;
          }
          out[size_t(a * 16 + b * 4 + c)] = f;
        }
    return out;
  }();
  return formats[size_t((first + 1) * 16 + (second + 1) * 4 + (third + 1))];
}

}  // namespace

// ---------------------------------------------------------------- member bridge

bool ComponentCalculator::attemptCalculation(const ic::IcModel* icModel, const ic::IcModel* genericModel, int position,
                                             const QString& function, const std::vector<Value>& args,
                                             const QString& displayVarList, QString* failure) {
  // Writes the text to the trace, tells the user at once without waiting for the end of the run,
  // and gives the false that the method returns.
  auto fail = [&](const QString& text) {
    trace_.line(text);
    tellOwned(text);
    return false;
  };
  RunData& run = *run_;
  // The kept members belong to one pair of models. Another pair empties the table, as the same
  // function name would otherwise reach a member of the wrong model.
  if (run.membersOwnModel != icModel || run.membersGenericModel != genericModel) {
    run.members.clear();
    run.membersOwnModel = icModel;
    run.membersGenericModel = genericModel;
  }
  auto found = run.members.constFind(function);
  if (found == run.members.cend()) {
    const std::string name = function.toStdString();
    // A name that a model lacks is kept as null too, so it is searched for once per pair of
    // models. Nothing is inserted after this, so the iterator holds through both attempts.
    found = run.members.insert(function, {icModel ? icModel->find(name) : nullptr,
                                          genericModel ? genericModel->find(name) : nullptr});
  }
  // Lives across both attempts: an error raised by the IC's model is still reported when the
  // generic one then has no answer.
  QString lastError;
  ic::ModelResult answer = ic::ModelResult::null();
  for (int attempt = 0; attempt < 2; ++attempt) {
    const ic::IcModel* model = attempt == 0 ? icModel : genericModel;
    // The class names the run holds are those of its own two models.
    const bool runModel = model == (attempt == 0 ? run.icModel : run.genericModel);
    const QString cls = !model      ? QString()
                        : runModel ? (attempt == 0 ? run.ownClass : run.genericClass)
                                   : QString::fromLatin1(model->className().data(), qsizetype(model->className().size()));
    trace_.line(QStringLiteral("Calling function %1.%2 (%3)"), cls, function, displayVarList);
    answer = ic::ModelResult::null();
    if (args.size() > size_t(kMaxArguments)) {
      tellOwned(QStringLiteral("Cannot process this no. of function parameters (%1)").arg(args.size()));
    } else if (model && s_.selection) {
      const ic::CallOutcome out = ic::invoke(attempt == 0 ? found->own : found->generic, args, *s_.selection);
      // Any status but Returned leaves the answer null, so after a failed call to the IC's model
      // the generic one gets its turn.
      if (out.status == ic::CallStatus::Returned) answer = out.result;
      else if (out.status == ic::CallStatus::Raised) lastError = out.errorDescription;
    }
    // Empty and null differ here: an empty answer is an error that ends the method without trying
    // the next model, while null means go on to it.
    if (answer.isEmpty()) {
      if (failure) *failure = lastError;
      return fail(QStringLiteral("ERROR: Internal error in function '%1' (%2)").arg(function, lastError));
    }
    if (!answer.isNull()) break;
    if (attempt == 1) {
      if (failure) *failure = lastError;
      return fail(QStringLiteral("ERROR: Could not find the function '%1'").arg(function));
    }
  }

  // The results line "Value = v (type), Rating = ..." is kept as a format
  // with the values, the usual one to three results; more are made into
  // text at once.
  QString results;
  std::vector<TraceArg> parts;
  int kinds[3] = {-1, -1, -1};
  // With more than three pairs, parts stays empty and the text is built in results instead.
  const bool deferred = answer.pairs.size() <= 3;
  if (deferred) parts.reserve(answer.pairs.size() * 2);
  if (answer.kind == ic::ModelResult::Kind::Scalar) {
    const Value& v = answer.scalar;
    // A string or a Single settles the variable, so later passes skip it. Other kinds are stored
    // as a double and left open to recalculation.
    if (v.isString() || v.kind() == Value::Kind::Single) {
      store_.setValue(position, v);
      store_.at(position).fixed = true;
    } else {
      // Through its text form, as 15 significant digits; not fixed, so the
      // passes calculate it again.
      double d = 0;
      if (!vb::parseNumber(v.toText(), &d)) d = v.toDouble();
      store_.setValue(position, Value(d));
    }
  } else {
    // Pairs are stored as they are met, so those ahead of a refused one remain in the variable
    // although the method answers false.
    for (const auto& [code, value] : answer.pairs) {
      if (!deferred && !results.isEmpty()) results += QStringLiteral(", ");
      switch (code) {
        case 0:
          if (!deferred) results += QStringLiteral("Value = ");
          store_.setValue(position, value);
          store_.at(position).fixed = true;
          break;
        case 1:
          if (!deferred) results += QStringLiteral("Rating = ");
          if (!value.isString()) {
            // The call itself succeeded, so the caller gets an empty description and not an error
            // left from an earlier attempt.
            if (failure) failure->clear();
            return fail(QStringLiteral("ERROR: Call to function returned a Rating value that wasn't a string"));
          }
          store_.at(position).rating = value.toText();
          store_.at(position).fixed = true;
          break;
        case 2:
          if (!deferred) results += QStringLiteral("Tolerance = ");
          if (!value.isString()) {
            if (failure) failure->clear();
            return fail(QStringLiteral("ERROR: Call to function returned a Tolerance value that wasn't a string"));
          }
          store_.at(position).tolerance = value.toText();
          store_.at(position).fixed = true;
          break;
        default:
          if (failure) failure->clear();
          return fail(QStringLiteral("ERROR: Call to function returned UNKNOWN type in results array"));
      }
      if (!deferred) {
        results += QStringLiteral("%1 (%2)").arg(value.toTextOrEmpty(), value.typeName());
        continue;
      }
      // Read before the two pushes: with two results stored, parts holds four items and 4 / 2
      // gives index 2. At most three pairs come this way, so the index stays inside kinds.
      kinds[parts.size() / 2] = code;
      parts.push_back(TraceArg::textOrEmpty(value));
      parts.push_back(TraceArg::typeName(value));
    }
  }
  const QString& format = resultsFormat(kinds[0], kinds[1], kinds[2]);
  // The size is twice the number of kept results. Zero also covers an answer of more than three
  // pairs, whose finished text is in results.
  switch (parts.size()) {
    case 0: trace_.line(QStringLiteral("Results are : ") + results); break;
    case 2: trace_.line(format, parts[0], parts[1]); break;
    case 4: trace_.line(format, parts[0], parts[1], parts[2], parts[3]); break;
    case 6: trace_.line(format, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]); break;
  }
  return true;
}

}  // namespace orv::components
