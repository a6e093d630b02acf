/*
 * Checks the waiting window that a Context creates on request: its starting text, its hidden
 * Cancel button and what a click on that button does. The click sets a flag in the shared state
 * and unloads the form.
 */
#include <gtest/gtest.h>

#include "formkit/frm_display.h"
#include "shell/context.h"

namespace vlrs {
namespace {

TEST(frmDisplayTest, StartsWithTheDefaultTextAndNoCancelButton) {
  Context ctx;
  frmDisplay& f = ctx.form<frmDisplay>();
  EXPECT_EQ(f.caption(), "");
  EXPECT_EQ(f.Label1.caption(), "Delivery Report is retrieving please wait");
  EXPECT_EQ(f.Cancel_Process.caption(), "&Cancel");
  EXPECT_FALSE(f.Cancel_Process.visible());
  // Both controls lie inside the window.
  for (const ui::Control* c :
       {static_cast<const ui::Control*>(&f.Label1), static_cast<const ui::Control*>(&f.Cancel_Process)}) {
    EXPECT_GT(c->geometry().width, 0);
    EXPECT_LE(c->geometry().left + c->geometry().width, f.width());
    EXPECT_LE(c->geometry().top + c->geometry().height, f.height());
  }
}

TEST(frmDisplayTest, CancelAsksToStopAndClosesTheWindow) {
  Context ctx;
  frmDisplay& f = ctx.form<frmDisplay>();
  // Both properties move away from their defaults here, so the later checks can tell a fresh form
  // from this one.
  f.Label1.setCaption("Please wait: row 10 of 500");
  f.Cancel_Process.setVisible(true);
  f.Cancel_Process.click();
  EXPECT_TRUE(ctx.state.CancelRequested);
  EXPECT_FALSE(ctx.isFormLoaded<frmDisplay>());
  // The next use is a fresh window with its default text and no Cancel button.
  frmDisplay& again = ctx.form<frmDisplay>();
  EXPECT_EQ(again.Label1.caption(), "Delivery Report is retrieving please wait");
  EXPECT_FALSE(again.Cancel_Process.visible());
  // The request is kept in the context's state, so loading a new form does not clear it.
  EXPECT_TRUE(ctx.state.CancelRequested);
}

}  // namespace
}  // namespace vlrs
