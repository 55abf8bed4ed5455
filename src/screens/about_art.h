#pragma once
// The About box's pictures, drawn in code: the product emblem (a lit tube
// over a ballast board) and the team picture.
#include <QImage>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace orv::about {

// The emblem inside `r` (any aspect; it keeps its own proportions).
void paintEmblem(QPainter& p, const QRectF& r);

// The team picture: the team at the bench under a lit tube, one name below
// each figure, the caption along the bottom.
QImage teamPicture(const QStringList& names, const QSize& size = QSize(720, 450));

}  // namespace orv::about
