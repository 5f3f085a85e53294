// Outside sources of deferred integers for the tests.
#pragma once

#include "DeferredInt.hpp"
#include "Fatal.hpp"

#include <gmpxx.h>

#include <memory>
#include <string>
#include <utility>

namespace testing_sources {

// An integer produced by an outside source that counts how often it is asked.
class CountingSource final : public ModEnvironment::IntSource {
 public:
  CountingSource(mpz_class value, std::shared_ptr<int> calls) : value_(std::move(value)), calls_(std::move(calls)) {}
  void compute(mpz_class& out) const override {
    ++*calls_;
    out = value_;
  }

 private:
  mpz_class value_;
  std::shared_ptr<int> calls_;
};

// An integer whose computation fails, as an input line that is not an integer does.
class FailingSource final : public ModEnvironment::IntSource {
 public:
  explicit FailingSource(std::string message = "x failed") : message_(std::move(message)) {}
  void compute(mpz_class&) const override { Fatal::fatal(message_); }

 private:
  std::string message_;
};

}  // namespace testing_sources
