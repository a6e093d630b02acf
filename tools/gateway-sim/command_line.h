#pragma once
#include <string>
#include <vector>

#include "sim_types.h"

namespace vlrs::sim {

struct CommandLine {
  std::string host = "127.0.0.1";
  int port = 0;
  SimOptions options;
  bool verbose = false;
  bool help = false;
};

// --listen HOST:PORT   (default 127.0.0.1:0; only 127.0.0.1)
// --account SPEC       (repeatable; user:password[:balance[:blocked[:SENDER1,SENDER2]]])
// --accounts FILE      (repeatable; one SPEC a line, "#" comments)
// --reseller-domain D  (default reseller.example.net)
// --clock YYYY-MM-DDTHH:MM:SS  (a local clock standing still at that moment; default the machine's)
// --verbose            (one line per gateway request on stderr)
// --help
// "--name=value" works as well as "--name value". Throws std::invalid_argument with a message.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace vlrs::sim
