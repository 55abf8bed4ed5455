#pragma once
// File names that come from the database (group pictures and the like) are
// relative to the assets folder. They are resolved part by part, without
// regard to letter case, and never leave that folder.
#include <QString>

namespace orv::catalogue {

// The existing file under `base` named by `relative` ("/" or "\" between
// parts); "" when there is none, when the name is absolute, or when a part
// is empty, "." or "..".
QString resolveAssetFile(const QString& base, const QString& relative);

}  // namespace orv::catalogue
