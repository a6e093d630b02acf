#pragma once
#include "ui/controls.h"
#include "ui/form.h"

namespace vlrs {

class Context;

// The add-in's hidden picture form: one picture box per toolbar face. Never shown.
class frmAddIn : public ui::Form {
 public:
  explicit frmAddIn(Context& ctx);

  ui::Picture picSendSMS;     // 26 x 26 pixels
  ui::Picture picDeliverRep;  // 25 x 26
  ui::Picture picBuySMS;      // 28 x 23
  ui::Picture picSettings;    // 27 x 25
  ui::Picture picDemo;        // 25 x 22
  ui::Picture picFillMNO;     // 23 x 21
};

}  // namespace vlrs
