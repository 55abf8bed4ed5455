#pragma once
// The pale pictures drawn behind dialog texts and the small warning sign,
// painted in code: 1 information (blue disc, white "i"), 2 question (red
// disc, white "?"), 3 warning (yellow triangle, white "!").
#include <QImage>

namespace orv::gui {

// A 512 x 512 backdrop picture; numbers outside 1..3 give picture 1.
const QImage& backdropPicture(int number);
// A warning sign of the given size in full colour.
QImage warningSign(int size);

}  // namespace orv::gui
