#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vlrs::cli {

enum class Command {
  None,
  Login,
  Balance,
  Modes,
  Proxy,
  Send,
  Report,
  Jobs,
  Templates,
  Fill,
  History,
  Demo,
  DoNotSend
};

// How questions are answered: --yes, --no, or (nothing) a prompt on a terminal.
enum class AnswerPolicy { Ask, Yes, No };

struct GlobalOptions {
  std::optional<std::string> gateway;
  std::optional<std::filesystem::path> configDir;
  AnswerPolicy answers = AnswerPolicy::Ask;
};

// The account options of every command that logs in.
struct AccountOptions {
  std::string user;
  std::optional<std::filesystem::path> passwordFile;
};

struct ProxyOptions {
  std::optional<std::string> type;  // "system", "direct" or "named"
  std::optional<std::string> host;
  std::optional<std::string> port;
  std::optional<std::string> user;
  std::optional<std::filesystem::path> passwordFile;
};

struct SendOptions {
  std::filesystem::path workbook;
  std::optional<std::string> sheet;
  std::optional<std::string> start;
  std::optional<std::string> end;
  std::optional<std::string> rows;
  std::string mobileColumn;
  std::optional<std::string> message;
  std::optional<std::filesystem::path> messageFile;
  std::optional<std::string> sender;
  bool flash = false;
  bool deliveryReport = false;
  bool highPriority = false;
  bool ignoreDuplicates = false;
  bool preview = false;
  std::optional<std::string> schedule;  // "MM/DD/YYYY hh:mm AM/PM"
  std::optional<std::string> title;
  bool notifyMe = false;
  bool scheduleFromColumns = false;
  std::optional<std::string> titleColumn;
  std::optional<std::string> timeColumn;
  std::optional<std::string> dateFormat;  // "DMY" or "MDY"
  std::optional<std::string> groupBy;
  std::optional<std::string> header;
  std::optional<std::string> footer;
  std::optional<std::string> filter;
};

struct ReportOptions {
  std::filesystem::path workbook;
  std::string sheetName;
  std::string from;  // M/D/YYYY
  std::string to;
  std::optional<std::filesystem::path> output;
};

enum class JobsAction { List, Delete, Reschedule };
struct JobsOptions {
  JobsAction action = JobsAction::List;
  std::string job;  // N of delete / reschedule
  std::string at;   // "MM/DD/YYYY hh:mm AM/PM"
};

enum class TemplatesAction { List, Save, Delete };
struct TemplatesOptions {
  TemplatesAction action = TemplatesAction::List;
  std::string name;
  std::optional<std::string> message;
  std::optional<std::filesystem::path> messageFile;
};

struct FillOptions {
  std::filesystem::path workbook;
  std::string sheet;
  std::string idColumn;
  std::string fillColumn;
  std::filesystem::path source;
  std::optional<std::string> sourceSheet;
  std::string sourceIdColumn;
  std::string sourceMobileColumn;
  std::optional<std::filesystem::path> output;
};

enum class DoNotSendAction { List, Add, Remove, Import, Export };
struct DoNotSendOptions {
  DoNotSendAction action = DoNotSendAction::List;
  std::vector<std::string> numbers;  // add, remove
  std::optional<std::string> note;   // add
  std::filesystem::path file;        // import, export
};

// Everything one run of `vlrs` was asked to do.
struct Invocation {
  Command command = Command::None;
  GlobalOptions global;
  AccountOptions account;
  ProxyOptions proxy;
  SendOptions send;
  ReportOptions report;
  JobsOptions jobs;
  TemplatesOptions templates;
  FillOptions fill;
  std::optional<std::string> historySince;  // history --since DATE
  DoNotSendOptions doNotSend;
  // The usage text of the command, for usage errors found after parsing.
  std::string usage;
};

}  // namespace vlrs::cli
