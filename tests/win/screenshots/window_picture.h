#pragma once
// Pictures of windows as the screen shows them, and where the tests put them.
#include <windows.h>

#include <filesystem>
#include <string>

namespace vlrs::testing {

// $VLRS_SCREENSHOT_DIR, else the build's own screenshot folder; made if missing.
std::filesystem::path ScreenshotDir();

// Copies what the screen shows of the window into <ScreenshotDir>/<name>.png.
bool SaveWindowPicture(HWND window, const std::string& name);

}  // namespace vlrs::testing
