#pragma once
// Circuit diagrams composed from stage fragments.
//
// A design's circuit is assembled from three stages (line input, IC,
// lamp configuration), and so is its drawing: one SVG fragment per stage,
// each drawn in absolute twips on the grid all fragments share, so that the
// wires of neighbouring stages meet at fixed connection points and no
// fragment needs a transform.
//
//   fragments/<IC>/<IC>.svg           the IC stage
//   fragments/<IC>/IN-<input>.svg     one per line input the IC is offered with
//   fragments/<IC>/CF-<code>.svg      one per configuration code
//
// Inside a fragment, `<g data-ref="R1">` holds the symbol, leads and the one
// designator text of a part; it is drawn only when the design's bill of
// materials lists R1. `<g data-unless="R1">` is drawn only when it does not
// (the wire that takes the part's place). Everything else is always drawn.
// The composed file is checked against the bill of materials both ways: a
// designator text without its part, or a part without its text, is an error.
#include <QByteArray>
#include <QHash>
#include <QRect>
#include <QString>
#include <QStringList>

namespace orv::schematics {

// One circuit diagram: its file name (without ".svg") and the stages and
// designators of the designs that show it.
struct DiagramSpec {
  QString name;
  QString ic, inputKey, configCode;
  QStringList references;
};

struct Composed {
  QByteArray svg;
  QStringList errors;  // empty when the drawing is sound
};

// The fragment files of a diagram, in drawing order (input, IC, configuration).
QStringList fragmentFiles(const QString& fragmentsDir, const DiagramSpec& spec);

Composed compose(const QString& fragmentsDir, const DiagramSpec& spec);

// The designator-like texts of an SVG drawing in document order: each
// `<text>` (its tspans joined), blanks removed, of two or more characters
// not starting with a digit. Texts of values ("10k", "2A") and single
// letters are not designators.
QStringList designatorTexts(const QByteArray& svg, QString* error = nullptr);

// What `texts` and `references` disagree on, both ways, as messages.
QStringList compareDesignators(const QStringList& texts, const QStringList& references);

// The nets of a drawing. A part's symbol is a `<g data-pins="name:x,y ...">`
// holding its strokes, its terminals and its one designator text (or, with
// `data-of="U1"`, further terminals of U1 and no designator); wires are
// the `<line>` and `<polyline>` elements outside every symbol. A wire joins
// every terminal or wire end that lies on it; wires that merely cross do not
// join. Terminals are named "<designator>.<pin>" (for example "RCS.1").
struct Netlist {
  QHash<QString, int> net;  // terminal -> net number
  // A designator drawn outside a symbol, a symbol without exactly one
  // designator or with an unreadable terminal list, and every terminal
  // that touches neither a wire nor another part's terminal.
  QStringList problems;
  bool joined(const QString& a, const QString& b) const {
    return net.contains(a) && net.contains(b) && net.value(a) == net.value(b);
  }
};

Netlist readNetlist(const QByteArray& svg);

}  // namespace orv::schematics
