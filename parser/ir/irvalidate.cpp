// The validator: everything a reader may rely on in a whole file, checked at once so a test
// sees every fault. The schema already holds the operand counts (decode fails on a short or
// unknown record); on top of it come the header's fixed bytes, the label range, the ranges of
// values (which the code generator's reader checks too, record by record), where each record
// may stand and the order of a function group.
#include <algorithm>
#include <cstdint>
#include <map>

#include "parser/ir/irformat.h"

namespace ir {

namespace {

bool oddlabel(std::int64_t label) { return label >= 3 && label <= 0xFFFF && (label & 1) == 1; }

// The fixed head of a function group, in order; [optional] steps may be missing.
struct GroupStep {
  RecordCode code;
  bool optional;
};
constexpr GroupStep kGroupHead[] = {
    {kRFunction, false},
    {kRFunctionLines, false},
    {kRFirstParam, true},
    {kRParamSize, false},
    {kRFrame, true},
    {kRFreeSlots, false},
};

void checklabels(const Record& r, std::vector<std::string>& faults) {
  auto fault = [&](std::int64_t label) {
    faults.push_back("offset " + std::to_string(r.offset) + ": " + std::string(recordrow(r.code)->name) +
                     ": label " + std::to_string(label) + " is not an odd number from 3 to 65535");
  };
  for (const Field& f : r.fields) {
    if (f.kind == 'L' && !oddlabel(f.number)) fault(f.number);
    // A name with a text may carry a function number (an absolute-address object of a
    // function body), which is even; a bare label is always a label number.
    if (f.kind == 'N' && !f.name.hastext && f.name.label != 0 && !oddlabel(f.name.label)) fault(f.name.label);
    if (f.kind == 'D' || f.kind == 'R')
      for (const auto& c : f.cases)
        if (!oddlabel(c.second)) fault(c.second);
  }
}

// Fields whose values the format restricts to a set: sizes and slot masks.
struct ValueRule {
  RecordCode code;
  std::size_t field;
  std::int64_t allowed[4];  // the values allowed; 0 ends the list (a rule that allows 0 lists it first)
  std::string_view what;
};
constexpr ValueRule kValueRules[] = {
    {kRFreeSlots, 0, {0, 4, 8, 12}, "free slots (0, 4, 8 or 12)"},
    {kRReal, 0, {2, 4, 8}, "floating size (2, 4 or 8)"},
    {kRInt, 0, {1, 2, 4}, "integer size (1, 2 or 4)"},
    {kRSwitchHead, 4, {1, 2, 4}, "switch value size (1, 2 or 4)"},
    {kRFirstParam, 1, {0, 4, 8, 12}, "register cells (0, 4, 8 or 12)"},
    {kRRegParam, 0, {4, 8}, "register slot (4 or 8)"},
};

// Fields whose values lie in a span: extents and sizes of the target's 64 KB.
struct SpanRule {
  RecordCode code;
  std::size_t field;
  std::int64_t low, high;
  std::string_view what;
};
constexpr SpanRule kSpanRules[] = {
    {kRFrame, 0, -0xFFFF, -1, "frame extent (-65535 to -1)"},
    {kRReserve, 0, 0, 0xFFFF, "reservation (0 to 65535)"},
    {kRParamSize, 0, 0, 0xFFFF, "parameter size (0 to 65535)"},
    {kRRegParam, 1, 0, 0xFFFF, "parameter offset (0 to 65535)"},
};

// The values a number of `size` bytes holds, signed or unsigned.
bool fits(std::int64_t value, std::int64_t size) {
  if (size >= 4) return true;
  std::int64_t span = std::int64_t{1} << (8 * size);
  return value >= -span / 2 && value < span;
}

std::string bytes(std::int64_t size) { return std::to_string(size) + (size == 1 ? " byte" : " bytes"); }

std::string at(std::size_t offset, RecordCode code) {
  return "offset " + std::to_string(offset) + ": " + std::string(recordrow(code)->name);
}

std::optional<std::string> typefault(const TypeDesc& t) {
  int unit = t.code == kTBits8 ? 8 : t.code == kTBits16 ? 16 : t.code == kTBits32 ? 32 : 0;
  if (unit) {
    bool bitvariable = t.code == kTBits8 && t.bitoffset == 0 && t.width == 0;
    if (!bitvariable && (t.width == 0 || t.bitoffset + t.width > unit))
      return "bit-field of " + std::to_string(t.width) + " bits at bit " + std::to_string(t.bitoffset) +
             " in a unit of " + std::to_string(unit) + " bits";
  }
  if (t.code == kTRecord && (t.size < 0 || t.size > 0xFFFF)) return "record size " + std::to_string(t.size) + " (0 to 65535)";
  return std::nullopt;
}

std::optional<std::string> treefault(const Node& n) {
  if (auto fault = typefault(n.type)) return fault;
  if (n.code == kXLeaf) {
    constexpr std::uint8_t kinds[] = {0, 1, 2, 3, 4, 8, 12, 16, 32, 160};
    if (std::find(std::begin(kinds), std::end(kinds), n.cls) == std::end(kinds))
      return "storage kind " + std::to_string(n.cls) + " of a leaf";
    if (n.memory > 1) return "address level " + std::to_string(n.memory) + " of a leaf (0 or 1)";
    bool place = n.name.hastext || n.name.label != 0 || n.cls != 0 || n.memory != 0;
    if (place && !offsetfits(n.value))
      return "offset " + std::to_string(n.value) + " of a leaf (-" + std::to_string(kOffsetLimit) + " to " +
             std::to_string(kOffsetLimit) + ")";
  }
  for (const Node& o : n.operands)
    if (auto fault = treefault(o)) return fault;
  return std::nullopt;
}

std::optional<std::string> fieldsfault(const Record& r, int& switchsize) {
  for (const ValueRule& rule : kValueRules) {
    if (rule.code != r.code) continue;
    std::int64_t v = r.fields[rule.field].number;
    bool ok = false;
    for (std::size_t i = 0; i < std::size(rule.allowed); ++i)
      if (rule.allowed[i] == v && (v != 0 || i == 0)) ok = true;
    if (!ok) return std::to_string(v) + " is no " + std::string(rule.what);
  }
  for (const SpanRule& rule : kSpanRules) {
    if (rule.code != r.code) continue;
    std::int64_t v = r.fields[rule.field].number;
    if (v < rule.low || v > rule.high) return std::to_string(v) + " is no " + std::string(rule.what);
  }
  if (r.code == kRInt && !fits(r.fields[1].number, r.fields[0].number))
    return "integer " + std::to_string(r.fields[1].number) + " does not fit in " + bytes(r.fields[0].number);
  if (r.code == kRSwitchHead) switchsize = static_cast<int>(r.fields[4].number);
  for (const Field& f : r.fields) {
    if (f.kind == 't')
      if (auto fault = typefault(f.type)) return fault;
    if (f.kind == 'x')
      if (auto fault = treefault(f.tree)) return fault;
    if (f.kind == 'D' && !f.cases.empty() && switchsize &&
        (!fits(f.cases[0].first, switchsize) ||
         !fits(f.cases[0].first + static_cast<std::int64_t>(f.cases.size()) - 1, switchsize)))
      return "case values from " + std::to_string(f.cases[0].first) + " do not fit in the switch's " + bytes(switchsize);
    if (f.kind == 'R' && switchsize)
      for (const auto& c : f.cases)
        if (!fits(c.first, switchsize))
          return "case value " + std::to_string(c.first) + " does not fit in the switch's " + bytes(switchsize);
  }
  if (r.code == kRSwitchEnd || (r.code != kRDense && r.code != kRCases && r.code != kRSwitchHead)) switchsize = 0;
  return std::nullopt;
}

void checkvalues(const Record& r, int& switchsize, std::vector<std::string>& faults) {
  if (auto fault = rangefault(r, switchsize)) faults.push_back(*fault);
}

// Records that place a label, and which of their fields is the label; every other label field
// of a function's records refers to a label that the same function must place.
struct Placement {
  RecordCode code;
  std::size_t field;
};
constexpr Placement kPlacements[] = {
    {kRLabel, 0},
    {kRCaseLabel, 0},
    {kRSwitchHead, 1},
    {kRPoolLabel, 2},
    {kRDbgLabel, 1},
};

// The labels of a unit: where each is placed, and who refers to them.
struct LabelUse {
  std::map<std::int64_t, std::size_t> placed;       // label -> offset of its placement
  std::vector<std::pair<std::int64_t, std::size_t>> jumps;  // of the open function
  std::vector<std::pair<std::int64_t, std::size_t>> data;   // pool and debug labels of the unit
};

// Leaves naming a label without a text refer to a pool constant.
void poolrefs(const Node& n, std::size_t offset, LabelUse& use) {
  if (n.code == kXLeaf && !n.name.hastext && n.name.label != 0) use.data.emplace_back(n.name.label, offset);
  for (const Node& o : n.operands) poolrefs(o, offset, use);
}

void uselabels(const Record& r, LabelUse& use, std::vector<std::string>& faults) {
  std::size_t placefield = SIZE_MAX;
  for (const auto& p : kPlacements)
    if (p.code == r.code) placefield = p.field;
  for (std::size_t i = 0; i < r.fields.size(); ++i) {
    const Field& f = r.fields[i];
    std::int64_t label = f.kind == 'L' ? f.number : f.kind == 'N' && !f.name.hastext ? f.name.label : 0;
    if (i == placefield) {
      if (!label) continue;
      auto [it, fresh] = use.placed.emplace(label, r.offset);
      if (!fresh)
        faults.push_back(at(r.offset, static_cast<RecordCode>(r.code)) + ": label " + std::to_string(label) +
                         " placed again (first at offset " + std::to_string(it->second) + ")");
    } else if (f.kind == 'L') {
      use.jumps.emplace_back(label, r.offset);
    } else if (f.kind == 'N' && label) {
      use.data.emplace_back(label, r.offset);
    } else if (f.kind == 'D' || f.kind == 'R') {
      for (const auto& c : f.cases) use.jumps.emplace_back(c.second, r.offset);
    } else if (f.kind == 'x') {
      poolrefs(f.tree, r.offset, use);
    }
  }
}

void unplaced(const std::vector<std::pair<std::int64_t, std::size_t>>& refs, const LabelUse& use,
              const char* what, std::vector<std::string>& faults) {
  for (const auto& [label, offset] : refs)
    if (oddlabel(label) && !use.placed.count(label))
      faults.push_back("offset " + std::to_string(offset) + ": label " + std::to_string(label) + " is never placed " +
                       what);
}

// A switch's records after its header: dense tables, the remaining cases, the end.
enum class SwitchStep : std::uint8_t { none, tables, end };

}  // namespace

std::optional<std::string> rangefault(const Record& record, int& switchsize) {
  auto fault = fieldsfault(record, switchsize);
  if (!fault) return std::nullopt;
  return at(record.offset, static_cast<RecordCode>(record.code)) + ": " + *fault;
}

std::vector<std::string> validate(std::string_view bytes) {
  std::vector<std::string> faults;
  File file;
  std::string error;
  if (!decode(bytes, file, error)) {
    faults.push_back(error);
    return faults;
  }
  const Header& h = file.header;
  if (h.target & kBadTargetBits) faults.push_back("header: bad target byte");
  if (!(h.options & kOptFloatDouble) || !(h.options & kOptNoPromotion) || (h.options & 0xF0))
    faults.push_back("header: bad option bits");
  if (h.version != kVersionMark) faults.push_back("header: bad version mark");
  if (h.configuration > kConfiguration) faults.push_back("header: bad configuration");
  if (h.strings.size() < 3) faults.push_back("header: program name, version and date expected");

  bool infunction = false;
  std::size_t step = 0;  // next step of the group head to expect
  LabelUse labels;
  SwitchStep sw = SwitchStep::none;
  int switchsize = 0;
  for (const Record& r : file.records) {
    const RecordRow* row = recordrow(r.code);
    std::string where = "offset " + std::to_string(r.offset) + ": " + std::string(row->name);
    checklabels(r, faults);
    checkvalues(r, switchsize, faults);
    uselabels(r, labels, faults);
    if (sw == SwitchStep::tables && r.code != kRDense && r.code != kRCases)
      faults.push_back(where + ": dense or cases expected after a switch header");
    if (sw == SwitchStep::end && r.code != kRSwitchEnd) faults.push_back(where + ": endswitch expected");
    if (sw == SwitchStep::none && (r.code == kRDense || r.code == kRCases || r.code == kRSwitchEnd))
      faults.push_back(where + ": outside a switch");
    sw = r.code == kRSwitchHead ? SwitchStep::tables
         : r.code == kRDense    ? (sw == SwitchStep::tables ? SwitchStep::tables : SwitchStep::none)
         : r.code == kRCases    ? (sw == SwitchStep::tables ? SwitchStep::end : SwitchStep::none)
                                : SwitchStep::none;
    if (r.code == kREndFunction) {
      unplaced(labels.jumps, labels, "in its function", faults);
      labels.jumps.clear();
    }
    if (infunction && step < std::size(kGroupHead)) {
      while (step < std::size(kGroupHead) && kGroupHead[step].optional && kGroupHead[step].code != r.code) ++step;
      if (step < std::size(kGroupHead) && kGroupHead[step].code == r.code) {
        ++step;
        continue;
      }
      if (step < std::size(kGroupHead)) {
        faults.push_back(where + ": " + std::string(recordrow(kGroupHead[step].code)->name) + " expected");
        step = std::size(kGroupHead);
      }
    }
    if (r.code == kRFunction) {
      if (infunction) faults.push_back(where + ": function inside a function");
      infunction = true;
      step = 1;
      continue;
    }
    if (r.code == kREndFunction) {
      if (!infunction) faults.push_back(where + ": outside a function");
      infunction = false;
      continue;
    }
    if (row->place == Place::function && !infunction) faults.push_back(where + ": outside a function");
    if (row->place == Place::outside && infunction) faults.push_back(where + ": inside a function");
    for (const Field& f : r.fields)
      if (f.kind == 'n' && (f.number & kLoopMark) && r.code != kRLabel)
        faults.push_back(where + ": line " + std::to_string(f.number) + " has the loop mark");
  }
  if (infunction) faults.push_back("end of file inside a function");
  unplaced(labels.data, labels, "in the unit", faults);
  return faults;
}

}  // namespace ir
