// The validator: everything a reader may rely on in a whole file, checked at once so a test
// sees every fault. The schema already holds the operand counts (decode fails on a short or
// unknown record); on top of it come the header's fixed bytes, the label range, where each
// record may stand and the order of a function group.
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
    {kRFunction, false}, {kRFunctionLines, false}, {kRFirstParam, true},
    {kRParamSize, false}, {kRFrame, true},         {kRFreeSlots, false},
};

void checklabels(const Record& r, std::vector<std::string>& faults) {
  auto fault = [&](std::int64_t label) {
    faults.push_back("offset " + std::to_string(r.offset) + ": " + std::string(recordrow(r.code)->name) +
                     ": label " + std::to_string(label) + " is not an odd number from 3 to 65535");
  };
  for (const Field& f : r.fields) {
    if (f.kind == 'L' && !oddlabel(f.number)) fault(f.number);
    if (f.kind == 'N' && f.name.label != 0 && !oddlabel(f.name.label)) fault(f.name.label);
    if (f.kind == 'D' || f.kind == 'R')
      for (const auto& c : f.cases)
        if (!oddlabel(c.second)) fault(c.second);
  }
}

}  // namespace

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
  for (const Record& r : file.records) {
    const RecordRow* row = recordrow(r.code);
    std::string where = "offset " + std::to_string(r.offset) + ": " + std::string(row->name);
    checklabels(r, faults);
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
  return faults;
}

}  // namespace ir
