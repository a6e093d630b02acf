/*
 * Turns the command-line words into an Invocation, a help text or a usage error, using CLI11.
 * Definition declares the commands and binds their options to fields of one Invocation, so parsing
 * fills that object directly. ParseCommandLine runs the parser, then the rules CLI11 was not
 * given, and last adds the command and its usage text. Help and faults are printed here, and the
 * outcome then carries only an exit status. The Invocation must outlive the parsing and stay in
 * place, since the options hold references into it.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>
#include <stdexcept>
#include <utility>

#include "cli/exit_status.h"

namespace vlrs::cli {

namespace {

// A usage fault found after CLI11 accepted the words: its text and the command it concerns.
struct UsageFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// name is "--option TYPE" or "POSITIONAL TYPE": the type is what the help shows for the value.
std::pair<std::string, std::string> NameAndType(const std::string& spec) {
  // Only the first blank splits: "--user NAME" gives {"--user", "NAME"}, while a spec without a
  // blank is all name and its value is shown as TEXT.
  const auto blank = spec.find(' ');
  if (blank == std::string::npos) return {spec, "TEXT"};
  return {spec.substr(0, blank), spec.substr(blank + 1)};
}

// The target is set by a callback that runs only if the option was given, so an empty optional
// means "left out", and the checks below rely on that. The callback keeps a reference to the
// target. The returned option lets the caller add needs, excludes or a value check.
CLI::Option* addText(CLI::App* app, const std::string& spec, std::optional<std::string>& target,
                     const std::string& description) {
  const auto [name, type] = NameAndType(spec);
  return app
      ->add_option_function<std::string>(
          name, [&target](const std::string& v) { target = v; }, description)
      ->type_name(type);
}

// For values a command cannot do without: the target is a plain string with no state for "not
// given", so the option is marked required. CLI11 asks for it only when its own command is used.
CLI::Option* addString(CLI::App* app, const std::string& spec, std::string& target,
                       const std::string& description) {
  const auto [name, type] = NameAndType(spec);
  return app->add_option(name, target, description)->type_name(type)->required();
}

// Like addText, but stores a path. Nothing here tests whether the file or folder exists.
CLI::Option* addPath(CLI::App* app, const std::string& spec, std::optional<std::filesystem::path>& target,
                     const std::string& description) {
  const auto [name, type] = NameAndType(spec);
  return app
      ->add_option_function<std::string>(
          name, [&target](const std::string& v) { target = std::filesystem::path(v); }, description)
      ->type_name(type);
}

// The required form of addPath. A spec whose name has no dashes, such as "WORKBOOK FILE", makes a
// positional argument called WORKBOOK.
CLI::Option* addRequiredPath(CLI::App* app, const std::string& spec, std::filesystem::path& target,
                             const std::string& description) {
  const auto [name, type] = NameAndType(spec);
  return app
      ->add_option_function<std::string>(
          name, [&target](const std::string& v) { target = std::filesystem::path(v); }, description)
      ->type_name(type)
      ->required();
}

// The whole command-line interface, bound to one Invocation. Help texts come from here only.
class Definition {
 public:
  // Builds the whole interface at once, whichever command is used later. The callbacks hold this
  // object and references into inv, so neither may move before parsing is over.
  explicit Definition(Invocation& inv)
      : inv_(inv), app_("Sends bulk SMS from worksheet rows through the SMS gateway.", "vlrs") {
    app_.fallthrough();
    // Exactly one command must be given, so `vlrs` alone ends as a usage error.
    app_.require_subcommand(1);
    app_.footer(
        "The password of --user comes from --password-file F, else the environment variable VLRS_PASSWORD, "
        "else a "
        "prompt without echo on a terminal; it is never stored.\nRun `vlrs COMMAND --help` for the options "
        "of a "
        "command.");
    defineGlobal();
    defineLogin();
    defineBalance();
    defineModes();
    defineProxy();
    defineSend();
    defineReport();
    defineJobs();
    defineTemplates();
    defineFill();
    defineHistory();
    defineDoNotSend();
    defineDemo();
  }

  CLI::App& app() { return app_; }

  // Gives null for a command that was never registered, as Command::None is.
  CLI::App* sub(Command c) const {
    auto it = subs_.find(c);
    return it == subs_.end() ? nullptr : it->second;
  }

  // The command that was given; Command::None when none was parsed.
  Command parsedCommand() const {
    // Holds only the top-level commands: for `jobs delete 3` the answer is Jobs, and the action
    // tells the rest. The error branches of ParseCommandLine ask this too, after a failed parse,
    // to choose which help to show.
    for (const auto& [command, app] : subs_) {
      if (app->parsed()) return command;
    }
    return Command::None;
  }

  std::string help(Command c) {
    // The program's name is passed as a prefix so that the usage line reads "vlrs send" and not
    // just "send". Without a known command the help of the whole program is given.
    CLI::App* s = sub(c);
    return s != nullptr ? s->help(app_.get_name()) : app_.help();
  }

  // The checks CLI11 cannot express; throws UsageFault.
  void check() {
    // Runs after a parse that succeeded, so required options are filled and the needs and excludes
    // rules already hold. Commands that fall to the default have no further rules.
    switch (parsedCommand()) {
      case Command::Proxy:
        checkProxy();
        break;
      case Command::Send:
        checkSend();
        break;
      case Command::Templates:
        checkTemplates();
        break;
      default:
        break;
    }
  }

 private:
  void defineGlobal() {
    addText(&app_, "--gateway URL", inv_.global.gateway,
            "Gateway address http://HOST[:PORT] (default: $VLRS_GATEWAY_URL, else the built-in gateway)");
    addPath(&app_, "--config-dir DIR", inv_.global.configDir,
            "Folder of the settings file and the secret key (default: ~/.config/vlrs-excel)");
    // Both flags write the same field, which keeps its initial value when neither is given.
    auto* yes = app_.add_flag_callback(
        "--yes", [this] { inv_.global.answers = AnswerPolicy::Yes; }, "Answer Yes (or OK) to every question");
    auto* no = app_.add_flag_callback(
        "--no", [this] { inv_.global.answers = AnswerPolicy::No; },
        "Answer No (or Cancel) to every question");
    // Giving both is a parse error; otherwise the callback that ran last would silently decide.
    yes->excludes(no);
  }

  // Commands must be added through here: the entry in subs_ is what parsedCommand and help search,
  // and a command missing from it would parse but come out as None.
  CLI::App* command(Command c, const std::string& name, const std::string& description) {
    CLI::App* s = app_.add_subcommand(name, description);
    // An option the command does not know is handed up to the program, so `vlrs modes --yes` works
    // as well as `vlrs --yes modes`.
    s->fallthrough();
    subs_[c] = s;
    return s;
  }

  // Each command that calls this gets its own two options, but all of them write to the one
  // inv_.account, which works because a run has a single command. The password file may be left
  // out, as the footer names the other sources.
  void addAccount(CLI::App* s) {
    addString(s, "--user NAME", inv_.account.user, "User name of the gateway account");
    addPath(s, "--password-file FILE", inv_.account.passwordFile,
            "Read the password from the first line of this file");
  }

  void defineLogin() {
    CLI::App* s = command(Command::Login, "login", "Check a user name and password against the gateway");
    addAccount(s);
  }

  void defineBalance() {
    CLI::App* s = command(Command::Balance, "balance", "Show the credit balance of the account");
    addAccount(s);
  }

  void defineModes() {
    command(Command::Modes, "modes", "Download the list of submission modes (needs no login)");
  }

  // No option is required, so that `vlrs proxy` alone can show the present state. Which options go
  // together is left to checkProxy.
  void defineProxy() {
    CLI::App* s =
        command(Command::Proxy, "proxy",
                "Show how the gateway is reached, or change it with --type (saved in the settings)");
    ProxyOptions& p = inv_.proxy;
    // The value must match exactly: "Named" is refused, and checkProxy can compare with "named" as
    // it stands.
    addText(s, "--type TYPE", p.type,
            "system: the system's proxy configuration; direct: no proxy; named: the proxy --host:--port")
        ->check(CLI::IsMember({"system", "direct", "named"}));
    addText(s, "--host HOST", p.host, "Proxy host (named)");
    addText(s, "--port PORT", p.port, "Proxy port (named)");
    addText(s, "--proxy-user NAME", p.user, "Proxy user name (named)");
    addPath(s, "--proxy-password-file FILE", p.passwordFile,
            "Read the proxy password from the first line of this file (else $VLRS_PROXY_PASSWORD, else a "
            "prompt on "
            "a terminal when --proxy-user is given)");
  }

  // Two kinds of rules meet here. Those between two options are set with needs and excludes; those
  // that ask for at least one of several, or for the partner of an option, are in checkSend. A new
  // option may need an entry in both places.
  void defineSend() {
    CLI::App* s = command(Command::Send, "send", "Send one SMS per worksheet row through the send form");
    SendOptions& o = inv_.send;
    addRequiredPath(s, "WORKBOOK FILE", o.workbook, "Workbook file (.xlsx, .xls, .csv)");
    addAccount(s);
    addText(s, "--sheet NAME", o.sheet, "Worksheet to send from (default: the active sheet)");
    // Row numbers are kept as text, and the parser does not look at their digits.
    auto* start = addText(s, "--start N", o.start, "First row");
    auto* end = addText(s, "--end M", o.end, "Last row");
    auto* rows = addText(s, "--rows TEXT", o.rows, "Row ranges, e.g. \"2-19, 27-35\"");
    // Needed in both directions: `--start 2` alone and `--end 9` alone are each refused, so later
    // code finds both or neither.
    start->needs(end);
    end->needs(start);
    // Rows are given one way only: `--rows "2-5" --end 9` is a parse error.
    rows->excludes(start)->excludes(end);
    addString(s, "--mobile-column COL", o.mobileColumn, "Column of the mobile numbers (A to IV)");
    auto* message =
        addText(s, "--message TEXT", o.message, "Message text; #B# stands for the row's cell in column B");
    auto* messageFile =
        addPath(s, "--message-file FILE", o.messageFile, "Read the message text from this file");
    // Stops both from being given; checkSend catches the case where neither is.
    message->excludes(messageFile);
    addText(s, "--sender ID", o.sender, "Sender ID (one of the account's, or the default VuzaDOZ)");
    s->add_flag("--flash", o.flash, "Send as flash SMS");
    s->add_flag("--delivery-report", o.deliveryReport, "Ask for delivery reports");
    s->add_flag("--high-priority", o.highPriority, "Send with high priority");
    s->add_flag("--ignore-duplicates", o.ignoreDuplicates, "Send once to a number that repeats");
    s->add_flag("--preview", o.preview,
                "Print every composed message with its counts, then ask before sending");
    auto* schedule = addText(s, "--schedule MOMENT", o.schedule,
                             "Deliver at this moment: \"MM/DD/YYYY hh:mm AM/PM\" (five-minute steps)");
    auto* title = addText(s, "--title TEXT", o.title, "Title of the scheduled send (6 to 30 characters)");
    auto* notify = s->add_flag("--notify-me", o.notifyMe, "Be notified when the scheduled messages went out");
    // A title or a notice makes sense only for a scheduled send. The opposite rule, that
    // --schedule needs a title, is in checkSend.
    title->needs(schedule);
    notify->needs(schedule);
    auto* fromColumns =
        s->add_flag("--schedule-from-columns", o.scheduleFromColumns,
                    "Deliver each row at the moment in its --time-column, titled by its --title-column");
    auto* titleColumn =
        addText(s, "--title-column COL", o.titleColumn, "Column of each row's scheduler title");
    auto* timeColumn = addText(s, "--time-column COL", o.timeColumn, "Column of each row's date and time");
    // The parser fills in no default: the field stays empty when the option is left out, and MDY
    // is only named in the help.
    auto* dateFormat = addText(s, "--date-format ORDER", o.dateFormat,
                               "Date order of --time-column: DMY or MDY (default MDY)")
                           ->check(CLI::IsMember({"DMY", "MDY"}));
    // One moment for all rows and a moment read from each row cannot both apply.
    fromColumns->excludes(schedule);
    titleColumn->needs(fromColumns);
    timeColumn->needs(fromColumns);
    dateFormat->needs(fromColumns);
    auto* groupBy =
        addText(s, "--group-by COL", o.groupBy, "One message per run of rows sharing this column's value");
    // Header and footer belong to a grouped message, so each of them is refused without
    // --group-by.
    addText(s, "--header TEXT", o.header, "Header of grouped messages")->needs(groupBy);
    addText(s, "--footer TEXT", o.footer, "Footer of grouped messages")->needs(groupBy);
    // Filtering and grouping cannot be combined: `--filter` together with `--group-by` is a parse
    // error.
    addText(s, "--filter FORMULA", o.filter, "Only the rows meeting this formula, e.g. \"#B# like 'Bas%'\"")
        ->excludes(groupBy);
  }

  void defineReport() {
    CLI::App* s =
        command(Command::Report, "report", "Fetch the delivery reports of a date range into a new sheet");
    ReportOptions& o = inv_.report;
    addRequiredPath(s, "WORKBOOK FILE", o.workbook, "Workbook file to add the report sheet to");
    addAccount(s);
    addString(s, "--sheet-name NAME", o.sheetName, "Name of the new sheet");
    // M/D/YYYY is only the type shown in the help; the date is stored as typed and not checked
    // here.
    addString(s, "--from M/D/YYYY", o.from, "First day, M/D/YYYY");
    addString(s, "--to M/D/YYYY", o.to, "Last day, M/D/YYYY");
    addPath(s, "--output FILE", o.output, "Save the workbook here (default: over WORKBOOK)");
  }

  void defineJobs() {
    CLI::App* s =
        command(Command::Jobs, "jobs", "List, delete or reschedule the scheduled jobs on the gateway");
    addAccount(s);
    JobsOptions& o = inv_.jobs;
    CLI::App* list = s->add_subcommand("list", "List the jobs waiting for delivery (the default)");
    // The callback runs when its word was parsed and records the action; the options themselves do
    // not say which one was meant.
    list->callback([&o] { o.action = JobsAction::List; });
    CLI::App* del = s->add_subcommand("delete", "Delete job N");
    addString(del, "N NUMBER", o.job, "Job number as `jobs list` shows it");
    del->callback([&o] { o.action = JobsAction::Delete; });
    CLI::App* re = s->add_subcommand("reschedule", "Move job N to another moment");
    // Delete and reschedule both write to o.job, which is no conflict because at most one action
    // is accepted.
    addString(re, "N NUMBER", o.job, "Job number as `jobs list` shows it");
    addString(re, "--at MOMENT", o.at, "New moment: \"MM/DD/YYYY hh:mm AM/PM\"");
    re->callback([&o] { o.action = JobsAction::Reschedule; });
    // Lets the account options follow the action, as in `jobs delete 3 --user NAME`: the action
    // passes them up to jobs, and jobs passes global options on to the program.
    for (CLI::App* a : {list, del, re}) a->fallthrough();
    // None or one: `jobs` without an action is accepted and leaves o.action at its initial value.
    s->require_subcommand(0, 1);
  }

  void defineTemplates() {
    CLI::App* s =
        command(Command::Templates, "templates", "List, save or delete the message templates on the gateway");
    addAccount(s);
    TemplatesOptions& o = inv_.templates;
    CLI::App* list =
        s->add_subcommand("list", "List the saved templates and the account's sender IDs (the default)");
    list->callback([&o] { o.action = TemplatesAction::List; });
    CLI::App* save = s->add_subcommand("save", "Save a template under NAME");
    // The name is required, but the text is not at this point, since it may come from either of
    // two options; checkTemplates asks for one of them.
    addString(save, "NAME TEXT", o.name, "Template name");
    auto* message = addText(save, "--message TEXT", o.message, "Template text");
    auto* messageFile =
        addPath(save, "--message-file FILE", o.messageFile, "Read the template text from this file");
    message->excludes(messageFile);
    save->callback([&o] { o.action = TemplatesAction::Save; });
    CLI::App* del = s->add_subcommand("delete", "Delete the template NAME");
    addString(del, "NAME TEXT", o.name, "Template name");
    del->callback([&o] { o.action = TemplatesAction::Delete; });
    for (CLI::App* a : {list, save, del}) a->fallthrough();
    // As with jobs, the action may be left out.
    s->require_subcommand(0, 1);
  }

  void defineFill() {
    CLI::App* s = command(Command::Fill, "fill",
                          "Fill a mobile-number column from another workbook by matching client IDs");
    FillOptions& o = inv_.fill;
    addRequiredPath(s, "WORKBOOK FILE", o.workbook, "Workbook whose column is filled");
    addString(s, "--sheet NAME", o.sheet, "Sheet to fill");
    addString(s, "--id-column COL", o.idColumn, "Column of the client IDs");
    addString(s, "--fill-column COL", o.fillColumn, "Column to fill with mobile numbers");
    addRequiredPath(s, "--source FILE", o.source, "Workbook that holds the client IDs and their numbers");
    // Optional, unlike the sheet to fill, so an empty value leaves the choice of the source's
    // sheet to the form.
    addText(s, "--source-sheet NAME", o.sourceSheet, "Sheet of the source workbook (default: its first)");
    addString(s, "--source-id-column COL", o.sourceIdColumn, "Column of the client IDs in the source");
    addString(s, "--source-mobile-column COL", o.sourceMobileColumn,
              "Column of the mobile numbers in the source");
    addPath(s, "--output FILE", o.output, "Save the workbook here (default: over WORKBOOK)");
  }

  // Takes no account options, because the list is read from the send journal and not from the
  // gateway.
  void defineHistory() {
    CLI::App* s = command(Command::History, "history",
                          "List the submissions of the send journal (time, workbook, sheet, recipients, "
                          "state, reply), newest first");
    addText(s, "--since DATE", inv_.historySince, "Only submissions from DATE on (M/D/YYYY or YYYY-MM-DD)");
  }

  void defineDoNotSend() {
    CLI::App* s = command(Command::DoNotSend, "do-not-send",
                          "Keep the numbers that must never be sent to; every send leaves them out");
    DoNotSendOptions& o = inv_.doNotSend;
    CLI::App* add = s->add_subcommand("add", "Put numbers on the list");
    // Bound to the list of numbers in o, so one call may name several: `do-not-send add N1 N2`.
    // Remove fills the same list.
    add->add_option("NUMBER", o.numbers,
                    "Mobile number (+447700900101, 00447700900101 and 447700900101 are one)")
        ->required();
    addText(add, "--note TEXT", o.note, "Why the numbers are listed (a reply STOP, a complaint ...)");
    add->callback([&o] { o.action = DoNotSendAction::Add; });
    CLI::App* remove = s->add_subcommand("remove", "Take numbers off the list");
    remove->add_option("NUMBER", o.numbers, "Mobile number, in any of its spellings")->required();
    remove->callback([&o] { o.action = DoNotSendAction::Remove; });
    CLI::App* list = s->add_subcommand("list", "Print the list: number, added and note, tab-separated");
    list->callback([&o] { o.action = DoNotSendAction::List; });
    CLI::App* reading = s->add_subcommand(
        "import", "Add the numbers of a file: one per line, or the first column of a .csv or .xlsx");
    // Import reads from o.file and export writes to it; the action recorded by the callback tells
    // which.
    addRequiredPath(reading, "FILE PATH", o.file, "File to read");
    reading->callback([&o] { o.action = DoNotSendAction::Import; });
    CLI::App* writing = s->add_subcommand("export", "Write the listed numbers to a text file, one per line");
    addRequiredPath(writing, "FILE PATH", o.file, "File to write");
    writing->callback([&o] { o.action = DoNotSendAction::Export; });
    for (CLI::App* a : {add, remove, list, reading, writing}) a->fallthrough();
    // Unlike jobs and templates there is no default action, so a bare `do-not-send` is a usage
    // error.
    s->require_subcommand(1);
  }

  void defineDemo() {
    command(Command::Demo, "demo",
            "Start a local gateway, send the sample workbook's messages through it and show what arrived");
  }

  // ---- Checks after parsing.
  void checkProxy() {
    const ProxyOptions& p = inv_.proxy;
    const bool named = p.type == "named";
    // Tests whether an option was given, not whether it has content, so even an empty --host
    // counts. `--host H` without --type is therefore refused instead of being ignored.
    const bool namedOnly = p.host || p.port || p.user || p.passwordFile;
    if (namedOnly && !named) {
      throw UsageFault("--host, --port, --proxy-user and --proxy-password-file go with --type named");
    }
  }

  void checkSend() {
    const SendOptions& o = inv_.send;
    // CLI11 has already made sure that --start and --end come together and never beside --rows, so
    // what is left to catch is that no rows were given at all.
    if (!o.rows && !(o.start && o.end)) throw UsageFault("give the rows: --start N --end M, or --rows TEXT");
    if (!o.message && !o.messageFile)
      throw UsageFault("give the message: --message TEXT or --message-file F");
    if (o.schedule && !o.title) throw UsageFault("--schedule needs --title");
    // Either column missing is enough to fail, because each row needs both its moment and its
    // title.
    if (o.scheduleFromColumns && (!o.titleColumn || !o.timeColumn)) {
      throw UsageFault("--schedule-from-columns needs --title-column and --time-column");
    }
  }

  void checkTemplates() {
    const TemplatesOptions& o = inv_.templates;
    // Applies to save alone; list and delete have no text.
    if (o.action == TemplatesAction::Save && !o.message && !o.messageFile) {
      throw UsageFault("templates save needs --message TEXT or --message-file F");
    }
  }

  // Not owned: the caller's object must live longer than this one.
  Invocation& inv_;
  CLI::App app_;
  // The pointers belong to app_ and are valid as long as it is.
  std::map<Command, CLI::App*> subs_;
};

// Goes to standard error, so that redirected results stay free of it; the blank line sets the
// fault apart from the usage.
void printUsageError(const std::string& what, const std::string& usage) {
  std::cerr << "vlrs: " << what << "\n\n" << usage;
  std::cerr.flush();
}

}  // namespace

// Exactly one of two things comes back: a filled invocation, or an exit status for a run that is
// already over. Main looks at the status only when the invocation is empty.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args) {
  ParseOutcome outcome;
  Invocation inv;
  Definition def(inv);
  CLI::App& app = def.app();
  try {
    // CLI11 takes the words last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
    def.check();
  } catch (const CLI::CallForHelp&) {
    // CLI11 passes this call on to the command that was parsed, so `vlrs send --help` shows the
    // options of send. Help requests derive from CLI::ParseError and must be caught before it, or
    // they would be reported as usage errors.
    std::cout << app.help();
    outcome.exitStatus = kExitSuccess;
    return outcome;
  } catch (const CLI::CallForAllHelp&) {
    std::cout << app.help("", CLI::AppFormatMode::All);
    outcome.exitStatus = kExitSuccess;
    return outcome;
  } catch (const CLI::ParseError& e) {
    printUsageError(e.what(), def.help(def.parsedCommand()));
    outcome.exitStatus = kExitUsage;
    return outcome;
  } catch (const UsageFault& e) {
    // Thrown by check() and no CLI11 type, so it needs its own branch, though it ends the same way
    // as a parse error.
    printUsageError(e.what(), def.help(def.parsedCommand()));
    outcome.exitStatus = kExitUsage;
    return outcome;
  }
  inv.command = def.parsedCommand();
  // Stored now because Main needs it after this parser is gone, when a handler reports wrong
  // usage.
  inv.usage = def.help(inv.command);
  // Must be the last use of inv: the parser's options still refer to it, and its contents are
  // handed over here.
  outcome.invocation = std::move(inv);
  return outcome;
}

// Builds a complete parser for its help text alone; nothing is parsed, so the local Invocation is
// only there to be bound. Command::None gives the help of the whole program.
std::string UsageText(Command command) {
  Invocation inv;
  Definition def(inv);
  return def.help(command);
}

// The parser exists only during the call, so the visitor must not keep references or pointers into
// it.
void DescribeCommandLine(const std::function<void(const CLI::App&)>& visit) {
  Invocation inv;
  Definition def(inv);
  visit(def.app());
}

}  // namespace vlrs::cli
