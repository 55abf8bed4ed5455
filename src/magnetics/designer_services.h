#pragma once
// What the two designer windows are given by the composition root: the
// design database, the advanced screen whose results they size, the
// load-inputs engine that fills their inputs, window placement, and the
// calls into windows other subsystems own (user cores, drawings, printing).
// A call that nobody has filled says so instead of doing nothing.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/design_values.h"
#include "frame/window_ops.h"

namespace orv {
class Database;
class FormModel;
class Messenger;
class MissingFields;
}  // namespace orv

namespace orv::magnetics {

struct DesignerServices {
  Database* database = nullptr;
  Messenger* messenger = nullptr;
  MissingFields* missing = nullptr;
  FormModel* advanced = nullptr;
  // Applies one load set (skipSources: defaults and units only); true when
  // no source field was empty.
  std::function<bool(const QString& loadId, bool skipSources)> loadInputs;
  WindowOps windowOps;
  // The shared design values: the transformer designer sets the turns ratio
  // factor the component calculation applies. None: not kept.
  DesignValues* designValues = nullptr;
  // The current IC's target index (none: -1, an IC without dimming): the
  // dimming ICs' tanks run at two points.
  std::function<int()> currentTarget;
  // The highest current through the resonant choke in the start-up the
  // program simulates for the design (its start-up graph's run, A peak),
  // which the choke is wound for; without it, why there is none (nothing:
  // the design has no start-up to simulate).
  struct StartupPeak {
    std::optional<double> chokeA;
    QString failure;
  };
  std::function<StartupPeak()> startupPeak;
  // The core rows last left out as unusable and told of; both designers
  // share one list so that the user hears of a bad row once.
  std::shared_ptr<QStringList> skippedCoresTold = std::make_shared<QStringList>();
};

struct DesignerHooks {
  std::function<void()> editUserData;          // the user-core editor
  std::function<void(int drawing)> showDatasheet;  // 0 resonant, 1 PFC inductor, 2 transformer
};

// Back colour of a core box: white while the core is fixed, pink while the
// design chooses it.
inline constexpr uint32_t kCoreFixedColour = 0xFFFFFF;
inline constexpr uint32_t kCoreFreeColour = 0xFFD0D0;

}  // namespace orv::magnetics
