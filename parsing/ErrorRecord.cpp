/*
 * Builds and reads the reference-counted error nodes. Each function here makes a fresh node rather
 * than changing an existing one, since other records may share it, and joins expected lists as a
 * binary tree in constant time. syntaxErrorText flattens that tree only when an error is reported.
 */
#include "ErrorRecord.hpp"

#include "Value.hpp"

#include <unordered_set>
#include <vector>

namespace parsing {

Expected expectedItem(std::string text) {
  // The node starts with refs = 1, so the returned Ref owns it without another increment.
  auto* node = new ExpectedList;
  node->text = std::move(text);
  return Expected(node);
}

Error makeError(const State& at, int unexpected, const Expected& expected) {
  auto* node = new ErrorNode;
  node->line = at.line;
  node->column = at.column;
  node->unexpected = unexpected;
  node->expected = expected;
  return Error(node);
}

namespace {
Expected join(const Expected& a, const Expected& b) {
  if (!a) return b;
  if (!b) return a;
  auto* node = new ExpectedList;
  node->first = a;
  node->second = b;
  return Expected(node);
}
}  // namespace

Error mergeRecords(const Error& a, const Error& b) {
  auto* node = new ErrorNode;
  node->line = a->line;
  node->column = a->column;
  // The first record's unexpected item wins; the second's is used only where the first has none.
  node->unexpected = a->unexpected != kNoUnexpected ? a->unexpected : b->unexpected;
  node->expected = join(a->expected, b->expected);
  return Error(node);
}

Error relabel(const Error& e, const Expected& label) {
  // The empty record stays empty; it has no position to keep.
  if (!e) return e;
  auto* node = new ErrorNode;
  node->line = e->line;
  node->column = e->column;
  node->unexpected = e->unexpected;
  node->expected = label;
  return Error(node);
}

Error moveTo(const Error& e, const State& at) {
  if (!e) return e;
  auto* node = new ErrorNode;
  node->line = at.line;
  node->column = at.column;
  node->unexpected = e->unexpected;
  node->expected = e->expected;
  return Error(node);
}

std::string syntaxErrorText(const Error& e, const State& fallback) {
  std::string out = "(line ";
  out += std::to_string(e ? e->line : fallback.line);
  out += ", column ";
  out += std::to_string(e ? e->column : fallback.column);
  out += "):";
  if (!e || (e->unexpected == kNoUnexpected && !e->expected)) {
    out += "unknown parse error";
    return out;
  }
  if (e->unexpected != kNoUnexpected) {
    out += "\nunexpected ";
    if (e->unexpected == kEndOfInput) {
      out += "end of input";
    } else {
      out += ModEnvironment::showText(std::string(1, static_cast<char>(e->unexpected)));
    }
  }
  // The expected texts in order, each once, leaving out empty ones.
  std::vector<const std::string*> items;
  std::unordered_set<std::string_view> seen;
  std::vector<const ExpectedList*> todo;
  if (e->expected) todo.push_back(e->expected.get());
  // Depth-first with an explicit stack; second is pushed before first so that first pops first,
  // keeping the order: join(join(a, b), c) lists a, b, c.
  while (!todo.empty()) {
    const ExpectedList* n = todo.back();
    todo.pop_back();
    if (n->first || n->second) {
      if (n->second) todo.push_back(n->second.get());
      if (n->first) todo.push_back(n->first.get());
      continue;
    }
    if (!n->text.empty() && seen.insert(n->text).second) items.push_back(&n->text);
  }
  if (!items.empty()) {
    out += "\nexpecting ";
    for (size_t k = 0; k < items.size(); ++k) {
      // For items x, y, z this gives "x, y or z"; a single item gets no separator.
      if (k > 0) out += (k + 1 == items.size()) ? " or " : ", ";
      out += *items[k];
    }
  }
  return out;
}

}  // namespace parsing
