#pragma once
// Every form of the add-in, for the tests that walk through all of them; the forms of layers not
// built yet are left out.
#include "account/frm_login.h"
#include "account/frm_proxy_settings.h"
#include "formkit/frm_display.h"
#include "preview/frm_preview_sms.h"
#include "send/frm_send_sms.h"
#if __has_include("reports/frm_dr.h")
#include "reports/frm_dr.h"
#endif
#if __has_include("scheduler/frm_scheduler.h")
#include "scheduler/frm_scheduler.h"
#endif
#if __has_include("fill/frm_client_mno_map.h")
#include "fill/frm_client_mno_map.h"
#endif
