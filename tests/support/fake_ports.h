#pragma once
// Port fakes whose members a test fills one by one. An empty member is a
// part of the subsystem that is not there: the matching availability reads
// false and the call does nothing (or fails).
#include <functional>

#include "components/calculator_port.h"
#include "display/display_port.h"
#include "graphs/graph_port.h"
#include "magnetics/designer_port.h"

namespace orv::test {

struct FakeCalculator : CalculatorPort {
  std::function<bool(bool loadOpPoints)> onReset;
  std::function<bool()> onLoadInputs;
  std::function<bool(ComponentRun run)> onCalculateComponents;
  std::function<void(bool e12, bool e24)> onSetSeriesChoice;
  std::function<void()> onResetBomList;

  bool available() const override { return static_cast<bool>(onCalculateComponents); }
  // Counted as the calculator window counts them.
  bool reset(bool loadOpPoints) override {
    ++operationCount;
    const bool ok = onReset ? onReset(loadOpPoints) : true;
    if (ok && loadOpPoints) loadedAt = operationCount;
    return ok;
  }
  bool loadInputs() override {
    ++operationCount;
    return onLoadInputs ? onLoadInputs() : true;
  }
  bool calculateComponents(ComponentRun run) override {
    ++operationCount;
    return onCalculateComponents ? onCalculateComponents(run) : false;
  }
  std::uint64_t operations() const override { return operationCount; }
  bool loadedSince(std::uint64_t mark) const override { return loadedAt > mark && loadedAt == operationCount; }
  std::uint64_t operationCount = 0, loadedAt = 0;
  void setSeriesChoice(bool e12, bool e24) override {
    if (onSetSeriesChoice) onSetSeriesChoice(e12, e24);
  }
  void resetBomList() override {
    if (onResetBomList) onResetBomList();
  }
};

struct FakeDesigners : DesignerPort {
  std::function<bool(bool fix)> onCalculateInductors, onCalculateTransformer;
  std::function<void()> onReInitialiseInductor, onReInitialiseTransformer;
  std::function<void()> onLoadInductor, onLoadTransformer, onHideInductor, onHideTransformer;

  bool inductorAvailable() const override { return static_cast<bool>(onCalculateInductors); }
  bool transformerAvailable() const override { return static_cast<bool>(onCalculateTransformer); }
  bool calculateInductors(bool fix) override { return onCalculateInductors ? onCalculateInductors(fix) : false; }
  bool calculateTransformer(bool fix) override {
    return onCalculateTransformer ? onCalculateTransformer(fix) : false;
  }
  void reInitialiseInductor() override { run(onReInitialiseInductor); }
  void reInitialiseTransformer() override { run(onReInitialiseTransformer); }
  void loadInductor() override { run(onLoadInductor); }
  void loadTransformer() override { run(onLoadTransformer); }
  void hideInductor() override { run(onHideInductor); }
  void hideTransformer() override { run(onHideTransformer); }

 private:
  static void run(const std::function<void()>& f) {
    if (f) f();
  }
};

struct FakeGraphs : GraphPort {
  std::function<void()> onDrawOperatingPointGraph, onDrawTimeDomainGraph, onUnloadTimeDomainGraph;
  std::function<void()> onLoadOperatingPointGraph, onLoadTimeDomainGraph;
  std::function<bool()> onOperatingPointGraphVisible, onTimeDomainGraphVisible;

  bool operatingPointGraphAvailable() const override { return static_cast<bool>(onDrawOperatingPointGraph); }
  void drawOperatingPointGraph() override { run(onDrawOperatingPointGraph); }
  bool operatingPointGraphVisible() const override {
    return onOperatingPointGraphVisible && onOperatingPointGraphVisible();
  }
  void drawTimeDomainGraph() override { run(onDrawTimeDomainGraph); }
  bool timeDomainGraphVisible() const override { return onTimeDomainGraphVisible && onTimeDomainGraphVisible(); }
  void unloadTimeDomainGraph() override { run(onUnloadTimeDomainGraph); }
  void loadOperatingPointGraph() override { run(onLoadOperatingPointGraph); }
  void loadTimeDomainGraph() override { run(onLoadTimeDomainGraph); }

 private:
  static void run(const std::function<void()>& f) {
    if (f) f();
  }
};

struct FakeDisplay : DisplayPort {
  std::function<void()> onCheckBomAgainstSchematic;
  std::function<bool()> onBomCheckShown;

  bool bomCheckAvailable() const override { return static_cast<bool>(onCheckBomAgainstSchematic); }
  void checkBomAgainstSchematic() override {
    if (onCheckBomAgainstSchematic) onCheckBomAgainstSchematic();
  }
  bool bomCheckShown() const override { return onBomCheckShown && onBomCheckShown(); }
  // The drawings are not what these tests look at.
  void showLres() override {}
  void showPfc() override {}
  void hidePfc() override {}
  void showTransformer() override {}
  void showBalanceTransformer() override {}
  void showSchematic() override {}
  bool schematicVisible() const override { return false; }
  void moveSchematicTo(double, double) override {}
};

}  // namespace orv::test
