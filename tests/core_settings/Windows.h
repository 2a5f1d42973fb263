#pragma once
// The settings windows over a test program folder, created as the program creates them, with
// boxes scripted and sounds recorded.
#include "Fixture.h"

#include "platform/media/Sounds.h"
#include "platform/ui/Boxes.h"
#include "tests/common/ModalWindows.h"

#include <memory>

namespace fixture {

struct Windows
{
    Windows();
    ~Windows();

    Program program;
    media::SoundHook sounds{true};
    ui::BoxHook boxes;
    testui::ModalWindowsReturnAtOnce modalWindows;
};

} // namespace fixture
