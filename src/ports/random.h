#pragma once
#include <deque>
#include <random>

namespace vlrs {

// Uniform numbers in [0, 1), through a port so tests fix them.
class Random {
 public:
  virtual ~Random() = default;
  virtual double uniform() = 0;
};

class StdRandom : public Random {
 public:
  StdRandom() : engine_(std::random_device{}()) {}
  double uniform() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_;
};

// Gives the queued values in order, then the last one again (0 when none was queued).
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::deque<double> values = {}) : values_(std::move(values)) {}
  void push(double v) { values_.push_back(v); }
  double uniform() override {
    if (values_.empty()) return last_;
    last_ = values_.front();
    values_.pop_front();
    return last_;
  }

 private:
  std::deque<double> values_;
  double last_ = 0.0;
};

}  // namespace vlrs
