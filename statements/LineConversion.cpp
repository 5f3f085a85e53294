#include "LineConversion.hpp"

#include "CharClass.hpp"
#include "Fatal.hpp"
#include "Value.hpp"

#include <string>

namespace LineConversion {

using ModEnvironment::Int;

namespace {

// Exponents up to this are computed when needed; beyond it the value would not
// fit in memory, and needing it is a fatal error.
#ifdef QUILO_FUZZ_LIMITS
constexpr std::uint64_t kMaxExponent = 20'000;
#else
constexpr std::uint64_t kMaxExponent = 100'000'000;
#endif
// Exponents up to this are cheap enough to compute as soon as the line is read.
constexpr std::uint64_t kEagerExponent = 10'000;
// How much of a line a message shows.
constexpr size_t kShownLength = 80;

enum class Kind { Integer, NotInteger, TooLarge };

struct Parsed {
  Kind kind = Kind::NotInteger;
  bool negative = false;
  mpz_class mantissa;
  // A decimal of at most 18 digits is read into small, not mantissa.
  bool isSmall = false;
  std::int64_t small = 0;
  std::uint64_t exponent = 0;
};

bool isHex(unsigned char c) { return parsing::isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isOctal(unsigned char c) { return c >= '0' && c <= '7'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ >= text_.size(); }
  unsigned char peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : 0;
  }
  bool has(size_t ahead) const { return pos_ + ahead < text_.size(); }
  void skipBlanks() {
    while (!atEnd() && parsing::isSpace(peek())) ++pos_;
  }
  bool take(char c) {
    if (!atEnd() && peek() == static_cast<unsigned char>(c)) {
      ++pos_;
      return true;
    }
    return false;
  }
  // The run of characters accepted by test, possibly empty.
  template <class Test>
  std::string_view run(Test test) {
    size_t start = pos_;
    while (!atEnd() && test(peek())) ++pos_;
    return text_.substr(start, pos_ - start);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Reads one number token; false when the text there is not one.
bool number(Scanner& s, Parsed& out) {
  if (s.peek() == '0' && s.has(2) && (s.peek(1) == 'x' || s.peek(1) == 'X') && isHex(s.peek(2))) {
    s.take('0');
    s.take(static_cast<char>(s.peek()));
    out.mantissa.set_str(std::string(s.run(isHex)), 16);
    return true;
  }
  if (s.peek() == '0' && s.has(2) && (s.peek(1) == 'o' || s.peek(1) == 'O') && isOctal(s.peek(2))) {
    s.take('0');
    s.take(static_cast<char>(s.peek()));
    out.mantissa.set_str(std::string(s.run(isOctal)), 8);
    return true;
  }
  std::string_view digits = s.run(parsing::isDigit);
  if (digits.empty()) return false;
  // A fraction makes the token a number that is never an integer.
  if (s.peek() == '.' && s.has(1) && parsing::isDigit(s.peek(1))) return false;
  if (digits.size() <= 18) {
    // The common short line: no big-integer conversion.
    out.isSmall = true;
    for (char d : digits) out.small = out.small * 10 + (d - '0');
  } else {
    out.mantissa.set_str(std::string(digits), 10);
  }
  unsigned char e = s.peek();
  if (e == 'e' || e == 'E') {
    unsigned char sign = s.peek(1);
    size_t digitsAt = (sign == '+' || sign == '-') ? 2 : 1;
    if (s.has(digitsAt) && parsing::isDigit(s.peek(digitsAt))) {
      s.take(static_cast<char>(e));
      bool negative = s.take('-');
      if (!negative) s.take('+');
      std::string_view exponent = s.run(parsing::isDigit);
      size_t first = exponent.find_first_not_of('0');
      if (first == std::string_view::npos) return true;  // an exponent of zero, also "-0"
      if (negative) return false;
      exponent.remove_prefix(first);
      if (out.isSmall) {
        out.mantissa = static_cast<long>(out.small);
        out.isSmall = false;
      }
      if (exponent.size() > 18) {
        out.exponent = kMaxExponent + 1;
      } else {
        out.exponent = std::stoull(std::string(exponent));
      }
    }
  }
  return true;
}

Parsed parse(std::string_view line) {
  Parsed p;
  Scanner s(line);
  s.skipBlanks();
  size_t open = 0;
  while (s.take('(')) {
    ++open;
    s.skipBlanks();
  }
  if (s.take('-')) {
    p.negative = true;
    s.skipBlanks();
  }
  if (!number(s, p)) return p;
  s.skipBlanks();
  for (; open > 0; --open) {
    if (!s.take(')')) return p;
    s.skipBlanks();
  }
  if (!s.atEnd()) return p;
  p.kind = (p.exponent > kMaxExponent && sgn(p.mantissa) != 0) ? Kind::TooLarge : Kind::Integer;
  return p;
}

void scale(const Parsed& p, mpz_class& out) {
  out = p.mantissa;
  if (p.exponent > 0 && sgn(out) != 0) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, p.exponent);
    out *= power;
  }
  if (p.negative) out = -out;
}

std::string shown(std::string_view line) {
  std::string text = ModEnvironment::showText(line.substr(0, kShownLength));
  if (line.size() > kShownLength) text += "...";
  return text;
}

class LineSource final : public ModEnvironment::IntSource {
 public:
  LineSource(Parsed parsed, std::string message) : parsed_(std::move(parsed)), message_(std::move(message)) {}
  void compute(mpz_class& out) const override {
    if (parsed_.kind != Kind::Integer) Fatal::fatal(message_);
    scale(parsed_, out);
  }

 private:
  Parsed parsed_;
  std::string message_;
};

}  // namespace

Int convert(std::string_view line, std::uint64_t lineNumber) {
  Parsed p = parse(line);
  if (p.kind == Kind::Integer && p.isSmall) return Int::fromSmall(p.negative ? -p.small : p.small);
  // A line that converts cheaply is converted now; nothing can tell the difference.
  if (p.kind == Kind::Integer && p.exponent <= kEagerExponent) {
    mpz_class value;
    scale(p, value);
    return Int(std::move(value));
  }
  std::string message;
  if (p.kind != Kind::Integer) {
    message = "standard input line " + std::to_string(lineNumber) +
              (p.kind == Kind::TooLarge ? " is too large a number: " : " is not an integer: ") + shown(line);
  }
  return Int::deferred(std::make_unique<LineSource>(std::move(p), std::move(message)));
}

}  // namespace LineConversion
