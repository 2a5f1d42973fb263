#pragma once
// Colours and window look shared by every window of the program.
#include <QColor>

namespace ui {

inline const QColor kWindowColour{204, 236, 204};   // pale green window background
inline const QColor kGreenText{0, 157, 0};
inline const QColor kSkyBlue{166, 202, 240};        // focused tick cell
inline const QColor kMoneyGreen{192, 220, 192};
inline const QColor kMaroon{128, 0, 0};
inline const QColor kLime{0, 255, 0};
inline const QColor kHotLight{0, 102, 204};
inline const QColor kTooltipYellow{255, 255, 225};
inline const QColor kReadOnlyBox{240, 240, 240};      // a box the user cannot change

} // namespace ui
