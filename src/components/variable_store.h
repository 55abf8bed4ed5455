#pragma once
// The component variables of one component calculation: one per reference
// designator the stage assembly declares, plus the screen inputs and helper
// variables the rules create. A small keyed table with fixed field names;
// the only design rule inside it is the current-sense resistor scaling.
//
// Positions are dense (0..count()-1) and stable only until the next delete
// or sort. A key is a text (the trimmed name, compared with case) or a
// number (a position). Field names are matched without regard to case.
// Every failure is told through the Messenger (no owner, OK) and the store
// is left unchanged.
#include <QHash>
#include <QSet>
#include <QString>
#include <vector>

#include "core/text_key.h"
#include "core/value.h"

namespace orv {
class Messenger;
}

namespace orv::components {

struct ComponentVariable {
  bool fixed = false;
  QString variablename;
  QString reference;
  Value value;
  QString valueunit;
  QString rating;
  QString description;
  QString tolerance;
  bool ccoutput = false;
  bool removeifnomatch = false;
  int32_t flags = 0;
};

// Matching bits of `flags`.
enum VariableFlags : int32_t { MatchResistor = 1, MatchCapacitor = 2, ForceE12 = 4, ForceE24 = 8 };

class VariableStore {
 public:
  explicit VariableStore(Messenger* messenger = nullptr) : messenger_(messenger) {}
  void setMessenger(Messenger* m) { messenger_ = m; }

  // Empties the store.
  void initialise() {
    vars_.clear();
    inputStage_.clear();
    // A cleared table gives its room back: it is taken again at the size the
    // last run reached, or every run grows it step by step and hashes each
    // name again at every step. A table already empty keeps the room it has
    // (cleared again, it would give back what the last run reserved).
    if (positions_.isEmpty()) return;
    const qsizetype reached = positions_.size();
    positions_.clear();
    positions_.reserve(reached);
  }
  int variableCount() const { return static_cast<int>(vars_.size()); }

  // Position of the new variable; -1 (told) when the trimmed name exists.
  int createVariableEntry(const QString& name);
  // Position of the trimmed name, made as a new variable where it is absent;
  // `existed` says which (nothing is told either way).
  int createIfAbsent(const QString& name, bool* existed);
  // Removes the variable named, or the one at `index` when the name is "".
  bool deleteVariableEntry(const QString& name, int index);
  // Position of the trimmed name, -1 when absent.
  int getVariableEntryNumber(const QString& name) const;
  // Gnome sort by character code; stable.
  void sortVariablesAlphabetically(bool ascending);

  bool vEmpty(const Value& key);
  bool hasValue(const Value& key);
  // Stores `v` converted to the field's type. Unknown variable or field:
  // told, false.
  bool vSet(const Value& key, const QString& field, const Value& v);
  // vSet(position, "value", v) for a valid position, without reading the
  // key and the field name.
  bool setValue(int position, const Value& v);
  Value vGet(const Value& key, const QString& field);
  QString vType(const Value& key, const QString& field);

  // The current-sense resistor scaling of one calculation: a value stored
  // into the variable whose reference is "RCS" while the nominal input
  // voltage is exactly 24 is multiplied by the ratio factor, once per run,
  // when the line input's stage declared it (see declaredByInputStage).
  // The factor itself belongs to the transformer design and is not used up.
  void beginRun(float nominalInputVoltage, float transformerRatioFactor);
  // The variables declared so far belong to the line input's stage, which
  // holds a DC input's converter and its primary. The ratio factor turns a
  // current sense sized from the lamp side's current into one in the
  // converter's primary; a sense the controller's stage declares sits at
  // the controller's CS pin on the bus side and keeps its value, or the
  // over-current threshold would sit tens of times above the ignition
  // current.
  void declaredByInputStage();

  // Direct access for the engine (position must be valid).
  const ComponentVariable& at(int position) const { return vars_[static_cast<size_t>(position)]; }
  ComponentVariable& at(int position) { return vars_[static_cast<size_t>(position)]; }
  const std::vector<ComponentVariable>& variables() const { return vars_; }

 private:
  // Position of a key; -1 when not found.
  int resolve(const Value& key) const;
  // The value field's store; raises what the scaling raises.
  void storeValue(ComponentVariable& var, const Value& v);
  void tell(const QString& text) const;

  Messenger* messenger_;
  std::vector<ComponentVariable> vars_;
  // The position of each name (names are given only by createIfAbsent
  // and are unique), kept up with deletes and sorts, as every rule looks its
  // arguments up by name in every pass.
  TextHash<int> positions_;
  std::vector<ComponentVariable> sorted_;  // the sort's room, kept with its size
  std::vector<int> movedTo_;               // the sort's new position of each old one
  // The names sorts one way met, in their order, and the orders they gave
  // them: the last few of each way, the oldest given up first.
  struct SortMemo {
    std::uint64_t hash = 0;
    std::vector<QString> names;
    std::vector<int> order;
  };
  static constexpr std::size_t kSortsKept = 16;
  std::vector<SortMemo> ascendingSorts_, descendingSorts_;
  std::size_t nextAscending_ = 0, nextDescending_ = 0;  // the oldest of each
  float nominalInputVoltage_ = 0;
  float ratioFactor_ = 1;
  bool rcsScaled_ = false;
  TextSet inputStage_;  // the names the line input's stage declared
};

}  // namespace orv::components
