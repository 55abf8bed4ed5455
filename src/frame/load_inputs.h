#pragma once
// The load-inputs engine: the database table LoadInputs says, per load set
// and IC, which value fields of the calculator and the designers get which
// unit, default, lock and visibility, and which field of another window
// (usually the advanced screen) is copied into them. One call applies the
// rows of one load set to the windows' fields.
//
// Rows are applied in the table's order, in two passes: first every field of
// an InvisibleIfUnused row is hidden, then each row that applies to the IC
// (its target list holds "*" or the IC's name, with case) or is marked
// CopyRegardlessOfTarget is applied. Fields of rows that do not apply keep
// their value and state. Source fields that are empty go to the
// missing-inputs list; the call answers whether that list stayed empty.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace orv {

class Database;
class FormModel;
class FormRegistry;
class Messenger;
class MissingFields;
class RowSet;
class ValueField;

// The load sets the windows apply (their LoadID).
namespace load_set {
inline constexpr char kCalculator[] = "Calculator";
inline constexpr char kInductorLres[] = "InductorLRES";
inline constexpr char kInductorLpfc[] = "InductorLPFC";
inline constexpr char kTransformer[] = "Transformer";
}  // namespace load_set

// The design the rows are applied for.
struct LoadInputsDesign {
  // The current IC's name as Target:Info holds it (e.g. "QL4010").
  QString icName;
  // The IC derives its ignition time from its preheat time
  // (ic::tiesIgnitionToPreheat): after the rows, the calculator's
  // cc_ignition_time becomes 0.4 x cc_preheat_time.
  bool ignitionFollowsPreheat = false;
};

class LoadInputs {
 public:
  LoadInputs(Database& db, FormRegistry& forms, MissingFields& missing, Messenger& messenger);
  ~LoadInputs();

  // ApplyLoadInputs. With skipSources the Source column is ignored (units,
  // defaults, locking and visibility still apply). `frames` are containers on
  // `caller` whose fields are cleared and hidden first. Answers True when no
  // source field was empty; False when some were (the user is offered the
  // list), when the load set has no rows, or when a row names a field its
  // window does not have or holds a value the field cannot take (told once,
  // the remaining rows are not applied).
  bool apply(const QString& loadSet, const LoadInputsDesign& design, bool skipSources,
             FormModel* caller = nullptr, const QStringList& frames = {});

 private:
  struct PlannedRow;
  struct Plan;
  // The load set's rows parsed with their windows and fields found: the one
  // kept from an earlier call while its rows read the same and no window
  // was added or removed, else a new one. Shared, so a call that a message
  // lets another call interrupt keeps the plan it is applying.
  std::shared_ptr<const Plan> planFor(const QString& loadSet, const RowSet& rows);

  Database& db_;
  FormRegistry& forms_;
  MissingFields& missing_;
  Messenger& messenger_;
  std::map<QString, std::shared_ptr<Plan>> plans_;
};

}  // namespace orv
