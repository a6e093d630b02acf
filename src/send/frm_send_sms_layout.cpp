#include <cstdint>

#include "send/frm_send_sms.h"

namespace vlrs {

namespace {

// Form width in twips, borders included (the client area is about 120 twips narrower).
constexpr int kFormWidth = 12840;

// A round blue bullet shown beside the hints (16 x 16 pixels, transparent corners).
ui::Image HintBullet() {
  constexpr int kSize = 16;
  constexpr std::uint32_t kBlue = 0xFF2F5FB3u;
  constexpr std::uint32_t kLight = 0xFF9DB8E8u;
  ui::Image image;
  image.width = kSize;
  image.height = kSize;
  image.pixels.assign(kSize * kSize, 0x00000000u);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int dx = 2 * x + 1 - kSize;
      const int dy = 2 * y + 1 - kSize;
      const int d2 = dx * dx + dy * dy;
      if (d2 <= 12 * 12) image.pixels[static_cast<std::size_t>(y * kSize + x)] = d2 <= 5 * 5 ? kLight : kBlue;
    }
  }
  return image;
}

}  // namespace

// Geometry in twips relative to the container. The compact height shows the main area and the side
// panel (client area up to about 3800 twips); the grouping and scheduler areas lie below it.
void frmSendSMS::LayOutControls() {
  setWidth(kFormWidth);

  // Main area: message and column list on top, options on the right, then templates, rows, sender
  // and the mobile-number column.
  Place(MainFrame, nullptr, 60, 0, 8940, 3345);
  Place(txtMsg, &MainFrame, 120, 240, 4560, 1080);
  Place(lstExcelCells, &MainFrame, 4800, 240, 1980, 1455);
  Place(cmdAddCellToSMS, &MainFrame, 4800, 1755, 1980, 315);
  Place(Check_DR, &MainFrame, 6900, 240, 1920, 255);
  Place(ChkPreview, &MainFrame, 6900, 510, 1920, 255);
  Place(Check_Priority, &MainFrame, 6900, 780, 1920, 255);
  Place(Check_RemoveDuplicates, &MainFrame, 6900, 1050, 1920, 255);
  Place(chkFlash, &MainFrame, 6900, 1320, 1920, 255);
  Place(chkAdvance, &MainFrame, 6900, 1590, 1920, 255);
  Place(chkSetScheduler, &MainFrame, 6900, 1860, 1920, 255);

  Place(chkBox_SaveMsg, &MainFrame, 120, 1410, 1020, 255);
  Place(combo_display_MsgNames, &MainFrame, 1200, 1380, 1500, 315);
  Place(btn_getTemplates, &MainFrame, 2760, 1380, 1920, 315);
  Place(txt_MsgName, &MainFrame, 1200, 1755, 1500, 315);
  Place(SaveMsgText, &MainFrame, 2760, 1755, 900, 315);
  Place(btn_DeleteMsg, &MainFrame, 3720, 1755, 960, 315);

  Place(optRowRange, &MainFrame, 120, 2190, 1020, 255);
  Place(txtStartRow, &MainFrame, 1200, 2160, 900, 315);
  Place(Frame3, &MainFrame, 2220, 2130, 6660, 375);
  Place(Label2, &Frame3, 60, 90, 720, 255);
  Place(txtEndRow, &Frame3, 840, 45, 900, 315);
  Place(senderID_Frame, &Frame3, 1800, 0, 4800, 375);
  Place(Label10, &senderID_Frame, 60, 90, 1440, 255);
  Place(Combo_SenderID, &senderID_Frame, 1560, 30, 1440, 315);
  Place(cmd_GetSenderIDs, &senderID_Frame, 3060, 30, 1680, 315);
  Place(optRows, &MainFrame, 120, 2565, 1620, 255);
  Place(txtRows, &MainFrame, 1800, 2535, 2880, 315);
  Place(Label6, &MainFrame, 120, 2940, 1980, 255);
  Place(cmbMobileNumbersCell, &MainFrame, 2160, 2910, 900, 315);

  // Side panel: reseller page, hints, buttons, help link.
  Place(Frame1, nullptr, 9060, 0, 3600, 3750);
  Place(WebBrowser1, &Frame1, 60, 120, 3480, 1020);
  Place(Image1, &Frame1, 60, 1200, 240, 240);
  Place(Label1, &Frame1, 360, 1200, 3180, 1170);
  Place(Image2, &Frame1, 60, 2430, 240, 240);
  Place(Label5, &Frame1, 360, 2430, 3180, 645);
  Place(cmdSend, &Frame1, 60, 3120, 1080, 360);
  Place(cmdFilter, &Frame1, 1260, 3120, 1080, 360);
  Place(cmdCancel, &Frame1, 2460, 3120, 1080, 360);
  Place(Image3, &Frame1, 60, 3510, 240, 240);
  Place(Label14, &Frame1, 360, 3510, 2280, 195);
  Place(CompanyName, &Frame1, 2700, 3510, 840, 195);

  // Grouping area (expanded layout, left); the frame lies over the tab strip's page.
  Place(TabStrip_Grouping, nullptr, 60, 3810, 5340, 1980);
  Place(frame_Grouping_Details, nullptr, 120, 4140, 5220, 1620);
  Place(Label8, &frame_Grouping_Details, 120, 240, 1200, 255);
  Place(txt_header, &frame_Grouping_Details, 1380, 210, 3720, 315);
  Place(Label9, &frame_Grouping_Details, 120, 600, 1200, 255);
  Place(txt_footer, &frame_Grouping_Details, 1380, 570, 3720, 315);
  Place(lblColumnWise, &frame_Grouping_Details, 120, 960, 1500, 255);
  Place(cmbColumnWise, &frame_Grouping_Details, 1680, 930, 900, 315);
  Place(chkIncludeColumnText, &frame_Grouping_Details, 120, 1290, 3600, 255);

  // Scheduler area (expanded layout, right); the two panels share one place over the tab strip.
  Place(TabStrip_Scheduler, nullptr, 5520, 3810, 7140, 1980);
  Place(frame_Scheduler_Details, nullptr, 5580, 4140, 7020, 1620);
  Place(Label3, &frame_Scheduler_Details, 120, 240, 1440, 255);
  Place(txt_SchedulerName, &frame_Scheduler_Details, 1620, 210, 3000, 315);
  Place(Chk_notifyme, &frame_Scheduler_Details, 4800, 240, 1200, 255);
  Place(Label4, &frame_Scheduler_Details, 120, 600, 600, 255);
  Place(combo_dd, &frame_Scheduler_Details, 780, 570, 780, 315);
  Place(combo_month, &frame_Scheduler_Details, 1620, 570, 1500, 315);
  Place(combo_year, &frame_Scheduler_Details, 3180, 570, 1200, 315);
  Place(Label7, &frame_Scheduler_Details, 120, 960, 600, 255);
  Place(combo_Times, &frame_Scheduler_Details, 780, 930, 1500, 315);
  Place(frame_DynamicScheduler, nullptr, 5580, 4140, 7020, 1620);
  Place(Label11, &frame_DynamicScheduler, 120, 240, 2160, 255);
  Place(cmbSchedulerTitle, &frame_DynamicScheduler, 2340, 210, 1200, 315);
  Place(Label12, &frame_DynamicScheduler, 120, 600, 2160, 255);
  Place(cmbSchedulerDateTime, &frame_DynamicScheduler, 2340, 570, 1200, 315);
  Place(Label13, &frame_DynamicScheduler, 120, 960, 2160, 255);
  Place(cmbDateTimeFormat, &frame_DynamicScheduler, 2340, 930, 2400, 315);

  const ui::Image bullet = HintBullet();
  Image1.setImage(bullet);
  Image2.setImage(bullet);
  Image3.setImage(bullet);
}

}  // namespace vlrs
