#pragma once
// The two seal pictures of the printed budget: plain generic stamps in blue ink (rings, a star,
// a band of marks where an office stamp carries its lettering), no real institution's seal.
#include <QImage>
#include <QString>

namespace assets {

// 1: the round stamp of the cover, the article pages and the summary; 2: the oval stamp of the
// other pages. Transparent background, 360 × 360 pixels.
QImage sealImage(int variant);
// Writes Seal1.png and Seal2.png into `folder`; returns false on the first failure.
bool writeSeals(const QString& folder, QString* error);

} // namespace assets
