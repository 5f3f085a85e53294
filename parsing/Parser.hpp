// The parsing kernel: parsers are values applied to a state of the input, any
// number of times, with one of four outcomes (ok or error, consumed or empty).
//
// Error records never decide what is accepted, so a parse first runs without
// building them; only a parse that fails runs again with records, to word the
// syntax error (see Parse.hpp). That second parse takes the same steps as the
// first, and resumes long repetitions where the first found their last round.
#pragma once

#include "ErrorRecord.hpp"
#include "FlatIndex.hpp"
#include "State.hpp"
#include "HugePages.hpp"
#include "StackDepth.hpp"

#include <initializer_list>
#include <map>
#include <memory>
#include <string_view>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace parsing {

struct Unit {};

template <class T>
struct Reply {
  bool ok = false;
  bool consumed = false;
  T value{};
  State state;  // the state after a success
  Error error;  // the error of a failure, or the pending record of a success

  static Reply success(bool consumed, T value, State state, Error pending) {
    return Reply{true, consumed, std::move(value), state, std::move(pending)};
  }
  static Reply failure(bool consumed, Error error) { return Reply{false, consumed, T{}, State{}, std::move(error)}; }
};

// Results remembered per (parser, position) during one parse.
class MemoSlotBase {
 public:
  virtual ~MemoSlotBase() = default;
};

template <class T>
class MemoSlot final : public MemoSlotBase {
 public:
  // The reply remembered at offset, nullptr when none.
  const Reply<T>* find(size_t offset) const { return at_.find(offset, hashOffset(offset)); }
  void remember(size_t offset, Reply<T> reply) {
    replies_.push_back(std::move(reply));
    at_.insert(offset, hashOffset(offset), &replies_.back());
  }

 private:
  static std::uint64_t hashOffset(size_t offset) { return (offset + 1) * 0x9e3779b97f4a7c15ULL; }
  std::deque<Reply<T>> replies_;  // in place while the parse lasts
  ModEnvironment::FlatIndex<size_t, Reply<T>> at_;
};

// Where the last round of a long repetition began, as a parse without records
// found it, and whether the repetition had consumed input before that round.
struct Resume {
  State at;
  bool consumed = false;
};
// By repetition rule number and the offset where the repetition began.
using Resumes = std::map<std::pair<size_t, size_t>, Resume>;
// A number for each repetition rule that may resume.
size_t nextResumeRule();
// Rounds from which a repetition is noted; shorter ones are cheap to parse again.
constexpr size_t kLongRepetition = 16;

// The text being parsed, and what one parse of it keeps.
class Input {
 public:
  // resumes: what a parse of the same text without records found (see chainl1
  // and manyChars).
  Input(std::string_view text, bool recordErrors, Resumes resumes = {})
      : text_(text), recordErrors_(recordErrors), resumes_(std::move(resumes)) {}

  std::string_view text() const { return text_; }
  bool recordsErrors() const { return recordErrors_; }
  // The character at offset, or -1 at the end of the text.
  int at(size_t offset) const { return offset < text_.size() ? static_cast<unsigned char>(text_[offset]) : -1; }

  // The replies remembered for the memo rule with the given number.
  template <class T>
  MemoSlot<T>& memo(size_t rule) {
    if (rule >= memo_.size()) memo_.resize(rule + 1);
    auto& slot = memo_[rule];
    if (!slot) slot = std::make_unique<MemoSlot<T>>();
    return static_cast<MemoSlot<T>&>(*slot);
  }

  // An error record, or the empty record when this parse builds none.
  Error error(const State& at, int unexpected, const Expected& expected) const {
    return recordErrors_ ? makeError(at, unexpected, expected) : Error();
  }

  void rememberResume(size_t rule, size_t offset, const Resume& resume) { resumes_[{rule, offset}] = resume; }
  // The resume found for the repetition at offset, nullptr when none.
  const Resume* resumeAt(size_t rule, size_t offset) const {
    auto found = resumes_.find({rule, offset});
    return found == resumes_.end() ? nullptr : &found->second;
  }
  Resumes takeResumes() { return std::move(resumes_); }

 private:
  std::string_view text_;
  bool recordErrors_;
  std::vector<std::unique_ptr<MemoSlotBase>> memo_;
  Resumes resumes_;
};

// The character every success of a rule begins with, where there is one: then the
// rule fails without consuming at any other character. kAnyFirst where there is none.
constexpr int kAnyFirst = -2;

template <class T>
class Rule {
 public:
  explicit Rule(int first = kAnyFirst) : first_(first) {}
  virtual ~Rule() = default;
  virtual Reply<T> apply(Input& input, const State& state) const = 0;
  int first() const { return first_; }

 private:
  int first_;
};

template <class T>
class Parser {
 public:
  using Result = T;
  Parser() = default;
  explicit Parser(std::shared_ptr<const Rule<T>> rule) : rule_(std::move(rule)) {}
  Reply<T> operator()(Input& input, const State& state) const { return rule_->apply(input, state); }
  const Rule<T>* rule() const { return rule_.get(); }
  int first() const { return rule_->first(); }

 private:
  std::shared_ptr<const Rule<T>> rule_;
};

// A rule made from a function of (Input&, const State&) -> Reply<T>.
template <class T, class F>
class FunctionRule final : public Rule<T> {
 public:
  explicit FunctionRule(F f, int first) : Rule<T>(first), f_(std::move(f)) {}
  Reply<T> apply(Input& input, const State& state) const override { return f_(input, state); }

 private:
  F f_;
};

template <class T, class F>
Parser<T> primitive(F f, int first = kAnyFirst) {
  return Parser<T>(std::make_shared<const FunctionRule<T, F>>(std::move(f), first));
}

// A sequence in progress: each element is applied where the previous one
// stopped, by the sequence rule. After a failure the remaining elements are
// skipped and yield default values.
class Seq {
 public:
  Seq(Input& input, const State& state) : input_(input), state_(state) {}

  template <class U>
  U operator()(const Parser<U>& p) {
    if (failed_) return U{};
    Reply<U> r = p(input_, state_);
    if (r.ok) {
      pending_ = r.consumed ? std::move(r.error) : merge(pending_, r.error);
      consumed_ = consumed_ || r.consumed;
      state_ = r.state;
      return std::move(r.value);
    }
    failed_ = true;
    error_ = r.consumed ? std::move(r.error) : merge(pending_, r.error);
    consumed_ = consumed_ || r.consumed;
    return U{};
  }

  bool failed() const { return failed_; }
  bool consumed() const { return consumed_; }
  const State& state() const { return state_; }
  Error& pending() { return pending_; }
  Error& error() { return error_; }

 private:
  Input& input_;
  State state_;
  bool failed_ = false;
  bool consumed_ = false;
  Error pending_;
  Error error_;
};

// A sequence written as a function of Seq&: its elements in order, then the
// result made from their results. first: the first character of its first
// element, where that has one.
template <class T, class F>
Parser<T> sequence(F body, int first = kAnyFirst) {
  return primitive<T>([body = std::move(body)](Input& input, const State& state) {
    Seq seq(input, state);
    T value = body(seq);
    if (seq.failed()) return Reply<T>::failure(seq.consumed(), std::move(seq.error()));
    return Reply<T>::success(seq.consumed(), std::move(value), seq.state(), std::move(seq.pending()));
  }, first);
}

// Ordered choice: the next alternative is tried only when the ones before it
// failed without consuming input. A parse without error records passes over the
// alternatives that cannot begin with the next character: they would fail so.
template <class T>
Parser<T> choice(std::vector<Parser<T>> alternatives) {
  return primitive<T>([alternatives = std::move(alternatives)](Input& input, const State& state) {
    Error failures;
    const int next = input.recordsErrors() ? kAnyFirst : input.at(state.offset);
    for (const auto& alternative : alternatives) {
      if (next != kAnyFirst && alternative.first() != kAnyFirst && alternative.first() != next) continue;
      Reply<T> r = alternative(input, state);
      if (r.consumed || r.ok) {
        if (!r.consumed) r.error = merge(failures, r.error);
        return r;
      }
      failures = merge(failures, r.error);
    }
    return Reply<T>::failure(false, std::move(failures));
  });
}

template <class T>
Parser<T> choice(std::initializer_list<Parser<T>> alternatives) {
  return choice(std::vector<Parser<T>>(alternatives));
}

// A parser that can only begin with a character for which first holds (-1 stands
// for the end of the text): it fails without consuming anywhere else. A parse
// without error records takes that failure without trying the parser; one with
// records tries it, for the items it expects.
template <class T>
Parser<T> startsWith(bool (*first)(int c), Parser<T> p) {
  return primitive<T>([first, p = std::move(p)](Input& input, const State& state) {
    if (!input.recordsErrors() && !first(input.at(state.offset))) return Reply<T>::failure(false, Error());
    return p(input, state);
  });
}

// A backtracking group: a failure after consuming input gives the input back
// and becomes a failure without consuming, at the group's start.
template <class T>
Parser<T> try_(Parser<T> p) {
  int first = p.first();
  return primitive<T>([p = std::move(p)](Input& input, const State& state) {
    Reply<T> r = p(input, state);
    if (!r.ok && r.consumed) {
      r.consumed = false;
      r.error = moveTo(r.error, state);
    }
    return r;
  }, first);
}

// A label replaces the expected items by its text where its parser consumed
// nothing.
template <class T>
Parser<T> label(Parser<T> p, std::string text) {
  int first = p.first();
  return primitive<T>([p = std::move(p), item = expectedItem(std::move(text))](Input& input, const State& state) {
    Reply<T> r = p(input, state);
    if (!r.consumed) r.error = relabel(r.error, item);
    return r;
  }, first);
}

// Zero or more; the last, failed attempt stays as the pending record.
template <class T>
Parser<std::vector<T>> many(Parser<T> p) {
  return primitive<std::vector<T>>([p = std::move(p)](Input& input, const State& state) {
    std::vector<T> results;
    State at = state;
    bool consumed = false;
    for (;;) {
      Reply<T> r = p(input, at);
      if (r.ok && r.consumed) {
        results.push_back(std::move(r.value));
        at = r.state;
        consumed = true;
        continue;
      }
      if (r.ok) {
        // A parser that succeeds without consuming would repeat for ever; the
        // language applies many only to parsers that consume when they succeed.
        return Reply<std::vector<T>>::success(consumed, std::move(results), at, std::move(r.error));
      }
      if (r.consumed) return Reply<std::vector<T>>::failure(true, std::move(r.error));
      return Reply<std::vector<T>>::success(consumed, std::move(results), at, std::move(r.error));
    }
  });
}

// One or more.
template <class T>
Parser<std::vector<T>> many1(Parser<T> p) {
  auto rest = many(p);
  return sequence<std::vector<T>>([p = std::move(p), rest = std::move(rest)](Seq& s) {
    T first = s(p);
    std::vector<T> more = s(rest);
    if (s.failed()) return std::vector<T>{};
    more.insert(more.begin(), std::move(first));
    return more;
  });
}

// A, or else nothing, which yields the default result.
template <class T>
Parser<T> optional(Parser<T> p, T fallback) {
  return primitive<T>([p = std::move(p), fallback = std::move(fallback)](Input& input, const State& state) {
    Reply<T> r = p(input, state);
    if (r.ok || r.consumed) return r;
    return Reply<T>::success(false, fallback, state, std::move(r.error));
  });
}

// Operands joined by operators, folded from the left: (a op b) op c. Op yields a
// function of two results.
//
// Each round (op, then operand) that succeeds replaces the pending record
// whatever came before it, so the chain's record is made by its last successful
// round and the attempt after it. A parse without records notes where the last
// round of a long chain began; the parse with records, which takes the same
// steps on the same text, starts the chain there and makes the same record. It
// skips the rounds before, so its result is not the whole fold: a parse with
// records only words a syntax error.
template <class T, class F>
Parser<T> chainl1(Parser<T> operand, Parser<F> op) {
  return primitive<T>([operand = std::move(operand), op = std::move(op), rule = nextResumeRule()](Input& input,
                                                                                                  const State& state) {
    T value{};
    State at;
    bool consumed = false;
    Error pending;
    const Resume* resume = input.recordsErrors() ? input.resumeAt(rule, state.offset) : nullptr;
    if (resume != nullptr) {
      at = resume->at;
      consumed = resume->consumed;
    } else {
      Reply<T> r = operand(input, state);
      if (!r.ok) return r;
      value = std::move(r.value);
      at = r.state;
      consumed = r.consumed;
      pending = std::move(r.error);
    }
    size_t rounds = 0;
    Resume last{at, consumed};
    auto noteLastRound = [&] {
      if (rounds >= kLongRepetition && !input.recordsErrors()) input.rememberResume(rule, state.offset, last);
    };
    for (;;) {
      Reply<F> o = op(input, at);
      if (!o.ok) {
        noteLastRound();
        if (o.consumed) return Reply<T>::failure(true, std::move(o.error));
        return Reply<T>::success(consumed, std::move(value), at, merge(pending, o.error));
      }
      Reply<T> next = operand(input, o.state);
      if (!next.ok) {
        noteLastRound();
        if (o.consumed || next.consumed) {
          return Reply<T>::failure(true, next.consumed ? std::move(next.error) : merge(o.error, next.error));
        }
        return Reply<T>::success(consumed, std::move(value), at, merge(pending, merge(o.error, next.error)));
      }
      // A resumed chain has no value so far: it goes on from the operand.
      value = resume != nullptr && rounds == 0 ? std::move(next.value)
                                               : o.value(std::move(value), std::move(next.value));
      pending = next.consumed ? std::move(next.error) : merge(o.error, next.error);
      last = Resume{at, consumed};
      consumed = consumed || o.consumed || next.consumed;
      at = next.state;
      ++rounds;
    }
  });
}

// Applies a function to a parser's result.
template <class T, class U, class F>
Parser<U> map(Parser<T> p, F f) {
  int first = p.first();
  return primitive<U>([p = std::move(p), f = std::move(f)](Input& input, const State& state) {
    Reply<T> r = p(input, state);
    if (!r.ok) return Reply<U>::failure(r.consumed, std::move(r.error));
    return Reply<U>::success(r.consumed, f(std::move(r.value)), r.state, std::move(r.error));
  }, first);
}

// Remembers the parser's replies per position for the rest of the parse. A
// parser is a pure function of the state, so this changes no outcome; it keeps
// grammars that parse an operand again after a failed attempt linear.
size_t nextMemoRule();

template <class T>
Parser<T> memo(Parser<T> p) {
  int first = p.first();
  return primitive<T>([p = std::move(p), rule = nextMemoRule()](Input& input, const State& state) {
    auto& replies = input.memo<T>(rule);
    if (const Reply<T>* found = replies.find(state.offset)) return *found;
    Reply<T> r = p(input, state);
    HugePages::cover();  // remembered replies are most of what a parse allocates
    replies.remember(state.offset, r);
    return r;
  }, first);
}

// A parser that refers to itself. build receives a parser that stands for the
// result; it holds no ownership, so the result owns the only link and there is
// no cycle. Recursion through it checks the stack.
template <class T>
class Fix final : public Rule<T> {
 public:
  Reply<T> apply(Input& input, const State& state) const override {
    StackDepth::check();
    return body_(input, state);
  }
  Parser<T> body_;
};

template <class T>
class FixRef final : public Rule<T> {
 public:
  explicit FixRef(const Fix<T>* target) : target_(target) {}
  Reply<T> apply(Input& input, const State& state) const override { return target_->apply(input, state); }

 private:
  const Fix<T>* target_;
};

template <class T, class F>
Parser<T> fix(F build) {
  auto fixed = std::make_shared<Fix<T>>();
  Parser<T> self(std::make_shared<const FixRef<T>>(fixed.get()));
  fixed->body_ = build(self);
  return Parser<T>(std::shared_ptr<const Rule<T>>(fixed));
}

}  // namespace parsing
