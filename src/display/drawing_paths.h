#pragma once
// Where the drawings are, and the file names built from data. A name part
// that comes from the database or the user (an IC, an input key, a
// configuration code, a core name) is refused when it holds a separator,
// "..", a control character or a drive colon; a resolved file must lie
// inside the drawings folder (no link leads out of it). A refused or
// missing file counts as no drawing.
#include <QString>
#include <QStringList>

namespace orv::display {

// <assets>/graphics/schematic
QString drawingsDir(const QString& assetsDir);

// True when `part` may be one name of a path built from data.
bool isSafeNamePart(const QString& part);

// The path under `dir` of the folders and file named by `parts` (the last
// is the file name), or "" when a part is refused. The file need not exist.
QString drawingPath(const QString& dir, const QStringList& parts);
// The same path when it names an existing regular file inside `dir`, else "".
QString existingDrawing(const QString& dir, const QStringList& parts);

// The core diagram's file name: the core name with every "/" as "-".
QString coreDiagramName(const QString& coreName);

// A window caption made a file name: characters a file name cannot hold
// (separators, wildcards, quotes, controls) become "_", leading dots and
// blanks go; never empty.
QString safeFileName(const QString& text);

}  // namespace orv::display
