#pragma once
// Saving what a window shows, for the tools that render the program's
// windows to PNG files. QWidget::grab() paints the window itself, so the
// pictures come out the same offscreen and under a virtual X server (which
// gives the real fonts).
#include <QString>

class QWidget;

namespace orv::shots {

// The output folder named by the first argument ("." without one), made if
// missing.
QString outputFolder(int argc, char** argv);

// The font the program's windows are drawn in.
void useWindowFont();

// Shows `w`, lets it lay itself out and paint, and saves its picture as
// `dir`/`name`. False when the file could not be written.
bool save(QWidget& w, const QString& dir, const QString& name);

}  // namespace orv::shots
