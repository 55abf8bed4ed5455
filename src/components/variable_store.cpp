#include "components/variable_store.h"

#include <algorithm>
#include <numeric>

#include "core/same_name.h"
#include "core/services/messenger.h"
#include "core/vbnum.h"

namespace orv::components {

namespace {

enum class Field { Fixed, Name, Reference, Value, Unit, Rating, Description, Tolerance, CcOutput, Remove, Flags, Unknown };

Field fieldOf(const QString& name) {
  static const std::pair<const char*, Field> kFields[] = {
      {"fixed", Field::Fixed},           {"variablename", Field::Name},  {"reference", Field::Reference},
      {"value", Field::Value},           {"valueunit", Field::Unit},     {"rating", Field::Rating},
      {"description", Field::Description}, {"tolerance", Field::Tolerance}, {"ccoutput", Field::CcOutput},
      {"removeifnomatch", Field::Remove}, {"flags", Field::Flags}};
  for (const auto& [n, f] : kFields)
    if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return f;
  return Field::Unknown;
}

// CBool: numbers are true when not 0; "True"/"False" and numeric text are
// read; anything else is a type mismatch.
bool toBool(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Empty: return false;
    case Value::Kind::Boolean: return v == Value(true);
    case Value::Kind::String: {
      const QString t = v.toText().trimmed();
      if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
      if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
      double d = 0;
      if (!vb::parseNumber(t, &d)) throw VbError(VbError::TypeMismatch);
      return d != 0;
    }
    case Value::Kind::Null: throw VbError(VbError::InvalidNull);
    default: return v.toDouble() != 0;
  }
}

QString keyText(const Value& key) { return key.toTextOrEmpty(); }

}  // namespace

void VariableStore::tell(const QString& text) const {
  if (messenger_) messenger_->msg(QString(), text, msg::Ok);
}

int VariableStore::getVariableEntryNumber(const QString& name) const {
  // Most names come trimmed already: they are looked up as they are.
  // (Not a choice between the name and its trimmed copy: that copies the
  // name for every lookup.)
  const bool trimmed = name.isEmpty() || (!name.front().isSpace() && !name.back().isSpace());
  if (trimmed) return positions_.value(name, -1);
  return positions_.value(name.trimmed(), -1);
}

int VariableStore::createVariableEntry(const QString& name) {
  bool existed = false;
  const int position = createIfAbsent(name, &existed);
  if (!existed) return position;
  tell(QStringLiteral("Cannot create variable '%1' as it already exists").arg(name));
  return -1;
}

int VariableStore::createIfAbsent(const QString& name, bool* existed) {
  // One look-up: a slot that was there already is a name that exists.
  const QString trimmed = name.trimmed();
  bool made = false;
  int& slot = slotOf(positions_, trimmed, &made);
  *existed = !made;
  if (*existed) return slot;
  slot = variableCount();
  ComponentVariable v;
  v.variablename = trimmed;
  vars_.push_back(std::move(v));
  return slot;
}

bool VariableStore::deleteVariableEntry(const QString& name, int index) {
  int pos = index;
  if (!name.isEmpty()) {
    pos = getVariableEntryNumber(name);
  } else if (index < 0) {
    tell(QStringLiteral("Cannot delete variable - no variable name or index specified"));
    return false;
  }
  if (pos < 0 || pos >= variableCount()) {
    tell(QStringLiteral("Cannot delete variable - no valid index found"));
    return false;
  }
  // The names after it move up by one.
  positions_.remove(vars_[size_t(pos)].variablename);
  for (auto it = positions_.begin(); it != positions_.end(); ++it)
    if (it.value() > pos) --it.value();
  vars_.erase(vars_.begin() + pos);
  return true;
}

void VariableStore::sortVariablesAlphabetically(bool ascending) {
  // Stable: variables of equal names keep their order. (The list is sorted
  // one way and then the other in each run, so a sort by neighbour swaps
  // took a quadratic number of them.)
  // The positions are sorted and the variables moved once each.
  // The order depends on nothing but the names in their order: where they
  // are those a sort this way met before (the same stages of a design
  // after others of its kind), its order is taken again. The last few
  // orders are kept: the designs of one lamp come in turns of their
  // configurations, each with names of its own.
  std::uint64_t hash = 0x9e3779b97f4a7c15ULL ^ vars_.size();
  for (const ComponentVariable& v : vars_) hash = (hash ^ textHash(v.variablename)) * 0xff51afd7ed558ccdULL;
  std::vector<SortMemo>& memos = ascending ? ascendingSorts_ : descendingSorts_;
  const auto same = [this, hash](const SortMemo& m) {
    return m.hash == hash && m.names.size() == vars_.size() &&
           std::equal(vars_.begin(), vars_.end(), m.names.begin(),
                      [](const ComponentVariable& v, const QString& n) { return text::sameText(v.variablename, n); });
  };
  auto found = std::find_if(memos.begin(), memos.end(), same);
  if (found == memos.end()) {
    if (memos.size() < kSortsKept) {
      found = memos.emplace(memos.end());
    } else {
      std::size_t& oldest = ascending ? nextAscending_ : nextDescending_;
      found = memos.begin() + static_cast<std::ptrdiff_t>(oldest);
      oldest = (oldest + 1) % kSortsKept;
    }
    SortMemo& memo = *found;
    memo.hash = hash;
    memo.names.clear();
    for (const ComponentVariable& v : vars_) memo.names.push_back(v.variablename);
    memo.order.resize(vars_.size());
    std::iota(memo.order.begin(), memo.order.end(), 0);
    std::stable_sort(memo.order.begin(), memo.order.end(), [&](int a, int b) {
      const int c = compareUnits(vars_[size_t(a)].variablename, vars_[size_t(b)].variablename);
      return ascending ? c < 0 : c > 0;
    });
  }
  const SortMemo& memo = *found;
  const std::vector<int>& order = memo.order;
  sorted_.clear();
  sorted_.reserve(vars_.capacity());
  for (int i : order) sorted_.push_back(std::move(vars_[size_t(i)]));
  vars_.swap(sorted_);
  sorted_.clear();
  // The same names at their new places: each old position is given the new
  // one its variable moved to (no name is hashed again).
  movedTo_.resize(order.size());
  for (size_t now = 0; now < order.size(); ++now) movedTo_[size_t(order[now])] = static_cast<int>(now);
  for (auto it = positions_.begin(); it != positions_.end(); ++it) it.value() = movedTo_[size_t(it.value())];
}

int VariableStore::resolve(const Value& key) const {
  if (key.isString()) return getVariableEntryNumber(key.toText());
  int pos = -1;
  try {
    pos = vb::clng(key.toDouble());
  } catch (const VbError&) {
    return -1;
  }
  return pos >= 0 && pos < variableCount() ? pos : -1;
}

void VariableStore::beginRun(float nominalInputVoltage, float transformerRatioFactor) {
  nominalInputVoltage_ = nominalInputVoltage;
  ratioFactor_ = transformerRatioFactor;
  rcsScaled_ = false;
}

void VariableStore::declaredByInputStage() {
  inputStage_.clear();
  for (const ComponentVariable& v : vars_) inputStage_.insert(v.variablename);
}

bool VariableStore::vEmpty(const Value& key) {
  const int p = resolve(key);
  if (p < 0) {
    tell(QStringLiteral("VEmpty (%1) - Cannot find this variable to empty").arg(keyText(key)));
    return false;
  }
  vars_[static_cast<size_t>(p)].value = Value();
  return true;
}

bool VariableStore::hasValue(const Value& key) {
  const int p = resolve(key);
  if (p < 0) {
    tell(QStringLiteral("HasValue (%1) - Cannot find this variable").arg(keyText(key)));
    return false;
  }
  return !vars_[static_cast<size_t>(p)].value.isEmpty();
}

bool VariableStore::vSet(const Value& key, const QString& fieldName, const Value& v) {
  const int p = resolve(key);
  if (p < 0) {
    tell(QStringLiteral("VSET (%1) - Cannot find this variable to set field : %2").arg(keyText(key), fieldName));
    return false;
  }
  ComponentVariable& var = vars_[static_cast<size_t>(p)];
  try {
    switch (fieldOf(fieldName)) {
      case Field::Fixed: var.fixed = toBool(v); break;
      case Field::Reference: var.reference = v.toText(); break;
      case Field::Unit: var.valueunit = v.toText(); break;
      case Field::Rating: var.rating = v.toText(); break;
      case Field::Description: var.description = v.toText(); break;
      case Field::Tolerance: var.tolerance = v.toText(); break;
      case Field::CcOutput: var.ccoutput = toBool(v); break;
      case Field::Remove: var.removeifnomatch = toBool(v); break;
      case Field::Flags: var.flags = vb::clng(v.toDouble()); break;
      case Field::Value: storeValue(var, v); break;
      case Field::Name:
      case Field::Unknown:
        // A failure, not a success: the caller must know nothing was stored.
        tell(QStringLiteral("VSET (%1) - unknown field : %2").arg(keyText(key), fieldName));
        return false;
    }
  } catch (const VbError& e) {
    tell(QStringLiteral("VSET (%1) - error : %2").arg(keyText(key), e.description()));
    return false;
  }
  return true;
}

bool VariableStore::setValue(int position, const Value& v) {
  try {
    storeValue(vars_[static_cast<size_t>(position)], v);
  } catch (const VbError& e) {
    tell(QStringLiteral("VSET (%1) - error : %2").arg(QString::number(position), e.description()));
    return false;
  }
  return true;
}

void VariableStore::storeValue(ComponentVariable& var, const Value& v) {
  if (var.reference == QLatin1String("RCS") && nominalInputVoltage_ == 24.0f && !rcsScaled_ && !v.isEmpty() &&
      inputStage_.contains(var.variablename)) {
    // Single times Single stays Single; anything else is Double.
    var.value = v.kind() == Value::Kind::Single ? Value(vb::csng(vb::mul(v.toDouble(), ratioFactor_)))
                                                : Value(vb::mul(v.toDouble(), ratioFactor_));
    rcsScaled_ = true;
  } else {
    var.value = v;
  }
}

Value VariableStore::vGet(const Value& key, const QString& fieldName) {
  const int p = resolve(key);
  if (p < 0) {
    tell(QStringLiteral("VGET (%1) - Cannot find this variable to get field : %2").arg(keyText(key), fieldName));
    return {};
  }
  const ComponentVariable& var = vars_[static_cast<size_t>(p)];
  switch (fieldOf(fieldName)) {
    case Field::Fixed: return Value(var.fixed);
    case Field::Name: return Value(var.variablename);
    case Field::Reference: return Value(var.reference);
    case Field::Value: return var.value;
    case Field::Unit: return Value(var.valueunit);
    case Field::Rating: return Value(var.rating);
    case Field::Description: return Value(var.description);
    case Field::Tolerance: return Value(var.tolerance);
    case Field::CcOutput: return Value(var.ccoutput);
    case Field::Remove: return Value(var.removeifnomatch);
    case Field::Flags: return Value(var.flags);
    case Field::Unknown: break;
  }
  tell(QStringLiteral("VGET (%1) - unknown field : %2").arg(keyText(key), fieldName));
  return {};
}

QString VariableStore::vType(const Value& key, const QString& fieldName) {
  const int p = resolve(key);
  if (p < 0) {
    tell(QStringLiteral("VTYPE (%1) - Cannot find this variable to get fieldtype : %2").arg(keyText(key), fieldName));
    return {};
  }
  switch (fieldOf(fieldName)) {
    case Field::Value: return vars_[static_cast<size_t>(p)].value.typeName();
    case Field::Name:
    case Field::Reference:
    case Field::Unit:
    case Field::Rating:
    case Field::Description:
    case Field::Tolerance: return QStringLiteral("String");
    case Field::CcOutput:
    case Field::Remove: return QStringLiteral("Boolean");
    case Field::Flags: return QStringLiteral("Long");
    case Field::Fixed:  // no caller asks; told like any field it does not answer
    case Field::Unknown: break;
  }
  tell(QStringLiteral("VTYPE (%1) - unknown field : %2").arg(keyText(key), fieldName));
  return {};
}

}  // namespace orv::components
