/*
 * Renders a CommandDoc tree as one roff page. ManPage writes the fixed sections around the
 * generated ones: Options lists the options of one level, and Command writes a subsection for a
 * command and recurses into its subcommands. Text from the tree passes through one of two
 * escapers, Roff for prose and Literal for names that readers may copy. The helpers keep no state;
 * what they produce goes into one stream in page order.
 */
#include "man_page.h"

#include <sstream>

#include "cli/exit_status.h"
#include "shell/gateway_address.h"

namespace vlrs::clidoc {

namespace {

// Text as roff reads it: backslashes escaped, no line starting with a control character.
std::string Roff(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  bool lineStart = true;
  for (char c : text) {
    // A line starting with a dot or an apostrophe would be read as a request, so the zero-width \&
    // goes in front: ".vlrs" becomes "\&.vlrs".
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

// "Sends bulk SMS ..." as a NAME line wants it: "sends bulk SMS ...", no closing full stop.
std::string Summary(std::string text) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A capital followed by another capital is taken for an acronym and stays: "Sends bulk" becomes
  // "sends bulk", but "SMS tool" is unchanged.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' &&
      (text.size() < 2 || text[1] < 'A' || text[1] > 'Z')) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

// An option name or a command word: its hyphens are minus signs, so that a copied name works.
std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-') {
      out += "\\-";
    } else if (c == '\\') {
      out += "\\e";
    } else {
      out += c;
    }
  }
  return out;
}

// Positionals are set in italics; options are in bold with their value, if they take one, in
// italics. Synopsis and Options share this, so both show an option alike.
std::string Usage(const OptionDoc& o) {
  if (o.positional) return "\\fI" + Literal(o.name) + "\\fR";
  std::string text = "\\fB" + Literal(o.name) + "\\fR";
  if (o.takesValue()) text += " \\fI" + Literal(o.value) + "\\fR";
  return text;
}

// "vlrs send WORKBOOK --user NAME ... [OPTIONS]": the positionals and the required options.
std::string Synopsis(const CommandDoc& c) {
  std::string line = "\\fBvlrs " + Literal(c.path) + "\\fR";
  bool optional = false;
  for (const OptionDoc& o : c.options) {
    // Options spelled out here are not counted for [OPTIONS], which appears only when the command
    // has at least one option that is neither positional nor required.
    if (o.positional || o.required) {
      line += " " + Usage(o);
    } else {
      optional = true;
    }
  }
  if (!c.commands.empty()) line += " [\\fICOMMAND\\fR]";
  if (optional) line += " [\\fIOPTIONS\\fR]";
  return line;
}

// The choices are joined to the description as a new sentence, with a full stop added only if the
// description lacks one: "Proxy type" with choices system and direct reads "Proxy type. One of:
// system, direct."
void Options(std::ostream& out, const std::vector<OptionDoc>& options) {
  for (const OptionDoc& o : options) {
    out << ".TP\n" << Usage(o) << "\n" << Roff(o.description);
    if (!o.choices.empty()) {
      const bool closed = !o.description.empty() && o.description.back() == '.';
      out << (closed ? "" : ".") << " One of:";
      for (std::size_t i = 0; i < o.choices.size(); ++i) {
        out << (i == 0 ? " " : ", ") << "\\fB" << Literal(o.choices[i]) << "\\fR";
      }
      out << ".";
    }
    if (o.required && !o.positional) out << " (required)";
    // The newline is needed because the next .TP or .SS counts as a macro only at the start of a
    // line.
    out << "\n";
  }
}

// Depth first, parent before children. Subcommands get the same .SS level as their parent, so the
// full path in the heading, such as "jobs delete", is what shows the nesting.
void Command(std::ostream& out, const CommandDoc& c) {
  out << ".SS \"" << Literal(c.path) << "\"\n" << Synopsis(c) << "\n.PP\n" << Roff(c.description) << "\n";
  Options(out, c.options);
  for (const CommandDoc& sub : c.commands) Command(out, sub);
}

}  // namespace

// The root is not passed to Command: its description goes into NAME, its footer into DESCRIPTION
// and its options into GLOBAL OPTIONS.
std::string ManPage(const CommandDoc& program, const std::string& version) {
  std::ostringstream out;
  out << ".\\\" Written by the build from the command line's own definition; edit that, not this.\n"
      << ".TH VLRS 1 \"\" \"vlrs " << version << "\" \"User Commands\"\n"
      << ".SH NAME\nvlrs \\- " << Roff(Summary(program.description)) << "\n"
      << ".SH SYNOPSIS\n\\fBvlrs\\fR [\\fIGLOBAL OPTIONS\\fR] \\fICOMMAND\\fR [\\fIOPTIONS\\fR]\n"
      << ".SH DESCRIPTION\n"
      << "Each command drives the add-in's own forms without a screen: it fills their controls, presses "
         "their buttons and answers their questions, so it behaves as the desktop host does. Every message "
         "box prints as one line TITLE: TEXT, information on standard output and errors on standard "
         "error.\n.PP\n"
      << Roff(program.footer) << "\n"
      << ".SH GLOBAL OPTIONS\nThese go before or after the command.\n";
  Options(out, program.options);
  // Written by hand because Describe leaves the help option out of the tree.
  out << ".TP\n\\fB\\-\\-help\\fR\nShow the options of the program, or of the command it follows.\n"
      << ".SH COMMANDS\n";
  for (const CommandDoc& c : program.commands) Command(out, c);
  out << ".SH ENVIRONMENT\n"
      << ".TP\n\\fB" << Literal(kGatewayUrlVariable) << "\\fR\nGateway address when \\fB\\-\\-gateway\\fR is "
      << "not given.\n"
      << ".TP\n\\fBVLRS_PASSWORD\\fR\nPassword of \\fB\\-\\-user\\fR when \\fB\\-\\-password\\-file\\fR is "
         "not given.\n"
      << ".TP\n\\fBVLRS_PROXY_PASSWORD\\fR\nPassword of the named proxy's user.\n"
      << ".TP\n\\fBXDG_CONFIG_HOME\\fR, \\fBXDG_STATE_HOME\\fR\nWhere the settings and the journal live.\n"
      << ".SH FILES\n"
      << ".TP\n\\fI~/.config/vlrs\\-excel/\\fR\nSettings and the secret key (or "
         "\\fB\\-\\-config\\-dir\\fR).\n"
      << ".TP\n\\fI~/.local/state/vlrs\\-excel/journal.sqlite\\fR\nThe journal of every bulk submission, "
         "written before it is posted. When a submission got no answer, sending to the same numbers again "
         "within 24 hours asks first.\n"
      << ".SH EXIT STATUS\n"
      << ".TP\n"
      << cli::kExitSuccess << "\nThe command's operation succeeded.\n"
      << ".TP\n"
      << cli::kExitRefused << "\nA form or the gateway refused it, or nothing was done.\n"
      << ".TP\n"
      << cli::kExitUsage << "\nWrong usage; the usage text was printed.\n"
      << ".SH SEE ALSO\n\\fBvlrs\\-excel\\fR(1), \\fBvlrs\\-gateway\\-sim\\fR(1)\n";
  return out.str();
}

}  // namespace vlrs::clidoc
