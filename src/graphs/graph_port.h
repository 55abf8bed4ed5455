#pragma once
// What the design screens, the projects and the catalogue call of the graph
// windows. The composition root hands every caller one GraphPort; until the
// graphs are built into the program it is the UnavailableGraphs stand-in,
// and each caller tells the user in its own words. A real implementation
// provides every member.

namespace orv {

class GraphPort {
 public:
  virtual ~GraphPort() = default;

  virtual bool operatingPointGraphAvailable() const = 0;
  // Draws (and shows) the operating-point graph from the advanced screen.
  virtual void drawOperatingPointGraph() = 0;
  // Whether the operating-point graph window is shown; a shown graph is
  // redrawn after every calculation and restore.
  virtual bool operatingPointGraphVisible() const = 0;

  // Redraws the time-domain graph; the project loader calls it when that
  // window is shown.
  virtual void drawTimeDomainGraph() = 0;
  virtual bool timeDomainGraphVisible() const = 0;
  // Closes the time-domain graph; every item selection invalidates it.
  virtual void unloadTimeDomainGraph() = 0;

  // Loads a graph window, hidden, when it has never been shown, so a project
  // can save or restore it.
  virtual void loadOperatingPointGraph() = 0;
  virtual void loadTimeDomainGraph() = 0;
};

// The graphs of a program that has none: nothing is shown, so nothing is
// ever redrawn.
class UnavailableGraphs final : public GraphPort {
 public:
  bool operatingPointGraphAvailable() const override { return false; }
  void drawOperatingPointGraph() override {}
  bool operatingPointGraphVisible() const override { return false; }
  void drawTimeDomainGraph() override {}
  bool timeDomainGraphVisible() const override { return false; }
  void unloadTimeDomainGraph() override {}
  void loadOperatingPointGraph() override {}
  void loadTimeDomainGraph() override {}
};

}  // namespace orv
