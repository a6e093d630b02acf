/*
 * Runs the dialog that asks for a sheet name and a date range for delivery reports. Construction
 * sets the captions, geometry, tab order and click handlers, while loading adds what depends on
 * the settings and the clock: the submission modes and the current year and month as the preset
 * for both dates. Each date has its own picker working on its three combo boxes, and month or year
 * clicks are passed on to it. The login state lives in the shared context, where EnsureLoggedIn
 * reads it.
 */
#include "reports/frm_dr.h"

#include <exception>
#include <string>

#include "account/frm_login.h"
#include "base/runtime_error.h"
#include "reports/mode_list.h"
#include "shell/context.h"
#include "shell/settings_keys.h"

namespace vlrs {

namespace {

// The first entry of both year lists. Form_Load derives the list length and the current year's
// index from it, so changing it here is enough.
constexpr int kFirstReportYear = 2003;

// A small green arrow pointing at a hint (16 x 16 pixels, transparent around it).
ui::Image HintArrow() {
  constexpr int kSize = 16;
  constexpr std::uint32_t kGreen = 0xFF2E8B57u;
  ui::Image image;
  image.width = kSize;
  image.height = kSize;
  image.pixels.assign(kSize * kSize, 0x00000000u);
  for (int y = 3; y < 13; ++y) {
    // Rows 3 to 7 grow from 4 to 8 and rows 8 to 12 shrink back to 4, which makes the shape
    // symmetrical about the middle.
    const int reach = 4 + (y < 8 ? y - 3 : 12 - y);  // widest in the middle rows
    // A row starts at x = 3 and is twice the reach long. Row 3 covers x = 3 to 10; row 7 would run
    // to 18 and is cut at 15, since pixels past the edge would land in the next row of the flat
    // array.
    for (int x = 3; x < 3 + reach * 2 && x < kSize; ++x) {
      image.pixels[static_cast<std::size_t>(y * kSize + x)] = kGreen;
    }
  }
  return image;
}

}  // namespace

frmDR::frmDR(Context& ctx)
    : ui::Form("frmDR"),
      ctx_(ctx),
      fromPicker_(ctx, {cmbFromDateDay, cmbFromDateMonth, cmbFromDateYear, nullptr}),
      toPicker_(ctx, {cmbToDateDay, cmbTodateMonth, cmbToDateYear, nullptr}) {
  SetDesignState();
}

void frmDR::SetDesignState() {
  setCaption("Deliver Reports");
  setKeyPreview(true);
  LayOutControls();

  Label3.setCaption("Enter name of the new sheet you want to retrieve the delivery report to.");
  Label102.setCaption(
      "Enter the dates between which you want the delivery reports, for report on a single day, select same "
      "From and to dates ");
  Label101.setCaption("Select mode by which you submitted data to be sent as SMS.");
  Label101.setVisible(false);
  for (ui::Picture* picture : {&Image1, &Image2, &Image3}) picture->setImage(HintArrow());
  // The third arrow points at the hidden hint: an arrow beside nothing is not shown.
  Image3.setVisible(Label101.visible());

  Frame1.setCaption("Enter Details");
  lblSheetName.setCaption("Sheet Name               :");
  txtSheetName.setText("");
  lblMode.setCaption("Mode Of Submissions : ");
  // Nothing enables the mode list: the entry selected at load is the one sent.
  lblMode.setEnabled(false);
  cmbMode.setEnabled(false);
  Label1.setCaption("From Date                  :");
  Label2.setCaption("To Date                     :");
  // Month names do not depend on the date, so they are filled once here; the year and day lists
  // wait for Form_Load, which reads the clock.
  fromPicker_.FillMonthList();
  toPicker_.FillMonthList();

  Frame2.setCaption("");
  cmdGet.setCaption("Get");
  cmdCancel.setCaption("Cancel");
  // Enter fetches, Esc closes, as a dialog's keys do.
  cmdGet.setDefault(true);
  cmdCancel.setCancel(true);

  cmdGet.onClick = [this] { cmdGet_Click(); };
  cmdCancel.onClick = [this] { cmdCancel_Click(); };
  cmbFromDateMonth.onClick = [this] { cmbFromDateMonth_Click(); };
  cmbFromDateYear.onClick = [this] { cmbFromDateYear_Click(); };
  cmbTodateMonth.onClick = [this] { cmbTodateMonth_Click(); };
  cmbToDateYear.onClick = [this] { cmbToDateYear_Click(); };
}

// Geometry in twips relative to the container: the hints on top, the entries, then the commands.
void frmDR::LayOutControls() {
  setWidth(6840);
  setHeight(5220);

  // A null container places a frame on the form itself. The frames are stacked 45 twips apart:
  // this one ends at 60 + 1455 = 1515 and the next starts at 1560, so a change of height means
  // moving the frames below it.
  Place(Frame101, nullptr, 120, 60, 6480, 1455);
  Place(Image1, &Frame101, 120, 240, 240, 240);
  Place(Label3, &Frame101, 480, 240, 5880, 375);
  Place(Image2, &Frame101, 120, 660, 240, 240);
  Place(Label102, &Frame101, 480, 660, 5880, 375);
  Place(Image3, &Frame101, 120, 1080, 240, 240);
  Place(Label101, &Frame101, 480, 1080, 5880, 255);

  Place(Frame1, nullptr, 120, 1560, 6480, 2055);
  Place(lblSheetName, &Frame1, 240, 360, 1935, 255);
  Place(txtSheetName, &Frame1, 2280, 315, 3960, 315);
  Place(lblMode, &Frame1, 240, 810, 1935, 255);
  Place(cmbMode, &Frame1, 2280, 765, 3960, 315);
  Place(Label1, &Frame1, 240, 1260, 1935, 255);
  // The three date boxes leave gaps of 60 twips and end at 4980 + 1260 = 6240, flush with the
  // sheet name and mode boxes.
  Place(cmbFromDateDay, &Frame1, 2280, 1215, 780, 315);
  Place(cmbFromDateMonth, &Frame1, 3120, 1215, 1800, 315);
  Place(cmbFromDateYear, &Frame1, 4980, 1215, 1260, 315);
  Place(Label2, &Frame1, 240, 1650, 1935, 255);
  Place(cmbToDateDay, &Frame1, 2280, 1605, 780, 315);
  Place(cmbTodateMonth, &Frame1, 3120, 1605, 1800, 315);
  Place(cmbToDateYear, &Frame1, 4980, 1605, 1260, 315);

  Place(Frame2, nullptr, 120, 3660, 6480, 855);
  Place(cmdGet, &Frame2, 1920, 300, 1215, 375);
  Place(cmdCancel, &Frame2, 3360, 300, 1215, 375);

  int tab = 0;
  // The casts give the braced list a single element type, which the loop needs to deduce it. The
  // order written here is the tab order, numbered 0 to 9 from the sheet name to Cancel.
  for (ui::Control* c :
       {static_cast<ui::Control*>(&txtSheetName), static_cast<ui::Control*>(&cmbMode),
        static_cast<ui::Control*>(&cmbFromDateDay), static_cast<ui::Control*>(&cmbFromDateMonth),
        static_cast<ui::Control*>(&cmbFromDateYear), static_cast<ui::Control*>(&cmbToDateDay),
        static_cast<ui::Control*>(&cmbTodateMonth), static_cast<ui::Control*>(&cmbToDateYear),
        static_cast<ui::Control*>(&cmdGet), static_cast<ui::Control*>(&cmdCancel)}) {
    c->setTabIndex(tab++);
  }
}

// ---- Load, Cancel, Escape

void frmDR::Form_Load() {
  // A failure while filling the lists is shown to the user and goes no further; the form keeps
  // whatever was filled before it.
  try {
    FillModeList();

    const LocalDateTime now = ctx_.clock().now();
    // Counts both ends: a clock in 2024 gives 22 years, and index 21 is 2024.
    const int years = now.year - kFirstReportYear + 1;
    fromPicker_.FillYearList(kFirstReportYear, years);
    toPicker_.FillYearList(kFirstReportYear, years);
    // A clock set before 2003 gives zero or less, so there is no year to select and the day lists
    // below are left unfilled.
    if (years > 0) {
      cmbFromDateYear.setListIndex(years - 1);
      cmbToDateYear.setListIndex(years - 1);
    }
    fromPicker_.SelectMonth(now.month);
    toPicker_.SelectMonth(now.month);
    if (years > 0) {
      // The day lists need a year and a month, so they come after both have been settled.
      FillFromDayList(static_cast<std::int16_t>(now.year), static_cast<std::int16_t>(now.month));
      FillToDayList(static_cast<std::int16_t>(now.year), static_cast<std::int16_t>(now.month));
    }
  } catch (const std::exception& e) {
    // A RuntimeError supplies its own description; other exceptions fall back to what().
    const auto* runtime = dynamic_cast<const RuntimeError*>(&e);
    ctx_.ui().critical(runtime != nullptr ? runtime->description() : std::string(e.what()));
  }
}

void frmDR::FillModeList() {
  const std::string stored = ctx_.settings().read(kSettingsApp, kSectionStartup, kKeyModes, "");
  for (const ModeEntry& entry : ModeEntries(stored)) {
    cmbMode.addItem(entry.name);
    // The data goes to the last entry, which is the one just added only as long as addItem
    // appends. A sorted list would pair names with the wrong data.
    cmbMode.setItemData(cmbMode.listCount() - 1, entry.data);
  }
  cmbMode.setListIndex(0);
}

void frmDR::Form_KeyPress(int& keyAscii) {
  if (keyAscii != ui::kKeyEscape) return;
  // keyAscii is a reference, so the caller sees the key zeroed, meaning it has been dealt with.
  // Escape then takes the same path as the Cancel button.
  keyAscii = 0;
  cmdCancel_Click();
}

void frmDR::cmdCancel_Click() {
  unload();
}

// ---- Day lists

void frmDR::FillFromDayList(std::int16_t year, std::int16_t month) {
  fromPicker_.FillDayList(year, month);
}

void frmDR::FillToDayList(std::int16_t year, std::int16_t month) {
  toPicker_.FillDayList(year, month);
}

void frmDR::cmbFromDateMonth_Click() {
  fromPicker_.MonthChosen();
}

void frmDR::cmbFromDateYear_Click() {
  fromPicker_.YearChosen();
}

void frmDR::cmbTodateMonth_Click() {
  toPicker_.MonthChosen();
}

void frmDR::cmbToDateYear_Click() {
  toPicker_.YearChosen();
}

// Shows the login form only when nobody is logged in. The flag is read again after the modal form
// returns, so closing it without logging in gives false.
bool frmDR::EnsureLoggedIn() {
  if (!ctx_.state.IsLoggedIn) ctx_.ui().showModal(ctx_.form<frmLogin>());
  return ctx_.state.IsLoggedIn;
}

}  // namespace vlrs
