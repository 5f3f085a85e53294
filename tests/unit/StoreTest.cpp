// The variable store and running computations: pending store changes, entries
// found by their text while nothing is pending, and when an element key's index
// integer is computed.
#include "ModEnvironment.hpp"

#include "Fatal.hpp"

#include <gtest/gtest.h>

#include <gmpxx.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ModEnvironment;

#include "Sources.hpp"

namespace {

using testing_sources::CountingSource;
using testing_sources::FailingSource;

Value num(long v) { return makeInt(Int::fromSmall(v)); }
Value counted(long v, const std::shared_ptr<int>& calls) {
  return makeInt(Int::deferred(std::make_unique<CountingSource>(v, calls)));
}
Value failing(const char* message) { return makeInt(Int::deferred(std::make_unique<FailingSource>(message))); }
Value oneByZero() { return makeInt(Int::binary(IntOp::Div, Int::fromSmall(1), Int::fromSmall(0))); }

KeyRef plain(const char* name) { return Key::plain(name); }
KeyRef element(const char* name, Value index) { return Key::element(name, std::move(index)); }

// The keys of the store in listing order, after its pending changes.
std::vector<std::string> keysOf(Store& store) {
  store.consult();
  std::vector<std::string> keys;
  store.forEach([&](std::string_view key, const Value&) { keys.emplace_back(key); });
  return keys;
}

std::string shownOrAbsent(const Value* v) { return v == nullptr ? "absent" : showValue(*v); }

std::string valueAt(Store& store, const KeyRef& key) {
  store.consult();
  return shownOrAbsent(locate(store, *key));
}

// Runs the steps in order; the first run-time error ends the sequence.
Eval steps(std::vector<Eval> parts) {
  return computation([parts = std::move(parts)](Context& context, Value& out) {
    for (const auto& p : parts) {
      if (!run(p, context, out)) return false;
    }
    return true;
  });
}

// The store change of an assignment, without its log entry.
Eval change(KeyRef key, Value value) {
  return computation([key = std::move(key), value = std::move(value)](Context& context, Value& out) {
    tick(context, key, value);
    out = value;
    return true;
  });
}

// A lookup: yields the value found, or the text "absent".
Eval lookup(KeyRef key) {
  return computation([key = std::move(key)](Context& context, Value& out) {
    const Value* v = tack(context, key);
    out = v == nullptr ? makeStr("absent") : *v;
    return true;
  });
}

std::string outcome(const RunResult& r) { return r.failed ? "error " + r.error : showValue(r.value); }

// Runs the check in a child process, so that a fatal error where none may happen
// is a failed expectation rather than the end of the test run.
template <class F>
void expectNoFatal(const std::string& what, F check) {
  SCOPED_TRACE(what);
  EXPECT_EXIT(std::exit(check() ? 0 : 2), testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// Pending store changes: 5 stored under t[1/0], whose index integer fails when computed.

Eval storeUnderFailingIndex() { return change(element("t", oneByZero()), num(5)); }

TEST(StorePendingChanges, UnreachedFailingIndexFailsNothing) {
  expectNoFatal("nothing consults the store", [] {
    return outcome(runarb(steps({storeUnderFailingIndex(), yield(num(7))}))) == "7";
  });
  // Comparing a with t stops at the first character.
  expectNoFatal("lookup of a", [] {
    return outcome(runarb(steps({storeUnderFailingIndex(), lookup(plain("a"))}))) == "\"absent\"";
  });
  expectNoFatal("w assigned and read", [] {
    return outcome(runarb(steps({storeUnderFailingIndex(), change(plain("w"), num(1)), lookup(plain("w"))}))) == "1";
  });
  // The element of q with a failing index, in an empty store.
  expectNoFatal("q[1/0] in an empty store",
                [] { return outcome(runarb(lookup(element("q", oneByZero())))) == "\"absent\""; });
}

TEST(StorePendingChanges, ComparisonReachingTheFailingIndexEndsTheProcess) {
  EXPECT_EXIT(runarb(steps({storeUnderFailingIndex(), lookup(element("t", num(2)))})), testing::ExitedWithCode(1),
              "divide by zero");
  EXPECT_EXIT(runarb(steps({storeUnderFailingIndex(), lookup(plain("t2"))})), testing::ExitedWithCode(1),
              "divide by zero");
  // Inserting t, when the lookup of t performs it, reaches the stored key's index.
  EXPECT_EXIT(runarb(steps({storeUnderFailingIndex(), change(plain("t"), num(1)), lookup(plain("t"))})),
              testing::ExitedWithCode(1), "divide by zero");
  Store withQ5;
  update({plain("q5"), num(1)}, withQ5);
  EXPECT_EXIT(runEvalIO(Env{}, std::move(withQ5), lookup(element("q", oneByZero()))), testing::ExitedWithCode(1),
              "divide by zero");
}

TEST(StorePendingChanges, SoughtKeysIndexIsProducedBeforeTheStoredKeys) {
  EXPECT_EXIT(runarb(steps({change(element("t", failing("stored index")), num(1)), lookup(plain("x")),
                            lookup(element("t", failing("sought index")))})),
              testing::ExitedWithCode(1), "sought index");
}

TEST(StorePendingChanges, PerformedAtTheNextConsultationOldestFirst) {
  auto calls = std::make_shared<int>(0);
  auto start = [] {
    Store s;
    update({plain("t1"), num(0)}, s);
    return s;
  };
  // Recorded, never consulted: the insertion never compares.
  RunResult r = runEvalIO(Env{}, start(), change(element("t", counted(2, calls)), num(5)));
  EXPECT_EQ(*calls, 0);
  // The next lookup performs it, and the insertion meets t1.
  r = runEvalIO(Env{}, start(), steps({change(element("t", counted(2, calls)), num(5)), lookup(plain("x"))}));
  EXPECT_EQ(*calls, 1);
  // Later changes of one key win.
  r = runEvalIO(Env{}, start(),
                steps({change(element("t", counted(3, calls)), num(5)), change(plain("x"), num(1)),
                       change(plain("x"), num(2)), change(plain("t3"), num(6)), lookup(plain("x"))}));
  EXPECT_EQ(outcome(r), "2");
  EXPECT_EQ(valueAt(r.store, plain("t3")), "6");
  EXPECT_EQ(keysOf(r.store), (std::vector<std::string>{"t1", "t3", "x"}));
}

// Entries made by changes while nothing is pending are found by their text and
// by name and index, and take their place in key order once an order is needed.
TEST(StoreQuietChanges, FoundByTextAndOrderedWhenNeeded) {
  auto calls = std::make_shared<int>(0);
  Store store;
  const char* names[] = {"x", "a7", "b", "a10", "c"};
  for (const char* n : names) store.change(plain(n), makeStr(n));
  bool answered = false;
  const Value* v = store.lookupElement("a", 7, answered);
  ASSERT_TRUE(answered);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(showValue(*v), "\"a7\"");
  EXPECT_EQ(store.lookupElement("a", 8, answered), nullptr);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(store.setElement("a", 10, num(5)));
  EXPECT_TRUE(store.setElement("a", 11, num(6)));
  EXPECT_EQ(showValue(*store.lookupElement("a", 11, answered)), "6");
  // A sought key with a pending index meets the stored keys beginning with "a".
  const Value* found = store.lookup(*element("a", counted(10, calls)));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(showValue(*found), "5");
  EXPECT_EQ(*calls, 1);
  EXPECT_EQ(keysOf(store), (std::vector<std::string>{"a10", "a11", "a7", "b", "c", "x"}));
}

// name[index] means the key text name followed by the index in decimal, whatever
// key made the entry.
TEST(StoreQuietChanges, ElementsAreFoundByTheirText) {
  Store store;
  store.change(element("p1", num(2)), num(1));
  store.change(element("q", num(1000000000)), num(2));
  store.change(Key::element("r", num(5), [](std::string& out, const Value&) { out += "x"; }), num(3));
  store.change(element("s", num(-4)), num(4));
  struct Case {
    const char* name;
    std::int64_t index;
    const char* found;
  };
  const Case cases[] = {{"p", 12, "1"}, {"p1", 2, "1"}, {"q", 1000000000, "2"}, {"r", 5, "absent"},
                        {"s", -4, "4"},  {"s", 4, "absent"}, {"p", 1, "absent"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + std::to_string(c.index));
    bool answered = false;
    const Value* v = store.lookupElement(c.name, c.index, answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(v == nullptr ? "absent" : showValue(*v), c.found);
  }
  struct TextCase {
    const char* text;
    const char* found;
  };
  const TextCase texts[] = {{"rx", "3"}, {"p12", "1"}, {"p012", "absent"}, {"q1000000000", "2"},
                            {"s-4", "4"}, {"p", "absent"},  {"12", "absent"}};
  for (const TextCase& c : texts) {
    SCOPED_TRACE(c.text);
    bool answered = false;
    const Value* v = store.lookupText(c.text, answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(v == nullptr ? "absent" : showValue(*v), c.found);
  }
  // A plain variable of the same text is the same entry.
  store.change(plain("p12"), num(9));
  bool answered = false;
  EXPECT_EQ(showValue(*store.lookupElement("p1", 2, answered)), "9");
  EXPECT_EQ(keysOf(store), (std::vector<std::string>{"p12", "q1000000000", "rx", "s-4"}));
}

// Entries made by their text alone, with texts held in the entry and longer ones
// kept apart, are found, replaced and listed like those made by a key.
TEST(StoreQuietChanges, EntriesMadeByTextAlone) {
  Store store;
  const std::string longText = "a" + std::string(40, '9');
  const std::string inlineText = "a" + std::string(31, '9');
  EXPECT_TRUE(store.setText(longText, num(1)));
  EXPECT_TRUE(store.setText(inlineText, num(2)));
  EXPECT_TRUE(store.setElement("a", 5, num(3)));
  EXPECT_TRUE(store.setElement("a", -5, num(4)));
  store.change(plain("a6"), num(5));
  EXPECT_TRUE(store.setText(longText, num(6)));
  struct Case {
    std::string text;
    const char* found;
  };
  const Case cases[] = {{longText, "6"}, {inlineText, "2"}, {"a5", "3"},  {"a-5", "4"},
                        {"a6", "5"},     {longText + "9", "absent"},      {inlineText.substr(1), "absent"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool answered = false;
    const Value* v = store.lookupText(c.text, answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(shownOrAbsent(v), c.found);
  }
  // A key finds them too, through the ordered map once an order is needed.
  auto calls = std::make_shared<int>(0);
  EXPECT_EQ(shownOrAbsent(store.lookup(*element("a", counted(5, calls)))), "3");
  EXPECT_EQ(*calls, 1);
  EXPECT_EQ(keysOf(store), (std::vector<std::string>{"a-5", "a5", "a6", inlineText, longText}));
  EXPECT_EQ(valueAt(store, plain(longText.c_str())), "6");
}

// What a store holds for each element, by the heap's own count: about an
// entry of one cache line, beside half a pointer for its place in a table or a
// slot in the index by text.
std::size_t heapBytes() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

TEST(StoreMemory, AnElementCostsLittleMoreThanItsEntry) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's heap keeps a count of its own";
#endif
  constexpr std::size_t kCount = std::size_t{1} << 17;
  const std::string big = "1000000000000000000000000000000";
  enum class Shape { dense, byText };
  struct Case {
    const char* what;
    Shape shape;
    std::size_t bound;  // bytes per element
  };
  const Case cases[] = {{"p[i]", Shape::dense, 72}, {"a[10^30 + i], 32 characters", Shape::byText, 88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t before = heapBytes();
    auto store = std::make_unique<Store>();
    for (std::size_t i = 0; i < kCount; ++i) {
      auto index = static_cast<std::int64_t>(i);
      if (c.shape == Shape::dense) {
        ASSERT_TRUE(store->setElement("p", index, num(1)));
      } else {
        std::string digits = std::to_string(i);
        std::string text = "a";
        text.append(big, 0, big.size() - digits.size());
        text.append(digits);
        ASSERT_TRUE(store->setText(text, num(1)));
      }
    }
    std::size_t used = heapBytes() - before;
    EXPECT_LE(used / kCount, c.bound) << used << " bytes";
  }
}

// A name's table answers "absent" for an empty place below its end only when
// no other entry can have that text: one made beyond the table's end before it
// grew that far, a variable or another table whose text it shares.
TEST(StoreQuietChanges, TableSeesEveryEntryOfItsTexts) {
  Store store;
  auto element = [&store](const char* name, std::int64_t index) {
    bool answered = false;
    const Value* v = store.lookupElement(name, index, answered);
    EXPECT_TRUE(answered);
    return shownOrAbsent(v);
  };
  store.change(plain("d7"), num(1));  // before d's table
  for (const char* name : {"a", "b", "d"}) EXPECT_TRUE(store.setElement(name, 1000, num(0)));
  EXPECT_TRUE(store.setElement("e", -1000, num(0)));  // e[-i] is held by the table of "e-"
  store.change(plain("a12"), num(2));  // after a's table
  store.change(plain("e-12"), num(8));
  EXPECT_TRUE(store.setElement("b1", 3, num(3)));
  // c[100000] lies beyond c's table until many elements of c are made.
  EXPECT_TRUE(store.setElement("c", 100000, num(4)));
  for (std::int64_t i = 0; i < 25000; ++i) EXPECT_TRUE(store.setElement("c", i, num(5)));
  EXPECT_TRUE(store.setElement("c", 100001, num(6)));
  struct Case {
    const char* name;
    std::int64_t index;
    const char* found;
  };
  const Case cases[] = {{"d", 7, "1"},       {"d", 8, "absent"},   {"a", 12, "2"},      {"a", 13, "absent"},
                        {"b", 13, "3"},      {"b", 14, "absent"},  {"c", 100000, "4"},  {"c", 99999, "absent"},
                        {"c", 100001, "6"},  {"c", 24999, "5"},    {"c", 25000, "absent"},
                        {"e", -12, "8"},     {"e", -13, "absent"}, {"e", -1000, "0"},   {"e", 12, "absent"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + std::to_string(c.index));
    EXPECT_EQ(element(c.name, c.index), c.found);
  }
  EXPECT_TRUE(store.setElement("c", 100000, num(7)));
  EXPECT_EQ(element("c", 100000), "7");
  std::vector<std::string> keys = keysOf(store);
  EXPECT_EQ(keys.size(), 25010u);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "c100000"), 1);
}

// Elements far apart stay beyond their table's end, most of them out of the
// index by text until a lookup by text may need them; every text that names one
// finds it: its own, a variable's and another name's element.
TEST(StoreQuietChanges, ElementsBeyondTheTableAreFoundByEveryText) {
  Store store;
  for (std::int64_t i = 1; i <= 100; ++i) EXPECT_TRUE(store.setElement("c", 50 * i, num(i)));
  bool answered = false;
  EXPECT_EQ(shownOrAbsent(store.lookupElement("c", 2501, answered)), "absent");
  EXPECT_EQ(shownOrAbsent(store.lookupElement("c2", 500, answered)), "50");
  EXPECT_EQ(shownOrAbsent(store.lookupText("c3000", answered)), "60");
  EXPECT_EQ(shownOrAbsent(store.lookup(*plain("c4000"))), "80");
  EXPECT_TRUE(store.setElement("c", 2500, num(7)));
  EXPECT_TRUE(store.setElement("c", 2501, num(8)));
  struct Case {
    const char* name;
    std::int64_t index;
    const char* found;
  };
  const Case cases[] = {{"c", 2500, "7"}, {"c", 2501, "8"}, {"c", 2502, "absent"}, {"c", 5000, "100"},
                        {"c", 50, "1"},   {"c250", 1, "8"}, {"c25", 1, "absent"}, {"c", 49, "absent"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + std::to_string(c.index));
    EXPECT_EQ(shownOrAbsent(store.lookupElement(c.name, c.index, answered)), c.found);
    EXPECT_TRUE(answered);
  }
  EXPECT_EQ(keysOf(store).size(), 101u);
}

// While a change waits for a consultation, nothing is answered by text.
TEST(StoreQuietChanges, PendingChangeStopsTheShortcuts) {
  Store store;
  store.change(plain("a1"), num(1));
  store.change(element("t", oneByZero()), num(2));
  EXPECT_FALSE(store.setElement("a", 1, num(3)));
  EXPECT_FALSE(store.setText("a1", num(3)));
}

// A stored key whose index part is pending slows only the keys that its name
// begins: a[1], a[2] and x are stored while nothing is pending, then 5 under
// name[1/0], performed by a lookup of y.
Store storeWithPendingName(const char* name) {
  Store store;
  store.change(element("a", num(1)), num(1));
  store.change(element("a", num(2)), num(2));
  store.change(plain("x"), num(3));
  store.change(element(name, oneByZero()), num(5));
  store.lookup(*plain("y"));
  return store;
}

struct Probe {
  const char* what;
  // Answers the found value, or "absent".
  std::string (*look)(Store&);
};

std::string byKey(Store& store, const KeyRef& key) { return shownOrAbsent(store.lookup(*key)); }
std::string byElement(Store& store, const char* name, std::int64_t index) {
  bool answered = false;
  const Value* v = store.lookupElement(name, index, answered);
  return answered ? shownOrAbsent(v) : byKey(store, Key::element(name, num(index)));
}
std::string byText(Store& store, const char* text) {
  bool answered = false;
  const Value* v = store.lookupText(text, answered);
  return answered ? shownOrAbsent(v) : byKey(store, plain(text));
}

TEST(StorePendingName, KeysItDoesNotBeginAreAnsweredWithoutItsIndex) {
  struct Case {
    const char* pendingName;
    Probe probe;
    const char* found;
  };
  const Case cases[] = {
      {"b", {"a[1]", [](Store& s) { return byElement(s, "a", 1); }}, "1"},
      {"b", {"a2", [](Store& s) { return byText(s, "a2"); }}, "2"},
      {"b", {"key a1", [](Store& s) { return byKey(s, plain("a1")); }}, "1"},
      {"b", {"c", [](Store& s) { return byKey(s, plain("c")); }}, "absent"},
      {"b", {"a[3] = 4, then a[3]", [](Store& s) {
         s.change(element("a", num(3)), num(4));
         return byElement(s, "a", 3);
       }}, "4"},
      // Comparing a with ab stops at the second character, before the index.
      {"ab", {"a", [](Store& s) { return byKey(s, plain("a")); }}, "absent"},
      {"ab", {"a[1]", [](Store& s) { return byElement(s, "a", 1); }}, "1"},
      {"ab", {"x", [](Store& s) { return byText(s, "x"); }}, "3"},
  };
  for (const Case& c : cases) {
    expectNoFatal(std::string(c.pendingName) + ": " + c.probe.what, [&c] {
      Store store = storeWithPendingName(c.pendingName);
      return c.probe.look(store) == c.found;
    });
  }
}

TEST(StorePendingName, KeysItBeginsMeetItsIndex) {
  struct Case {
    const char* pendingName;
    Probe probe;
  };
  const Case cases[] = {
      {"b", {"b1", [](Store& s) { return byText(s, "b1"); }}},
      {"b", {"bc", [](Store& s) { return byKey(s, plain("bc")); }}},
      {"b", {"b", [](Store& s) { return byKey(s, plain("b")); }}},
      {"b", {"b[2]", [](Store& s) { return byElement(s, "b", 2); }}},
      // The change of bc is left for the next consultation, whose insertion meets b[1/0].
      {"b", {"bc = 1, then x", [](Store& s) {
         s.change(plain("bc"), num(1));
         return byKey(s, plain("x"));
       }}},
      {"ab", {"abc", [](Store& s) { return byText(s, "abc"); }}},
      {"ab", {"a[b]", [](Store& s) { return byElement(s, "ab", 0); }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pendingName) + ": " + c.probe.what);
    Store store = storeWithPendingName(c.pendingName);
    EXPECT_EXIT(c.probe.look(store), testing::ExitedWithCode(1), "divide by zero");
  }
}

TEST(StorePendingName, StopsOnlyTheShortcutsOfKeysItBegins) {
  auto calls = std::make_shared<int>(0);
  Store store;
  store.change(element("a", num(1)), num(1));
  // No stored key begins with b: the insertion compares nothing that has an effect.
  store.change(element("b", counted(7, calls)), num(2));
  store.lookup(*plain("x"));
  EXPECT_TRUE(store.setElement("a", 2, num(3)));
  EXPECT_TRUE(store.setText("a1", num(4)));
  EXPECT_FALSE(store.setElement("b", 5, num(5)));
  EXPECT_FALSE(store.setText("b7", num(5)));
  store.change(plain("c"), num(6));
  EXPECT_EQ(*calls, 0);
  // The listing takes every entry in key order; the pending key takes its place.
  EXPECT_EQ(keysOf(store), (std::vector<std::string>{"a1", "a2", "b7", "c"}));
  EXPECT_EQ(*calls, 1);
  EXPECT_EQ(valueAt(store, plain("b7")), "2");
  EXPECT_EQ(valueAt(store, plain("a1")), "4");
}

// ---------------------------------------------------------------------------
// runEvalIO

TEST(StoreRunEvalIO, ValueWithoutEffects) {
  RunResult r = runEvalIO(Env{}, Store{}, yield(num(5)));
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(showValue(r.value), "5");
  EXPECT_TRUE(r.log.entries().empty());
  EXPECT_TRUE(keysOf(r.store).empty());
}

TEST(StoreRunEvalIO, RunTimeErrorKeepsLogAndStore) {
  bool ranAfter = false;
  Eval after = computation([&ranAfter](Context&, Value&) {
    ranAfter = true;
    return true;
  });
  RunResult r = runEvalIO(Env{}, Store{},
                          steps({change(plain("x"), num(2)), tell({" x=2"}), change(plain("y"), num(3)), tell({" y=3"}),
                                 throwError("Variabila neinitializata:z"), change(plain("z"), num(4)), after}));
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "Variabila neinitializata:z");
  EXPECT_FALSE(ranAfter);
  std::vector<std::string> log;
  for (auto& e : r.log.entries()) log.push_back(logText(e));
  EXPECT_EQ(log, (std::vector<std::string>{" x=2", " y=3"}));
  EXPECT_EQ(keysOf(r.store), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(valueAt(r.store, plain("x")), "2");
  EXPECT_EQ(valueAt(r.store, plain("y")), "3");
}

TEST(StoreRunEvalIO, StartsFromTheGivenStore) {
  Store start;
  update({plain("a"), num(1)}, start);
  RunResult r = runEvalIO(Env{}, std::move(start), steps({change(plain("b"), num(2)), lookup(plain("a"))}));
  EXPECT_EQ(outcome(r), "1");
  EXPECT_EQ(keysOf(r.store), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
