#pragma once
// The rows one calculation reads once at its start (rules, component
// descriptions, source variables, bill-of-materials tables) and the small
// cell readers every room of the calculator shares.
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "components/calculator/component_calculator.h"
#include "core/db/database.h"
#include "core/text_key.h"
#include "core/vbnum.h"

namespace orv::components::cells {

// The numeric value of a text, as far as it forms a number from its start.
inline double numericValue(const QString& text) { return vb::val(text); }

inline bool yes(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

inline QString trimmedText(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// A text key that SQL compares without case (the key columns are NOCASE).
inline QString foldKey(const QString& s) { return s.toLower(); }

inline constexpr int kMaxArguments = 9;

}  // namespace orv::components::cells

namespace orv::components {

// What a database looked like: its file, its connection, the rows that
// connection changed, and its data and schema versions.
struct DatabaseFingerprint {
  QString path;
  quintptr connection = 0;
  qint64 changes = 0, dataVersion = 0, schemaVersion = 0;
  bool operator==(const DatabaseFingerprint&) const = default;
};

struct ComponentCalculator::Rule {
  QString calculate;
  bool multiple = false;
  QString input, target, config, function;
  bool setDirectly = false;
  bool functionIsVar = false;
  QStringList args;  // V0.. up to the first empty one
  // The rule's own parts of its trace lines, made once when it is read.
  QString argList;     // args joined by ", "
  QString conditions;  // input = '..', target = '..', config = '..'
  QString matchedLine;  // the line that says what the rule does
};

struct ComponentCalculator::Description {
  QString description;
  std::optional<int> decPlaces;
  bool mnr = false;
  bool mnc = false;
  QString overrideSeries;
};

struct ComponentCalculator::SourceVariable {
  QString source;
  QString sourceUnits;
  // The source's window and control, when it names both ("window, control"),
  // and the element of a control array a third number names ("Inductor,
  // ind_numberofturns, 1": the PFC tab's turns); -1 for a single control.
  bool namesField = false;
  QString window, control;
  int index = -1;
};

struct ComponentCalculator::RunData {
  bool loaded = false;
  bool rulesRead = false;
  std::vector<Rule> rules;
  // Positions in `rules` of the rows the query "Calculate = name or
  // Multiple" gives, by folded name; list rows are in every answer.
  TextHash<std::vector<int>> rulesByName;
  std::vector<int> multipleRules;
  TextHash<Description> descriptions;        // key folded
  TextHash<SourceVariable> sourceVariables;  // key folded
  // The answers of the two tables above by the name as asked (none: null),
  // found once per name: the passes ask for the same names again and again.
  TextHash<const Description*> descriptionOf;
  TextHash<const SourceVariable*> sourceVariableOf;
  QString icName, configCode, inputKey;
  const ic::IcModel* icModel = nullptr;
  const ic::IcModel* genericModel = nullptr;
  // Bill-of-materials rows by table name and filter ('1' outputs only).
  TextHash<std::optional<RowSet>> bomRows;
  // Of each bill-of-materials table above, every row's cells as the stage
  // assembly reads them, taken apart once: each stage of a run looks at
  // every row, and every run of the same database at the same rows.
  enum BomColumn : unsigned {
    kStage, kOutput, kDependency, kDisallow, kValueUnit, kRefDes, kFixed, kDesc, kRemoveIfNoMatch, kForceMnr,
    kForceMnc, kValue, kRating, kTolerance, kGeneratorCode, kBomColumns
  };
  struct BomRow {
    QString stages;  // trimmed
    bool output = false;
    bool dependency = false;
    // The entries of the Disallow list; an entry of no known kind keeps
    // its text for the message that names it.
    struct Disallow {
      enum Kind { Ic, Input, Config, Unknown } kind;
      QString text;  // the name in lower case, or the whole entry
    };
    std::vector<Disallow> disallow;
    QString unit;         // ValueUnit, trimmed
    QString storedUnit;   // the part before a '/' of a conversion
    QStringList names;    // RefDes, each trimmed and in upper case
    bool fixed = false;
    QString description;
    bool removeIfNoMatch = false;
    int32_t flags = 0;    // the forced matching bits
    QString value, rating, tolerance, generatorCode;  // trimmed
    // The largest voltage rating its texts name, for what the parts stand.
    std::optional<RatedVolts> largestRating;
  };
  struct BomTable {
    std::vector<BomRow> rows;
    // The columns the table lacks (bits by BomColumn): such a cell is still
    // asked of the row set by name when a row needs it, so that the failure
    // names it.
    unsigned missing = 0;
    // The rows a stage entry reaches, in table order: each row whose list
    // holds the entry, with how many times, and each row with an empty
    // list (0 times), which is told of at every stage. Found once per entry.
    struct Reach {
      quint32 row;
      quint32 times;
    };
    TextHash<std::vector<Reach>> reach;
  };
  TextHash<BomTable> bomTables;
  // The run's keys in lower case, as a Disallow entry is compared.
  QString icNameLower, inputKeyLower, configCodeLower;
  // The rule each variable name takes on one design (input, IC and
  // configuration), found once per name and design: every pass asks again
  // for every open variable.
  struct RuleChoice {
    const Rule* best = nullptr;
    bool anyRow = false;
    int ties = 0;
  };
  TextHash<TextHash<RuleChoice>> choicesByDesign;  // by the design's keys, then name
  TextHash<RuleChoice>* choices = nullptr;         // the current design's
  // What the parts each design's stages offer stand, by the same keys and
  // the kind of input, found once: the operating-point calculation asks
  // before every design.
  TextHash<StandLimits> standLimitsByDesign;
  QString designKey;  // the current design's keys, as both tables hold them
  // The members a rule's function name reaches in the IC's model and in
  // the generic one, found once per name for the models they were found
  // in: the rules call the same few functions for every part.
  struct Members {
    const ic::Member* own = nullptr;
    const ic::Member* generic = nullptr;
  };
  TextHash<Members> members;
  const ic::IcModel* membersOwnModel = nullptr;
  const ic::IcModel* membersGenericModel = nullptr;
  // The tolerance cap of the series asked for by a tolerance text, and the
  // finer series a resistor of that tolerance is sold in (0: none), as the
  // matching narrows or widens it; the same few are asked for each part.
  QHash<std::pair<int, QString>, std::pair<int, int>> toleranceCaps;
  // A row's generator code as the statements it runs for the variable at a
  // position (split, its sigils replaced): the same few rows set the same
  // positions in every design.
  QHash<std::pair<TextKey, int>, QStringList> generatorStatements;
  // The class names of the two models, as the trace gives them.
  QString ownClass, genericClass;
  // What the database looked like when the tables above were read.
  std::optional<DatabaseFingerprint> fingerprint;
  // The message for the first of the tables above that could not be read
  // (named, with the database's reason); "" when all were read.
  QString unreadable;
};

}  // namespace orv::components
