#pragma once
#include <iostream>

#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/session.h"

namespace vlrs::cli {

// One function per command, each in its own file; each gives the exit status.
int RunLogin(const Invocation& inv, const SessionSetup& setup);
int RunBalance(const Invocation& inv, const SessionSetup& setup);
int RunModes(const Invocation& inv, const SessionSetup& setup);
int RunProxy(const Invocation& inv, const SessionSetup& setup);
int RunSend(const Invocation& inv, const SessionSetup& setup);
int RunReport(const Invocation& inv, const SessionSetup& setup);
int RunJobs(const Invocation& inv, const SessionSetup& setup);
int RunTemplates(const Invocation& inv, const SessionSetup& setup);
int RunFill(const Invocation& inv, const SessionSetup& setup);
int RunDemo(const Invocation& inv, const SessionSetup& setup);

}  // namespace vlrs::cli
