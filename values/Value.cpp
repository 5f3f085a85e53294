/*
 * Builds the three kinds of value, each wrapping its payload, and writes their displays into a
 * caller's string. appendShowValue picks the variant's kind: integers go out in decimal, texts go
 * to appendShowText, and a function shows only its second part. appendShowText quotes the text and
 * escapes each character by its code. showText and showValue run the append forms on a fresh
 * string, and unStrVal reads a text back or ends the process.
 */
#include "Value.hpp"

#include "Fatal.hpp"

namespace ModEnvironment {
namespace {

// Names of the control codes 0 to 31; 7 to 13 have letter escapes instead.
constexpr const char* kControlNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",   "t",  "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

Value makeInt(Int integer) { return IntVal{std::move(integer)}; }

Value makeStr(std::string text) { return StrVal{Shared<std::string>(std::move(text))}; }

Value makeFun(std::string first, std::string second, std::string third) {
  return FunVal{Shared<FunVal::Parts>(FunVal::Parts{std::move(first), std::move(second), std::move(third)})};
}

void appendShowText(std::string& out, std::string_view text) {
  out.push_back('"');
  for (size_t k = 0; k < text.size(); ++k) {
    auto c = static_cast<unsigned char>(text[k]);
    // Two escapes need a separator "\&" so that the character after them is not
    // read as part of the escape.
    bool nextIsH = k + 1 < text.size() && text[k + 1] == 'H';
    bool nextIsDigit = k + 1 < text.size() && isDigit(static_cast<unsigned char>(text[k + 1]));
    if (c < 32) {
      out.push_back('\\');
      out.append(kControlNames[c]);
      // Code 14 is written as \SO, so an H right after it would read as \SOH. The byte pair 14,'H'
      // therefore becomes \SO\&H.
      if (c == 14 && nextIsH) out.append("\\&");
    } else if (c == '"') {
      out.append("\\\"");
    } else if (c == '\\') {
      out.append("\\\\");
    } else if (c < 127) {
      out.push_back(static_cast<char>(c));
    } else if (c == 127) {
      out.append("\\DEL");
    } else {
      // Bytes from 128 up go out as their decimal code, for example 200 as \200. If a digit such
      // as 5 follows, it would join that number, so the separator gives \200\&5.
      out.push_back('\\');
      out.append(std::to_string(c));
      if (nextIsDigit) out.append("\\&");
    }
  }
  out.push_back('"');
}

std::string showText(std::string_view text) {
  std::string out;
  appendShowText(out, text);
  return out;
}

void appendShowValue(std::string& out, const Value& value) {
  if (auto* i = std::get_if<IntVal>(&value)) {
    i->integer.appendDecimal(out);
  } else if (auto* s = std::get_if<StrVal>(&value)) {
    appendShowText(out, *s->text);
  } else {
    const auto& f = std::get<FunVal>(value);
    out.append("(lambda  ");
    out.append(f.parts->second);
    out.append(". (...)) ");
  }
}

std::string showValue(const Value& value) {
  std::string out;
  appendShowValue(out, value);
  return out;
}

const std::string& unStrVal(const Value& value) {
  if (auto* s = std::get_if<StrVal>(&value)) return *s->text;
  Fatal::fatal("it is not a StrVal");
}

}  // namespace ModEnvironment
