#pragma once

namespace vlrs {

class Connect;
class Context;

// Lets the add-in's "Scheduler" command open frmScheduler modeless (it loads its job list itself).
// The Context must outlive the add-in.
void RegisterSchedulerForm(Connect& connect, Context& ctx);

}  // namespace vlrs
