#pragma once
#include "ui/image.h"

namespace vlrs {

// The toolbar's face pictures, drawn at the size asked for on a transparent background (ARGB).
ui::Image EnvelopeFace(int width, int height);     // Send SMS
ui::Image ReportSheetFace(int width, int height);  // Delivery Report
ui::Image CoinsFace(int width, int height);        // Get Credits Balance
ui::Image GearFace(int width, int height);         // Proxy Settings
ui::Image PlayFace(int width, int height);         // Interactive Demo
ui::Image PhoneFace(int width, int height);        // Fill Mobile Numbers

}  // namespace vlrs
