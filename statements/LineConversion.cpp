#include "LineConversion.hpp"

#include "CharClass.hpp"
#include "Fatal.hpp"
#include "Value.hpp"

#include <limits>
#include <string>

namespace LineConversion {

using ModEnvironment::Int;

namespace {

#ifdef QUILO_FUZZ_LIMITS
// The fuzz build refuses larger values, so that every input finishes quickly.
constexpr std::uint64_t kFuzzMaxExponent = 20'000;
#endif
// Bits per decimal digit, rounded up: an upper bound of a value's size.
constexpr double kBitsPerDigit = 3.3219280948873624;
// How much of a line a message shows.
constexpr size_t kShownLength = 80;

enum class Kind { Integer, NotInteger, TooLarge };

struct Parsed {
  Kind kind = Kind::NotInteger;
  bool negative = false;
  // The mantissa's digits in base, without leading zeros; converted when the
  // value is needed.
  std::string digits;
  int base = 10;
  // A decimal of at most 18 digits without an exponent is read into small.
  bool isSmall = false;
  std::int64_t small = 0;
  std::uint64_t exponent = 0;

  // An upper bound of the value's size in bits.
  double bits() const {
    if (digits.empty()) return 0;
    double perDigit = base == 16 ? 4 : base == 8 ? 3 : kBitsPerDigit;
    return static_cast<double>(digits.size()) * perDigit + static_cast<double>(exponent) * kBitsPerDigit + 1;
  }
  // An upper bound of the value's size in limbs.
  double limbs() const { return bits() / GMP_NUMB_BITS + 1; }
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

void mantissa(Parsed& out, std::string_view digits, int base) {
  size_t first = digits.find_first_not_of('0');
  out.digits = first == std::string_view::npos ? std::string() : std::string(digits.substr(first));
  out.base = base;
}

// Reads one number token; false when the text there is not one.
bool number(Scanner& s, Parsed& out) {
  if (s.peek() == '0' && s.has(2) && (s.peek(1) == 'x' || s.peek(1) == 'X') && isHex(s.peek(2))) {
    s.take('0');
    s.take(static_cast<char>(s.peek()));
    mantissa(out, s.run(isHex), 16);
    return true;
  }
  if (s.peek() == '0' && s.has(2) && (s.peek(1) == 'o' || s.peek(1) == 'O') && isOctal(s.peek(2))) {
    s.take('0');
    s.take(static_cast<char>(s.peek()));
    mantissa(out, s.run(isOctal), 8);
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
  }
  mantissa(out, digits, 10);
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
      out.isSmall = false;
      // Beyond 18 digits no value but 0 can be held; the bound below says so.
      out.exponent = exponent.size() > 18 ? std::numeric_limits<std::uint64_t>::max() : std::stoull(std::string(exponent));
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
  // A value larger than GMP can hold in one integer is refused; GMP itself would
  // abort the process.
  bool tooLarge = p.limbs() > static_cast<double>(ModEnvironment::kGmpMaxLimbs);
#ifdef QUILO_FUZZ_LIMITS
  tooLarge = tooLarge || (p.exponent > kFuzzMaxExponent && !p.digits.empty());
#endif
  p.kind = tooLarge ? Kind::TooLarge : Kind::Integer;
  return p;
}

void scale(const Parsed& p, mpz_class& out) {
  ModEnvironment::ensureRoom(static_cast<std::size_t>(p.limbs()));
  if (p.digits.empty()) {
    out = 0;
    return;
  }
  mpz_set_str(out.get_mpz_t(), p.digits.c_str(), p.base);
  if (p.exponent > 0) {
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
  // A line whose value is small converts cheaply, so it is converted now: nothing
  // can tell the difference. A larger one waits for a need, which may never come.
  if (p.kind == Kind::Integer && p.limbs() <= static_cast<double>(ModEnvironment::kEagerLimbs)) {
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
