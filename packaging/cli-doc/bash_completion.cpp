/*
 * Turns the command tree into a bash completion script. One recursive walk writes two sets of case
 * rows, one giving the words each command path accepts and one giving the value kind of each
 * option that takes a value. BashCompletion then sets both between fixed shell code that looks
 * them up while completing. The rows and the shell code must agree on the key format and on the
 * kind words, so a change to either side needs the same change in the other.
 */
#include "bash_completion.h"

#include <sstream>

namespace vlrs::clidoc {

namespace {

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// What the word after the option is: "file", "dir", "choice WORD...", "text"; "" for a flag.
std::string ValueKind(const OptionDoc& o) {
  // The order matters: a fixed list of choices wins over the value's name, so an option with
  // choices whose value is called FILE still completes from its list.
  if (!o.takesValue()) return "";
  // The script tests for the prefix "choice " and strips it, leaving the words for compgen.
  if (!o.choices.empty()) return "choice " + Join(o.choices);
  if (o.value == "FILE" || o.value == "PATH") return "file";
  if (o.value == "DIR") return "dir";
  return "text";
}

// Writes the rows for one command, then for its subcommands, depth first. The script starts from
// an empty path and joins command words with a space, so the root is looked up as "" and a nested
// command as, say, "list add".
void Tables(std::ostream& words, std::ostream& kinds, const CommandDoc& c) {
  std::vector<std::string> subs;
  for (const CommandDoc& sub : c.commands) subs.push_back(sub.name);
  std::vector<std::string> options;
  bool files = false;
  for (const OptionDoc& o : c.options) {
    if (o.positional) {
      // A positional has no name to offer, so it adds only the fact that file names fit here; one
      // that takes a path is enough.
      files = files || o.takesPath();
      continue;
    }
    options.push_back(o.name);
    const std::string kind = ValueKind(o);
    // A flag gets no row, and the lookup then prints nothing, which the script reads as "no value
    // follows". An option --out with value FILE under "export" gives the pattern "export|--out"
    // and the kind "file".
    if (!kind.empty()) kinds << "    \"" << c.path << "|" << o.name << "\") echo \"" << kind << "\" ;;\n";
  }
  words << "    \"" << c.path << "\") subs=\"" << Join(subs) << "\" opts=\"" << Join(options)
        << "\" files=" << (files ? 1 : 0) << " ;;\n";
  for (const CommandDoc& sub : c.commands) Tables(words, kinds, sub);
}

}  // namespace

std::string BashCompletion(const CommandDoc& program) {
  // Two buffers, because a single walk yields rows for two separate case blocks. Tables must
  // finish before their text is read below.
  std::ostringstream words;
  std::ostringstream kinds;
  Tables(words, kinds, program);
  const std::string fn = "_" + program.name;
  std::ostringstream out;
  // The generated function first walks the words before the cursor to find the command path; a
  // word that names no command leaves the path as it is. If the previous word is an option with a
  // value, only that value is completed, and kind "text" offers nothing. Otherwise it gathers
  // options from the command up to the root: for "list add" it also visits "list" and "". Each
  // visit overwrites subs and files, so the command's own values are saved and put back, or a
  // parent's subcommands would be offered.
  out << "# bash completion for " << program.name
      << "; written by the build from the command line's own definition.\n\n"
      << "# The value kind of option $2 in command path $1 (\"\" when it takes none).\n"
      << fn << "_kind() {\n  case \"$1|$2\" in\n"
      << kinds.str() << "  esac\n}\n\n"
      << "# The value kind of option $2 in command path $1 or the first of its parents that has it.\n"
      << fn << "_kind_within() {\n"
      << "  local p=$1 kind\n"
      << "  while :; do\n"
      << "    kind=$(" << fn << "_kind \"$p\" \"$2\")\n"
      << "    [[ -n $kind || -z $p ]] && break\n"
      << "    [[ $p == *\" \"* ]] && p=${p% *} || p=\"\"\n"
      << "  done\n"
      << "  echo \"$kind\"\n"
      << "}\n\n"
      << "# Sets subs, opts and files for command path $1; fails for a path that is no command.\n"
      << fn << "_words() {\n  case \"$1\" in\n"
      << words.str() << "    *) return 1 ;;\n  esac\n}\n\n"
      << fn << "() {\n"
      << "  local cur=${COMP_WORDS[COMP_CWORD]} path=\"\" word kind p i subs opts files\n"
      << "  COMPREPLY=()\n"
      << "  # Walk the words before the cursor: command words deepen the path, options skip their values.\n"
      << "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      << "    word=${COMP_WORDS[i]}\n"
      << "    kind=\"\"\n"
      << "    if [[ $word == --*=* ]]; then continue; fi\n"
      << "    if [[ $word == -* ]]; then\n"
      << "      kind=$(" << fn << "_kind_within \"$path\" \"$word\")\n"
      << "      [[ -n $kind ]] && ((i++))\n"
      << "    elif " << fn << "_words \"${path:+$path }$word\"; then\n"
      << "      path=\"${path:+$path }$word\"\n"
      << "    fi\n"
      << "  done\n"
      << "  # A value for the option before the cursor, looked up in this command and its parents.\n"
      << "  if ((COMP_CWORD > 1)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == -* ]]; then\n"
      << "    kind=$(" << fn << "_kind_within \"$path\" \"${COMP_WORDS[COMP_CWORD - 1]}\")\n"
      << "    case $kind in\n"
      << "      file) COMPREPLY=($(compgen -f -- \"$cur\")); compopt -o filenames 2>/dev/null; return 0 ;;\n"
      << "      dir) COMPREPLY=($(compgen -d -- \"$cur\")); compopt -o filenames 2>/dev/null; return 0 ;;\n"
      << "      choice\\ *) COMPREPLY=($(compgen -W \"${kind#choice }\" -- \"$cur\")); return 0 ;;\n"
      << "      text) return 0 ;;\n"
      << "    esac\n"
      << "  fi\n"
      << "  " << fn << "_words \"$path\" || return 0\n"
      << "  # Options of this command and of the commands it stands under.\n"
      << "  local all=\"--help $opts\"\n"
      << "  p=$path\n"
      << "  while [[ -n $p ]]; do\n"
      << "    [[ $p == *\" \"* ]] && p=${p% *} || p=\"\"\n"
      << "    local own_subs=$subs own_files=$files\n"
      << "    " << fn << "_words \"$p\" && all+=\" $opts\"\n"
      << "    subs=$own_subs files=$own_files\n"
      << "  done\n"
      << "  if [[ $cur == -* ]]; then\n"
      << "    COMPREPLY=($(compgen -W \"$all\" -- \"$cur\"))\n"
      << "  else\n"
      << "    COMPREPLY=($(compgen -W \"$subs\" -- \"$cur\"))\n"
      << "    if ((files)); then\n"
      << "      COMPREPLY+=($(compgen -f -- \"$cur\"))\n"
      << "      compopt -o filenames 2>/dev/null\n"
      << "    fi\n"
      << "  fi\n"
      << "}\n"
      << "complete -F " << fn << " " << program.name << "\n";
  return out.str();
}

}  // namespace vlrs::clidoc
