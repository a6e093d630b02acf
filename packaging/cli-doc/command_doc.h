#pragma once
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace vlrs::clidoc {

// One option or positional argument as the help shows it.
struct OptionDoc {
  std::string name;                  // "--gateway", or "WORKBOOK" for a positional
  std::string value;                 // "URL"; empty for a flag
  std::vector<std::string> choices;  // the only values accepted, when the option checks them
  std::string description;
  bool positional = false;
  bool required = false;

  bool takesValue() const { return !value.empty(); }
  bool takesPath() const { return value == "FILE" || value == "DIR" || value == "PATH"; }
};

// A command with its options and its own subcommands, in the order they were defined.
struct CommandDoc {
  std::string name;  // "vlrs", "jobs", "delete"
  std::string path;  // words after the program: "", "jobs", "jobs delete"
  std::string description;
  std::string footer;
  std::vector<OptionDoc> options;  // the help option left out
  std::vector<CommandDoc> commands;
};

// The tree of commands under app, read from its definition.
CommandDoc Describe(const CLI::App& app);

}  // namespace vlrs::clidoc
