/*
 * Walks a CLI11 app and copies its definition into a plain CommandDoc tree. Describe starts at the
 * root with an empty path; each level copies its own texts and options, then recurses into its
 * subcommands with the path grown by one word. No state is kept between calls.
 */
#include "command_doc.h"

#include <CLI/CLI.hpp>

namespace vlrs::clidoc {

namespace {

// CLI11 joins a checked option's value name and its checks: "TYPE:{system,direct,named}".
void SplitTypeName(const std::string& typeName, OptionDoc& doc) {
  const auto brace = typeName.find(":{");
  doc.value = typeName.substr(0, brace);
  if (brace == std::string::npos || typeName.back() != '}') return;
  // For "TYPE:{a,b}" brace is 4 and the size 10, so 3 characters from index 6 give "a,b".
  const std::string list = typeName.substr(brace + 2, typeName.size() - brace - 3);
  std::string::size_type from = 0;
  while (from <= list.size()) {
    const auto comma = list.find(',', from);
    const auto to = comma == std::string::npos ? list.size() : comma;
    doc.choices.push_back(list.substr(from, to - from));
    from = to + 1;
  }
}

OptionDoc DescribeOption(const CLI::Option& opt) {
  OptionDoc doc;
  doc.positional = !opt.nonpositional();
  doc.name = doc.positional ? opt.get_name() : "--" + opt.get_lnames().front();
  doc.description = opt.get_description();
  doc.required = opt.get_required();
  if (opt.get_type_size_max() > 0) SplitTypeName(opt.get_type_name(), doc);
  return doc;
}

CommandDoc DescribeCommand(const CLI::App& app, const std::string& path) {
  CommandDoc doc;
  doc.name = app.get_name();
  doc.path = path;
  doc.description = app.get_description();
  doc.footer = app.get_footer();
  const CLI::Option* help = app.get_help_ptr();
  for (const CLI::Option* opt : app.get_options()) {
    // An option with only a short name is left out, so DescribeOption can take the first long
    // name.
    const bool named = !opt->get_lnames().empty() || !opt->nonpositional();
    if (opt != help && named) doc.options.push_back(DescribeOption(*opt));
  }
  // With a filter CLI11 goes through the defined subcommands; without one it returns those parsed.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    const std::string subPath = path.empty() ? sub->get_name() : path + " " + sub->get_name();
    doc.commands.push_back(DescribeCommand(*sub, subPath));
  }
  return doc;
}

}  // namespace

CommandDoc Describe(const CLI::App& app) {
  return DescribeCommand(app, "");
}

}  // namespace vlrs::clidoc
