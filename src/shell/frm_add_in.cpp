/*
 * Fills a form with six drawn toolbar pictures, set in one row at 30-pixel steps.
 */
#include "shell/frm_add_in.h"

#include "shell/toolbar_faces.h"

namespace vlrs {

namespace {

// 1440 twips per inch over 96 pixels per inch gives 15.
constexpr int kTwipsPerPixel = 15;

// Position and size come in pixels; only the geometry is in twips. The face must be drawn at the
// same pixel size as its box.
void place(ui::Picture& p, int left, int widthPx, int heightPx, ui::Image face) {
  p.setGeometry({left * kTwipsPerPixel, 0, widthPx * kTwipsPerPixel, heightPx * kTwipsPerPixel});
  p.setImage(std::move(face));
}

}  // namespace

frmAddIn::frmAddIn(Context& /*ctx*/)
    : ui::Form("frmAddIn"),
      picSendSMS(*this, "picSendSMS"),
      picDeliverRep(*this, "picDeliverRep"),
      picBuySMS(*this, "picBuySMS"),
      picSettings(*this, "picSettings"),
      picDemo(*this, "picDemo"),
      picFillMNO(*this, "picFillMNO") {
  setCaption("My Add In");
  place(picSendSMS, 0, 26, 26, EnvelopeFace(26, 26));
  place(picDeliverRep, 30, 25, 26, ReportSheetFace(25, 26));
  place(picBuySMS, 60, 28, 23, CoinsFace(28, 23));
  place(picSettings, 90, 27, 25, GearFace(27, 25));
  place(picDemo, 120, 25, 22, PlayFace(25, 22));
  place(picFillMNO, 150, 23, 21, PhoneFace(23, 21));
  // Six slots of 30 pixels.
  setWidth(180 * kTwipsPerPixel);
  setHeight(40 * kTwipsPerPixel);
}

}  // namespace vlrs
