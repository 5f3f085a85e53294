// Store keys: the index part of an element key, produced once when needed.
#include "Key.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace ModEnvironment;

#include "Sources.hpp"

namespace {

using testing_sources::CountingSource;

TEST(Keys, KeyDisplayProducesTheIndex) {
  auto calls = std::make_shared<int>(0);
  KeyRef key = Key::element("v", makeInt(Int::deferred(std::make_unique<CountingSource>(-12, calls))));
  EXPECT_TRUE(key->pending());
  EXPECT_EQ(key->name(), "v");
  EXPECT_EQ(*calls, 0);
  EXPECT_EQ(key->text(), "v-12");
  EXPECT_EQ(key->text(), "v-12");
  EXPECT_EQ(*calls, 1);
}

}  // namespace
