#include "catalogue/browser_control.h"

#include <algorithm>
#include <map>

#include "catalogue/asset_path.h"
#include "catalogue/data_statement.h"
#include "catalogue/lamp_columns.h"
#include "core/db/database.h"
#include "core/design_switch.h"
#include "core/forms/value_field.h"
#include "core/literal_text.h"
#include "core/services/messenger.h"
#include "core/si.h"
#include "core/vbnum.h"

namespace orv::catalogue {

namespace {

QString itemTable(int kind) { return sql::ident(QStringLiteral("DATA:") + itemKindName(kind)); }

// The reads of a kind's item table. Their text is the same for every
// selection, so it is built once per kind.
struct ItemReads {
  QString groupItems;  // the included items of one group
  QString tagRow;      // the FieldTags row
  QString item;        // one item by ID

  static ItemReads of(int kind) {
    const QString type = sql::ident(QStringLiteral("RecordType"));
    return {QStringLiteral("SELECT * FROM %1 WHERE %2 = 2 AND %3 <> 0 AND %4 = ? ORDER BY rowid")
                .arg(itemTable(kind), type, sql::ident(QStringLiteral("Include")), sql::ident(QStringLiteral("Group"))),
            QStringLiteral("SELECT * FROM %1 WHERE %2 = 0 ORDER BY rowid").arg(itemTable(kind), type),
            QStringLiteral("SELECT * FROM %1 WHERE %2 = 2 AND %3 = ? ORDER BY rowid")
                .arg(itemTable(kind), type, sql::ident(QStringLiteral("ID")))};
  }
};

ItemReads itemReads(int kind) {
  static const std::array<ItemReads, kItemKindCount> kinds = [] {
    std::array<ItemReads, kItemKindCount> all;
    for (int k = 0; k < kItemKindCount; ++k) all[static_cast<size_t>(k)] = ItemReads::of(k);
    return all;
  }();
  return kind >= 0 && kind < kItemKindCount ? kinds[static_cast<size_t>(kind)] : ItemReads::of(kind);
}

QString cellText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool cellBool(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

const char* kPlural[] = {"target ICs", "line inputs", "lamp groups", "lamp configurations"};

}  // namespace

struct BrowserControl::Listings {
  struct Group {
    RowSet read;
    std::vector<const LampNumberColumn*> lampColumns;  // checked when the items were built
    std::vector<ValidItem> items;
  };
  std::map<std::pair<int, int>, Group> groups;  // by kind and group
  RowSet lampTags;
  std::vector<const LampNumberColumn*> lampColumns;  // found from lampTags
};

BrowserControl::BrowserControl(Database* db, SelectionState* selection, Messenger* messenger, QString assetsDir,
                               QObject* parent)
    : QObject(parent),
      db_(db),
      selection_(selection),
      messenger_(messenger),
      assetsDir_(std::move(assetsDir)),
      listings_(std::make_unique<Listings>()) {}

BrowserControl::~BrowserControl() = default;

void BrowserControl::tell(const QString& text) const {
  if (messenger_) messenger_->msg(QString(), text, msg::Ok, 0);
}

const std::vector<GroupRecord>& BrowserControl::groups(int kind) const {
  static const std::vector<GroupRecord> none;
  if (kind < 0 || kind >= static_cast<int>(cache_.size())) return none;
  return cache_[static_cast<size_t>(kind)].groups;
}

bool BrowserControl::groupsLoaded(int kind) const {
  return kind >= 0 && kind < static_cast<int>(cache_.size()) && cache_[static_cast<size_t>(kind)].loaded;
}

void BrowserControl::resetGroupCache() {
  for (CacheSlot& s : cache_) s = CacheSlot{};
  *listings_ = Listings{};
}

const GroupRecord* BrowserControl::groupAt(int listPosition) const {
  if (listPosition < 0 || listPosition >= static_cast<int>(groupList_.size())) return nullptr;
  const auto& gs = groups(currentKind_);
  const int g = groupList_[static_cast<size_t>(listPosition)].group;
  return g >= 0 && g < static_cast<int>(gs.size()) ? &gs[static_cast<size_t>(g)] : nullptr;
}

void BrowserControl::setFirstShown(int position) { firstShown_ = std::clamp(position, 0, scrollMax_); }

// ---------------------------------------------------------------- groups

bool BrowserControl::loadGroups(int kind) {
  CacheSlot& slot = cache_[static_cast<size_t>(kind)];
  slot.groups.clear();
  std::optional<RowSet> rs;
  if (db_)
    rs = db_->select(SqlStatement(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3, rowid")
                                      .arg(sql::ident(QStringLiteral("groups")), sql::ident(QStringLiteral("Group Type")),
                                           sql::ident(QStringLiteral("sequence"))),
                                  {itemKindName(kind)}));
  if (!rs || rs->columnIndex(QStringLiteral("Group Title")) < 0 || rs->columnIndex(QStringLiteral("Include")) < 0 ||
      rs->columnIndex(QStringLiteral("Group Picture")) < 0 || rs->columnIndex(QStringLiteral("SelectionAllowed")) < 0) {
    tell(QStringLiteral("Could not read groups table (or no entries)"));
    return false;
  }
  for (int r = 0; r < rs->recordCount(); ++r) {
    GroupRecord g;
    g.title = cellText(rs->cell(r, QStringLiteral("Group Title")));
    g.include = cellBool(rs->cell(r, QStringLiteral("Include")));
    g.pictureFile = cellText(rs->cell(r, QStringLiteral("Group Picture")));
    g.picturePath = resolveAssetFile(assetsDir_, g.pictureFile);
    // The group still works without its picture; say which file is missing.
    if (g.picturePath.isEmpty()) tell(QStringLiteral("Could not load group picture '%1'").arg(g.pictureFile));
    if (!parseRule(si::trimNull(Value::fromVariant(rs->cell(r, QStringLiteral("SelectionAllowed")))), g, *rs, r)) {
      slot.groups.clear();
      return false;
    }
    slot.groups.push_back(std::move(g));
  }
  slot.loaded = true;
  return true;
}

bool BrowserControl::parseRule(const QString& field, GroupRecord& group, const RowSet& rows, int row) {
  if (field.isEmpty()) return true;
  for (const QString& raw : field.split(QLatin1Char(','))) {
    const QString clause = raw.trimmed();
    const qsizetype hash = clause.indexOf(QLatin1Char('#'));
    if (hash < 0) {
      tell(QStringLiteral("Invalid selection item in field SelectionAllowed of Groups Table : ") + clause);
      return false;
    }
    QString kindPart = clause.left(hash).trimmed().toUpper();
    const QString name = clause.mid(hash + 1).trimmed();
    const bool isNot = kindPart.startsWith(QLatin1Char('!'));
    if (isNot) kindPart.remove(0, 1);
    int kind = -1;
    for (int k = 0; k < kItemKindCount; ++k)
      if (kindPart == itemKindName(k)) kind = k;
    if (kind < 0) {
      tell(QStringLiteral("Could not decode type of SelectionAllowed in Groups table : ") + name);
      return false;
    }
    std::optional<RowSet> found;
    for (const char* column : {"Name", "PullDownName"}) {
      found = db_->selectQuiet(SqlStatement(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
                                                .arg(sql::ident(QStringLiteral("ID")), itemTable(kind),
                                                     sql::ident(QString::fromLatin1(column))),
                                            {name}));
      if (found && found->recordCount() > 0) break;
    }
    if (!found || found->recordCount() == 0) {
      tell(QStringLiteral("Could not find Item '%1' In DATA:%2 Table (Name or PullDownName)").arg(name, kindPart));
      return false;
    }
    RuleList& list = group.rules[static_cast<size_t>(kind)];
    if (list.entries.empty()) {
      list.isNot = isNot;
    } else if (list.isNot != isNot) {
      const QString third = rows.columnCount() > 2 ? cellText(rows.cell(row, 2)) : QString();
      tell(QStringLiteral("There is a mixture of NOT items and OR items in the selection list, %1 : %2 (%3)")
               .arg(kindPart, name, third));
      return false;
    }
    list.entries.push_back({found->cell(0, 0).toInt(), isNot});
  }
  return true;
}

bool BrowserControl::groupListed(const GroupRecord& g) const {
  if (!g.include) return false;
  for (int k = 0; k < kItemKindCount; ++k) {
    const RuleList& list = g.rules[static_cast<size_t>(k)];
    if (list.entries.empty()) continue;
    // A kind not chosen yet matches no entry.
    const std::optional<int> current = selection_ ? selection_->currentItemId(k) : std::nullopt;
    bool matched = false;
    if (current)
      for (const RuleEntry& e : list.entries)
        if (e.id == *current) {
          matched = true;
          break;
        }
    if (list.isNot ? matched : !matched) return false;
  }
  return true;
}

void BrowserControl::setup(int kind, std::vector<PullDownEntry>* pullDown) {
  currentKind_ = kind;
  validItems_.clear();
  if (kind < 0 || kind >= static_cast<int>(cache_.size())) {
    tell(QStringLiteral("Could not read groups table (or no entries)"));
    return;
  }
  if (!cache_[static_cast<size_t>(kind)].loaded && !loadGroups(kind)) return;

  groupList_.clear();
  const auto& gs = cache_[static_cast<size_t>(kind)].groups;
  for (int g = 0; g < static_cast<int>(gs.size()); ++g)
    if (groupListed(gs[static_cast<size_t>(g)])) groupList_.push_back({gs[static_cast<size_t>(g)].title, g});

  const std::vector<const LampNumberColumn*> checkedLampColumns =
      kind == KindLamp ? lampColumnsToCheck() : std::vector<const LampNumberColumn*>{};
  const ItemReads reads = itemReads(kind);
  for (const GroupListEntry& entry : groupList_) {
    if (!db_) break;
    auto rs = db_->selectQuiet(SqlStatement(reads.groupItems, {entry.group}));
    if (!rs) continue;
    for (const ValidItem& it : groupItems(kind, entry.group, *rs, checkedLampColumns)) {
      if (pullDown)
        pullDown->push_back({it.userData ? QStringLiteral("User:") + it.pullDownName : it.pullDownName, it.id});
      validItems_.push_back(it);
    }
  }
  if (!unusableLampsToTell_.isEmpty()) {
    tell(QStringLiteral("These lamps were left out of the catalogue, as their figures cannot be designed with; "
                        "correct them in Edit User Data :¬") +
         unusableLampsToTell_.join(QStringLiteral("¬")));
    unusableLampsToTell_.clear();
  }
  if (pullDown) return;
  const int n = static_cast<int>(groupList_.size());
  scrollMax_ = n >= 4 ? n - 4 : 0;
  firstShown_ = std::clamp(firstShown_, 0, scrollMax_);
  if (kind < kItemKindCount) selectionFrameCaption_ = QStringLiteral("Available ") + QString::fromLatin1(kPlural[kind]);
}

const std::vector<ValidItem>& BrowserControl::groupItems(int kind, int group, const RowSet& rows,
                                                         const std::vector<const LampNumberColumn*>& lampColumns) {
  Listings::Group& kept = listings_->groups[{kind, group}];
  if (&kept.read.rows() == &rows.rows() && kept.lampColumns == lampColumns) return kept.items;
  kept = Listings::Group{rows, lampColumns, {}};
  for (int r = 0; r < rows.recordCount(); ++r) {
    // A lamp left out is told of once (usableLamp): a kept listing has nothing new to tell.
    if (kind == KindLamp && !usableLamp(rows, r, lampColumns)) continue;
    ValidItem it;
    it.group = rows.cell(r, QStringLiteral("Group")).toInt();
    it.id = rows.cell(r, QStringLiteral("ID")).toInt();
    it.name = cellText(rows.cell(r, QStringLiteral("Name")));
    it.pullDownName = cellText(rows.cell(r, QStringLiteral("PullDownName"))).trimmed();
    if (it.pullDownName.isEmpty()) it.pullDownName = it.name;
    it.userData = rows.columnIndex(QStringLiteral("UserData")) >= 0 && cellBool(rows.cell(r, QStringLiteral("UserData")));
    kept.items.push_back(std::move(it));
  }
  return kept.items;
}

std::vector<const LampNumberColumn*> BrowserControl::lampColumnsToCheck() {
  std::vector<const LampNumberColumn*> out;
  if (!db_) return out;
  const auto tags = db_->selectQuiet(SqlStatement(itemReads(KindLamp).tagRow));
  if (!tags || tags->recordCount() == 0) return out;
  if (&listings_->lampTags.rows() == &tags->rows()) return listings_->lampColumns;
  for (const LampNumberColumn& c : lampNumberColumns()) {
    const QString column = QString::fromLatin1(c.column);
    if (tags->columnIndex(column) < 0) continue;
    const QStringList names = cellText(tags->cell(0, column)).split(u',', Qt::SkipEmptyParts);
    // A units tag ("field*") or a calculated one ("#pmin") takes no number from the cell.
    const bool feedsValues = !names.isEmpty() && std::none_of(names.begin(), names.end(), [](const QString& n) {
      return n.trimmed().endsWith(u'*') || n.trimmed().startsWith(u'#') || n.trimmed().isEmpty();
    });
    if (feedsValues) out.push_back(&c);
  }
  listings_->lampTags = *tags;
  listings_->lampColumns = out;
  return out;
}

bool BrowserControl::usableLamp(const RowSet& rows, int row, const std::vector<const LampNumberColumn*>& columns) {
  for (const LampNumberColumn* c : columns) {
    const QString why = lampCellProblem(*c, cellText(rows.cell(row, QString::fromLatin1(c->column))));
    if (why.isEmpty()) continue;
    // Each such row is told of once a run, not on every listing.
    const QString line = QStringLiteral("'%1' : %2 %3")
                             .arg(cellText(rows.cell(row, QStringLiteral("Name"))), QLatin1String(c->column), why);
    if (!toldUnusableLamps_.contains(line)) {
      toldUnusableLamps_ << line;
      unusableLampsToTell_ << line;
    }
    return false;
  }
  return true;
}

bool BrowserControl::checkAvailable(int kind, std::optional<int> currentId, bool fix) {
  setup(kind);
  if (currentId)
    for (const ValidItem& it : validItems_)
      if (it.id == *currentId) return true;
  if (fix) {
    // The first valid item, or an ID no entry has (which itemSelect reports).
    const int first = validItems_.empty() ? -1 : validItems_.front().id;
    itemSelect(kind, first, {.initialiseNewDatatype = false});
  }
  return false;
}

bool BrowserControl::checkSelectionsAvailable(int kind, bool autoselect) {
  for (int k : {KindInput, KindLamp, KindConfiguration})
    if (k != kind) checkAvailable(k, selection_ ? selection_->currentItemId(k) : std::nullopt, autoselect);
  return true;
}

int BrowserControl::howManyItemsInThisGroupList(int listPosition) const {
  if (listPosition < 0 || listPosition >= static_cast<int>(groupList_.size())) return 0;
  const int g = groupList_[static_cast<size_t>(listPosition)].group;
  return static_cast<int>(std::count_if(validItems_.begin(), validItems_.end(),
                                        [g](const ValidItem& it) { return it.group == g; }));
}

QString BrowserControl::getMeTheSingleEntryInThisGroupList(int listPosition) const {
  if (listPosition < 0 || listPosition >= static_cast<int>(groupList_.size())) return {};
  const int g = groupList_[static_cast<size_t>(listPosition)].group;
  QString last;
  for (const ValidItem& it : validItems_)
    if (it.group == g) last = it.pullDownName.trimmed();
  return last;
}

// ---------------------------------------------------------------- selection

bool BrowserControl::itemSelect(int kind, int id, ItemSelectOptions options) {
  if (hooks_.unloadTimeDomainGraph) hooks_.unloadTimeDomainGraph();
  if (options.initialiseNewDatatype) setup(kind);

  const ValidItem* chosen = nullptr;
  for (const ValidItem& it : validItems_)
    if (it.id == id) chosen = &it;
  if (!chosen) {
    if (!options.suppressError)
      tell(QStringLiteral("ItemSelect could not find specified item in the ValidItems list!"));
    return false;
  }
  if (hooks_.designChanged) hooks_.designChanged();
  if (options.clearFields) {
    loadSelectionItemData(kind, -1);
    return true;
  }
  const QString displayName = chosen->pullDownName;

  if (selection_) selection_->setCurrentItem(kind, id, displayName);
  if (hooks_.setInfoAll) hooks_.setInfoAll(kind, id, displayName);

  switch (kind) {
    case KindTarget:
      // Stored after the values load: the IC's own data statements see the
      // IC chosen before it.
      loadSelectionItemData(kind, id);
      if (selection_) selection_->setCurrentTarget(id);
      break;
    case KindInput:
      loadSelectionItemData(kind, id);
      if (hooks_.setFramesFromTabstrips) hooks_.setFramesFromTabstrips();
      break;
    case KindLamp:
      loadSelectionItemData(kind, id);
      if (selection_) selection_->scaleLampLimits(selection_->currentConfiguration(), true, ScaleAll);
      if (hooks_.setFramesFromTabstrips) hooks_.setFramesFromTabstrips();
      break;
    case KindConfiguration:
      if (selection_) {
        selection_->scaleLampLimits(selection_->currentConfiguration(), false, ScaleAll);
        selection_->setCurrentConfiguration(id);
        selection_->scaleLampLimits(selection_->currentConfiguration(), true, ScaleAll);
      }
      break;
    default: break;
  }

  if (hooks_.startupComplete && hooks_.startupComplete()) performInitialisationAndChecking(options.resetCalculator);
  if (hooks_.resetBomList) hooks_.resetBomList();
  if (options.checkForConflicts) {
    if (hooks_.checkSelectionsAvailable)
      hooks_.checkSelectionsAvailable(kind, true);
    else
      checkSelectionsAvailable(kind, true);
  }
  emit itemSelected(kind);
  return true;
}

bool BrowserControl::find(int id, int kind, const QString& name, bool displayInBrowser, int* foundId,
                          QString* trimmedName) {
  if (kind >= 0) setup(kind);
  const int effectiveKind = kind >= 0 ? kind : currentKind_;
  if (id < 0) {
    const QString wanted = name.trimmed();
    if (trimmedName) *trimmedName = wanted;
    if (wanted.isEmpty()) {
      tell(QStringLiteral("Invalid item ID number AND name for browser find"));
      return false;
    }
    for (const ValidItem& it : validItems_)
      if (it.name.trimmed() == wanted || it.pullDownName.trimmed() == wanted) {
        id = it.id;
        break;
      }
    if (foundId) *foundId = id;
  }
  if (id < 0) {
    tell(QStringLiteral("Invalid item ID number for find, incorrect search string ?"));
    return false;
  }
  const auto item = std::find_if(validItems_.begin(), validItems_.end(), [id](const ValidItem& it) { return it.id == id; });
  if (displayInBrowser) {
    if (item == validItems_.end()) {
      marker_ = 0;
      firstShown_ = 0;
      return false;
    }
    for (size_t p = 0; p < groupList_.size(); ++p)
      if (groupList_[p].group == item->group) {
        marker_ = static_cast<int>(p);
        firstShown_ = std::min(static_cast<int>(p), scrollMax_);
        return true;
      }
    tell(QStringLiteral("Could not find item group in browser"));
    marker_ = 0;
    firstShown_ = 0;
    return false;
  }
  if (item == validItems_.end()) return false;
  itemSelect(effectiveKind, id, {.initialiseNewDatatype = false});
  return true;
}

void BrowserControl::performInitialisationAndChecking(bool resetCalculator) {
  if (hooks_.advancedReset) hooks_.advancedReset();
  if (hooks_.advancedSetLayout) hooks_.advancedSetLayout();
  if (resetCalculator && hooks_.calculatorReset) hooks_.calculatorReset(false);
  const auto sw = [this](const char* name) {
    return selection_ && isSwitchOn(selection_->advancedField(literalText(name)));
  };
  const bool allowInput = sw("allow_input");
  const bool allowConfig = sw("allow_config");
  const bool allowAdvanced = sw("allow_advanced");
  if (hooks_.setAvailableAll) hooks_.setAvailableAll({.input = allowInput, .config = allowConfig, .advanced = allowAdvanced});
  if (hooks_.setMainButtonEnabled) {
    hooks_.setMainButtonEnabled(KindInput, allowInput);  // the main buttons follow the item kinds
    hooks_.setMainButtonEnabled(KindConfiguration, allowConfig);
  }
  if (!allowAdvanced && hooks_.leaveAdvancedScreen) hooks_.leaveAdvancedScreen();
  if (!sw("allow_inductor") && hooks_.hideInductorDesigner) hooks_.hideInductorDesigner();
  if (!sw("allow_transformer") && hooks_.hideTransformerDesigner) hooks_.hideTransformerDesigner();
}

// ---------------------------------------------------------------- item data

float BrowserControl::calcPmin() const {
  if (!selection_) return 0.0f;
  try {
    const double pmax = selection_->advancedField(QStringLiteral("pmax")).toDouble();
    const double min = selection_->advancedField(QStringLiteral("min")).toDouble();
    const double max = selection_->advancedField(QStringLiteral("max")).toDouble();
    return vb::csng(vb::div(vb::mul(pmax, min), max));
  } catch (const VbError&) {
    return 0.0f;
  }
}

void BrowserControl::storeValue(const QString& tag, const QString& value) {
  if (!selection_) return;
  if (tag.endsWith(QLatin1Char('*'))) {
    if (ValueField* f = selection_->advancedValueField(tag.left(tag.size() - 1))) f->setBaseUnits(value);
    return;
  }
  ValueField* f = selection_->advancedValueField(tag);
  // A fixed PFC input power is the user's: only its copy follows the item.
  if (f && !(tag == QLatin1String("pfc_input_power") && f->isFixed())) f->setValue(Value(value));
  if (tag == QLatin1String("pfc_input_power")) {
    if (ValueField* copy = selection_->advancedValueField(QStringLiteral("pfc_input_power_copy"))) copy->setValue(Value(value));
  } else if (tag == QLatin1String("running_dc_bus_voltage")) {
    if (ValueField* mode = selection_->advancedValueField(QStringLiteral("running_dc_bus_voltage_mode")))
      mode->setValue(Value(value));
  }
}

void BrowserControl::loadSelectionItemData(int kind, int id) {
  const QString word = itemKindName(kind);
  std::optional<RowSet> tags;
  if (db_)
    tags = db_->selectQuiet(SqlStatement(itemReads(kind).tagRow));
  if (!tags || tags->recordCount() == 0) {
    tell(QStringLiteral("Could not find FieldTags in table DATA:%1] table").arg(word));
    return;
  }
  if (id < 0) return;
  auto item = db_->selectQuiet(SqlStatement(itemReads(kind).item, {id}));
  if (!item || item->recordCount() == 0) {
    tell(QStringLiteral("Could not find [DATA:%1] table entry for ID %2").arg(word).arg(id));
    return;
  }
  for (int c = 5; c < item->columnCount(); ++c) {
    const QString cell = si::trimNull(Value::fromVariant(tags->cell(0, c)));
    if (cell.isEmpty()) continue;
    for (const QString& rawTag : cell.split(QLatin1Char(','))) {
      QString tag = rawTag.trimmed();
      QString value;
      if (tag.startsWith(QLatin1Char('#'))) {
        tag.remove(0, 1);
        if (tag.toLower() != QLatin1String("pmin")) {
          tell(QStringLiteral("Unknown calculated field '#%1' in table DATA:%2").arg(tag, word));
          continue;
        }
        value = Value(calcPmin()).toText();
      } else {
        value = cellText(item->cell(0, c));
      }
      if (value.startsWith(QLatin1Char('$'))) value = evaluateDataStatement(value.mid(1));
      storeValue(tag, value);
    }
  }
}

QString BrowserControl::evaluateDataStatement(const QString& statement) {
  DataStatementContext ctx;
  ctx.messenger = messenger_;
  ctx.target = [this] { return selection_ ? selection_->targetInfo(InfoTarget).toTextOrEmpty() : QString(); };
  ctx.configCode = [this] { return selection_ ? selection_->configurationInfo(InfoCode) : QString(); };
  return catalogue::evaluateDataStatement(statement, ctx);
}

}  // namespace orv::catalogue
