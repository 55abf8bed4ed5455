#pragma once
// The check of a bill of materials against the circuit diagram it is drawn
// on: which designators of the bill the drawing does not show, and which
// designator-like texts of the drawing the bill does not hold.
//
// The drawing is an SVG in the drawing contract's form: a root viewBox (the
// drawing's bounding box), every designator a <text> with absolute x/y on
// its baseline. Its texts are read with a real XML parse (size cap, no
// document type declaration, so no entity is ever expanded); translate()
// on a text or its ancestors is resolved, any other transform there makes
// the positions meaningless and the drawing unfit for the check.
//
// The steps after reading are pure functions over CheckEntry lists, in the
// order crossCheck() runs them; each list is kept without a spare entry.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace orv::components {

struct CheckEntry {
  // Blanks removed; emptied when the entry has been matched.
  QString text;
  // An equal text was met more than once.
  bool duplicate = false;
  // Position in the drawing (0 for bill-of-materials entries).
  int32_t x = 0, y = 0;
};

// The drawing's bounding box, from the root viewBox.
struct DrawingBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
  int32_t inch = 1440;
};

// One text of the drawing: position (rounded half to even) and its
// characters, tspans concatenated, not yet trimmed.
struct DrawingText {
  int32_t x = 0, y = 0;
  QString text;
};

struct DrawingTextIndex {
  enum Status { Ok, NotValidFormat, Failed };
  Status status = Ok;
  QString error;  // for Failed: what went wrong
  DrawingBox box;
  std::vector<DrawingText> texts;
};

// The largest drawing the check reads.
inline constexpr int64_t kMaxDrawingBytes = 8 * 1024 * 1024;

// Reads the bounding box and every text of an SVG drawing.
DrawingTextIndex indexDrawingTexts(const QByteArray& svg);

// Trims blanks at both ends (only blanks, as the texts are compared).
QString trimBlanks(const QString& s);
// At least two characters, the first no digit.
bool looksLikeDesignator(const QString& trimmed);
// True when every character is a digit (also for "").
bool isOnlyNumbers(const QString& s);

// The bill of materials' designators as entries; equal designators are all
// marked duplicate.
std::vector<CheckEntry> bomEntries(const QStringList& references);

// The drawing's texts split into designator-like and other entries, each
// marked duplicate when it equals a designator-like text met before it.
void drawingEntries(const std::vector<DrawingText>& texts, std::vector<CheckEntry>* refs,
                    std::vector<CheckEntry>* others);

// Orders by X ascending; entries with equal X keep their order.
void orderByX(std::vector<CheckEntry>& entries);

// Empties each bill entry and the first drawing entry with the same text,
// neither marked duplicate.
void matchExact(std::vector<CheckEntry>& bom, std::vector<CheckEntry>& refs);

// A designator printed as a prefix and its number: a designator-like text
// and an other text on the same baseline to its right, together equal to a
// bill entry, empty all three.
void joinSplitDesignators(std::vector<CheckEntry>& bom, std::vector<CheckEntry>& refs,
                          std::vector<CheckEntry>& others);

// Appends " (duplicate)" to every unmatched duplicate bill entry.
void labelBomDuplicates(std::vector<CheckEntry>& bom);
// Labels every unmatched duplicate drawing text " (duplicate)"; when an
// other text stands to its right on the same baseline the label adds the
// joined text as a hint ("RT (duplicate) RT12 ?") and that text is used up.
void labelDrawingDuplicates(std::vector<CheckEntry>& refs, std::vector<CheckEntry>& others);

// One line of a result list: the text and its position in its entry list.
struct CheckItem {
  QString text;
  int32_t ref = 0;
};

struct CrossCheck {
  enum Status { Ok, Stopped, Failed };
  Status status = Ok;
  // Stopped: the message shown; Failed: "Validate error : " and the cause.
  QString message;
  std::vector<CheckEntry> bom, refs, others;
  DrawingBox box;
  // The drawing's size in 0.01 mm (right and bottom edge as twips).
  float sizeX = 0, sizeY = 0;
  // Bill designators the drawing lacks; drawing texts the bill lacks.
  std::vector<CheckItem> notInDrawing, notInBom;
};

inline const char* const kDrawingNotValid = "Schematic is not in valid .svg format for comparison";

// The whole check of a bill's designators against a drawing's SVG text.
CrossCheck crossCheck(const QStringList& bomReferences, const QByteArray& svg);
// The same for the drawing file at `path`, read with the size cap.
CrossCheck crossCheckFile(const QStringList& bomReferences, const QString& path);

}  // namespace orv::components
