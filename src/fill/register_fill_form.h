#pragma once

namespace vlrs {

class Connect;
class Context;

// Lets the add-in's "Fill Mobile Numbers" commands open frmClient_MNO_Map: hand it the application,
// then show it modeless. The Context must outlive the add-in; the front end also provides an
// ApplicationFactory for the form's source application.
void RegisterFillForm(Connect& connect, Context& ctx);

}  // namespace vlrs
