#pragma once
// The program's windows and data module, each created once in its fixed place before the
// event loop starts.
#include <functional>

namespace shell {

// Creates every window in the creation order, calling `makeDataModule` in the data module's
// place (third), then binds the main window's report wrappers and gives it its entries. Tests
// that make a data module of their own per test pass nothing.
void createWindows(const std::function<void()>& makeDataModule = {});

} // namespace shell
