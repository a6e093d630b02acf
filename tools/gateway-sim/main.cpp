// vlrs-gateway-sim: the local SMS gateway for the demo and the integration tests.
#include <pthread.h>

#include <csignal>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "command_line.h"
#include "gateway_sim.h"

int main(int argc, char** argv) {
  using namespace vlrs::sim;
  CommandLine line;
  try {
    line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::cerr << "vlrs-gateway-sim: " << e.what() << "\n" << kUsage;
    return 2;
  }
  if (line.help) {
    std::cout << kUsage;
    return 0;
  }

  // Every thread inherits the mask; the main thread takes the stop signals with sigwait.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  GatewaySim sim(line.options);
  std::mutex logMutex;
  if (line.verbose) {
    sim.setRequestLog([&logMutex](const std::string& text) {
      std::lock_guard lock(logMutex);
      std::cerr << text << std::endl;
    });
  }
  try {
    sim.start(line.host, line.port);
  } catch (const std::exception& e) {
    std::cerr << "vlrs-gateway-sim: " << e.what() << "\n";
    return 1;
  }
  std::cout << sim.baseUrl() << std::endl;

  int signal = 0;
  sigwait(&stopSignals, &signal);
  sim.stop();
  return 0;
}
