#pragma once
// A fixture with one local gateway for a whole suite: the suite's SetUpTestSuite starts it with
// StartGateway(...), and it stops after the suite's last test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/local_gateway.h"

namespace vlrs::testing {

class GatewaySuite : public ::testing::Test {
 protected:
  // Extra arguments after "--listen 127.0.0.1:0".
  static void StartGateway(std::vector<std::string> args) {
    gateway_ = std::make_unique<LocalGateway>(std::move(args));
  }
  static void TearDownTestSuite() { gateway_.reset(); }
  static LocalGateway& gateway() { return *gateway_; }

 private:
  static inline std::unique_ptr<LocalGateway> gateway_;
};

}  // namespace vlrs::testing
