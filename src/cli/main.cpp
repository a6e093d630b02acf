// vlrs: the command-line front end; every command drives the add-in's own forms headless.
#include <string>
#include <vector>

#include "cli/cli_main.h"
#include "platform/large_buffers.h"

int main(int argc, char** argv) {
  vlrs::ReturnLargeBuffersToTheSystem();
  return vlrs::cli::Main(std::vector<std::string>(argv + 1, argv + argc));
}
