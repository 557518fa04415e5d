// Field checks and choices of the memory dialogs and the data popups.
#include "kiv/dataviews/model/choices.h"

#include <array>
#include <cstdio>
#include <memory>

#include "kiv/base/numtext.h"
#include "kiv/core/expr.h"
#include "kiv/core/values.h"

namespace kiv::dataviews {

std::optional<std::int32_t> wholenumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  if (buftol(text, value, 1) != text.size()) return std::nullopt;
  return value;
}

std::string signedhex(std::int32_t value) {
  if (value < 0) return "-0x" + ltobuf(0u - static_cast<std::uint32_t>(value), 16);
  return "0x" + ltobuf(static_cast<std::uint32_t>(value), 16);
}

FillFields fillfields(const FillSettings& remembered) {
  if (remembered.start == 0 && remembered.end == 0) return {};
  return {signedhex(remembered.start), signedhex(remembered.end), signedhex(remembered.value)};
}

FillAnswer checkfill(const FillSettings& remembered, int unit, bool verify, bool random, std::string_view from,
                     std::string_view to, std::string_view with) {
  FillSettings s = remembered;
  s.unit = unit == 1 || unit == 2 ? unit : 4;
  s.verify = verify;
  s.random = random;
  std::optional<std::int32_t> start = wholenumber(from);
  if (!start) return {std::nullopt, "Wrong Start Address"};
  std::optional<std::int32_t> end = wholenumber(to);
  if (!end) return {std::nullopt, "Wrong End Address"};
  s.start = *start;
  s.end = *end;
  if (!random) {
    std::optional<std::int32_t> value = wholenumber(with);
    if (!value) return {std::nullopt, "Wrong value"};
    s.value = *value;
  }
  return {s, nullptr};
}

std::string_view addressfield(std::string_view remembered, std::string_view prefix) {
  if (remembered.starts_with(prefix)) remembered.remove_prefix(prefix.size());
  return remembered;
}

std::optional<std::uint32_t> evaluateaddress(Debugger& d, std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (std::optional<std::int32_t> n = wholenumber(text)) return static_cast<std::uint32_t>(*n);
  std::string copy(text);
  int isfloat = 0;
  std::int32_t integer = 0;
  double real = 0;
  if (d.expression(true, copy.c_str(), isfloat, integer, real) == 0)
    return isfloat ? static_cast<std::uint32_t>(static_cast<std::int64_t>(real)) : static_cast<std::uint32_t>(integer);
  if (const SymbolRecord* s = d.core.syms.rensym(text)) return s->value;
  return std::nullopt;
}

CodeHit codehit(int column) {
  if (column >= 0 && column < 4) return {CodeHit::Place::event, 0};
  if (column >= firstunitcolumn && column < firstunitcolumn + 10) return {CodeHit::Place::opcode, column - firstunitcolumn};
  if (column >= codetextcolumn) return {CodeHit::Place::text, 0};
  return {};
}

std::optional<std::uint8_t> typenibble(std::uint8_t byte, int position, char ch) {
  int digit = digitvalue(ch);
  if (digit >= 16) return std::nullopt;
  if (position % 2 == 0) return static_cast<std::uint8_t>((byte & 0x0F) | digit << 4);
  return static_cast<std::uint8_t>((byte & 0xF0) | digit);
}

namespace {
// The Format items in the popups' order, with the item format and the monitor letter.
constexpr std::array<FormatCommand, 7> formatrows = {{
    {344, "%ac", 'c'},    // Character
    {352, "0b%z", 'b'},   // Binary
    {345, "0%ol", 'o'},   // Octal
    {346, "%l", 'd'},     // Decimal
    {347, "%ul", 'u'},    // Unsigned
    {348, "0x%hl", 'x'},  // Hexadecimal
    {349, "%p", 'S'},     // String
}};
}  // namespace

const FormatCommand* formatcommand(int command) {
  for (const FormatCommand& row : formatrows)
    if (row.command == command) return &row;
  return nullptr;
}

const FormatCommand* letterformat(char letter) {
  char key = letter == 'h' ? 'x' : letter == 's' ? 'S' : letter == 'C' ? 'c' : letter;
  if (key == 0) return nullptr;
  for (const FormatCommand& row : formatrows)
    if (row.letter == key) return &row;
  return nullptr;
}

namespace {

// The code a variable's value is read and written with: any pointer by the pointer code (its
// width in the derivation word), else the basic type code.
std::uint32_t valuecode(std::uint32_t type) {
  return debuginfo::topderivation(type) == debuginfo::kDvPointer ? static_cast<std::uint32_t>(debuginfo::kTcPointer) : type & 0xFF;
}

bool isfloating(std::uint32_t type) {
  std::uint32_t code = type & 0xFF;
  return debuginfo::topderivation(type) == debuginfo::kDvNone && code >= debuginfo::kTcFloat && code <= debuginfo::kTcLongDouble;
}

std::uint32_t firstderivation(const VarRecord& v) { return v.derivs.empty() ? 0 : v.derivs[0]; }

}  // namespace

std::string variableupdatetext(Debugger& d, const VarRecord& v, std::uint16_t address, std::uint8_t storage) {
  Debugger::TargetValue value = d.readvar(address, firstderivation(v), storage, valuecode(v.type));
  if (isfloating(v.type)) return Values::floattext(value.real);
  char text[64];
  if (debuginfo::topderivation(v.type) == debuginfo::kDvPointer)
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(value.integer));
  else
    std::snprintf(text, sizeof text, "%i", static_cast<int>(value.integer));
  return text;
}

bool updatevariable(Debugger& d, const VarRecord& v, std::uint16_t address, std::uint8_t storage,
                    const std::string& text, std::string_view first) {
  if (text == first) return false;
  const char* p = text.c_str();
  int error = 0;
  std::unique_ptr<ExprResult> result = d.xexpr(p, error, true);
  if (!result || error) return false;
  Debugger::TargetValue value;
  if (isfloating(v.type)) value.real = result->isfloat() ? result->data.real : result->data.integer;
  else value.integer = result->isfloat() ? static_cast<std::int32_t>(result->data.real) : result->data.integer;
  d.writevar(value, address, valuecode(v.type), storage, firstderivation(v));
  return true;
}

std::string afterequals(std::string_view answer) {
  std::size_t equals = answer.find('=');
  if (equals != std::string_view::npos) answer.remove_prefix(equals + 1);
  if (answer.ends_with('\n')) answer.remove_suffix(1);
  if (answer.ends_with('\r')) answer.remove_suffix(1);
  return std::string(answer);
}

}  // namespace kiv::dataviews
