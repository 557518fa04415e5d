// co05's routine table against the run-time library's written contract (runtime/CONTRACT.md).
//
// The optimizer removes a load before a call when it believes the routine does not read the
// register, and keeps a value in A or X across a call when it believes the routine keeps it.
// Both beliefs come from its routine table; this test reads the contract's tables and fails
// when the table is bolder than the contract: a register the routine takes but the table does
// not mark as used, or a register the table treats as kept that the contract does not keep.
// (Marking more as used or set than the contract says only costs code, and is allowed.)
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/routines.h"
#include "optimizer/context.h"
#include "optimizer/tables.h"

namespace {

struct Contract {
  std::string takes, returns, keeps;
  bool haskeeps = false;  // the routine's table has a "keeps" column
};

std::string readcontract() {
  std::ifstream in(HC05_TEST_DATA "/../../runtime/CONTRACT.md", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::string cell;
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|') {
      out.push_back(cell);
      cell.clear();
    } else if (row[i] != '`' && row[i] != '\r') {
      cell += row[i];
    }
  }
  return out;
}

std::vector<std::string> words(const std::string& text, const std::regex& word) {
  std::vector<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it) out.push_back(it->str());
  return out;
}

// The operation lists of the long and float entry families, from the paragraph after their table.
std::map<char, std::vector<std::string>> familyops(const std::string& text) {
  std::map<char, std::vector<std::string>> ops;
  std::size_t longs = text.find("Long operations (T = `l`):");
  std::size_t floats = text.find("Float operations (T = `f`):");
  std::size_t end = text.find("\n\n", floats);
  if (longs == std::string::npos || floats == std::string::npos) return ops;
  std::regex op("`([a-z]+)`");
  auto take = [&](std::size_t from, std::size_t to, char t) {
    std::string part = text.substr(from, to - from);
    for (std::sregex_iterator it(part.begin(), part.end(), op), stop; it != stop; ++it)
      if ((*it)[1] != std::string(1, t)) ops[t].push_back((*it)[1]);
  };
  take(longs, floats, 'l');
  take(floats, end, 'f');
  return ops;
}

// Every routine the contract's tables name, with its "takes" and "keeps" cells. A row whose
// takes are "the same" or "as ..." takes what the row above takes.
std::map<std::string, Contract> readroutines(const std::string& text) {
  std::map<std::string, Contract> routines;
  std::map<char, std::vector<std::string>> ops = familyops(text);
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> header;
  Contract above;
  std::regex name("c_[A-Za-z0-9_]+");
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] != '|') {
      header.clear();
      continue;
    }
    std::vector<std::string> row = cells(line);
    if (header.empty()) {
      header = row;
      continue;
    }
    auto column = [&](const char* title) -> std::string {
      for (std::size_t i = 0; i < header.size() && i < row.size(); ++i)
        if (header[i].find(title) != std::string::npos) return row[i];
      return {};
    };
    if (row.empty() || row[0].find("c_") == std::string::npos) continue;
    bool haskeeps = false;
    for (const std::string& title : header) haskeeps = haskeeps || title.find("keeps") != std::string::npos;
    Contract c{column("takes"), column("returns"), column("keeps"), haskeeps};
    if (c.takes.find("the same") != std::string::npos || c.takes.rfind(" as ", 0) == 0) c.takes = above.takes;
    above = c;
    for (const std::string& n : words(row[0], name)) {
      std::size_t t = n.find('T');
      if (t == std::string::npos) {
        routines[n] = c;
        continue;
      }
      for (char kind : {'l', 'f'})  // c_TOP, c_xTgOP ...: one entry per long and float operation
        for (const std::string& op : ops[kind]) routines[n.substr(0, t) + kind + n.substr(t + 1, n.size() - t - 3) + op] = c;
    }
  }
  return routines;
}

bool mentions(const std::string& text, const char* reg) {
  return std::regex_search(text, std::regex(std::string("(^|[^A-Za-z_])") + reg + "($|[^A-Za-z_])"));
}

TEST(RoutineContract, TableIsNoBolderThanTheContract) {
  std::string text = readcontract();
  ASSERT_FALSE(text.empty()) << "runtime/CONTRACT.md not found";
  std::map<std::string, Contract> contract = readroutines(text);
  ASSERT_GT(contract.size(), 100u) << "the contract's tables were not read";

  int checked = 0;
  for (const co05::RoutineEntry& row : co05::kRoutines) {
    auto found = contract.find(std::string(row.name));
    if (found == contract.end()) continue;  // a routine outside the library: its calls stay in place
    ++checked;
    const Contract& c = found->second;
    SCOPED_TRACE(std::string(row.name) + " takes \"" + c.takes + "\" keeps \"" + c.keeps + "\"");
    EXPECT_TRUE(!mentions(c.takes, "A") || (row.used & co05::rA)) << "A is taken but not marked as used";
    EXPECT_TRUE(!mentions(c.takes, "X") || (row.used & co05::rX)) << "X is taken but not marked as used";
    EXPECT_TRUE((row.set & co05::rA) || mentions(c.keeps, "A")) << "A is treated as kept";
    EXPECT_TRUE((row.set & co05::rX) || mentions(c.keeps, "X")) << "X is treated as kept";
  }
  EXPECT_GT(checked, 100);
}

// Where the optimizer treats a register as changed that the contract keeps: cautious, costing
// code only, and listed here so that a change on either side shows. c_getl and c_putl are not
// among them: they keep X, and the optimizer keeps a value in X across them.
constexpr std::string_view kCautious[] = {
    "X:c_bitf0 X:c_bitf1 X:c_putb X:c_putw A:c_putw",
    "X:c_eewrc A:c_eewrc X:c_eewrl X:c_eewrw A:c_eewrw",
    "X:c_fadd X:c_fdiv X:c_fgadd X:c_fgdiv X:c_fgmul X:c_fgneg X:c_fgsub X:c_fmul X:c_fsub",
    "X:c_xfadd X:c_xfdiv X:c_xfgadd X:c_xfgdiv X:c_xfgmul X:c_xfgneg X:c_xfgsub X:c_xfmul X:c_xfsub",
    "X:c_ldiv X:c_lmod X:c_lmul X:c_ludv X:c_lumd X:c_xldiv X:c_xlgmul X:c_xlmod X:c_xlmul X:c_xludv X:c_xlumd",
};

TEST(RoutineContract, TableIsAsCautiousAsListed) {
  std::map<std::string, Contract> contract = readroutines(readcontract());
  std::set<std::string> cautious, listed;
  for (const co05::RoutineEntry& row : co05::kRoutines) {
    auto found = contract.find(std::string(row.name));
    if (found == contract.end()) continue;
    if ((row.set & co05::rX) && mentions(found->second.keeps, "X")) cautious.insert("X:" + std::string(row.name));
    if ((row.set & co05::rA) && mentions(found->second.keeps, "A")) cautious.insert("A:" + std::string(row.name));
  }
  for (std::string_view line : kCautious) co05::eachword(line, [&](std::string_view w) { listed.insert(std::string(w)); });
  EXPECT_EQ(cautious, listed);
  EXPECT_FALSE(cautious.count("X:c_getl") || cautious.count("X:c_putl"));
}

// The code generator's own table of what each routine keeps, which decides whether a value in
// hand survives a template's call: each bit it claims the contract must give. c_reg is kept by
// every routine outside the c_i... and c_u... families that does not return in it; a routine
// whose table says what it does, not what it keeps (the calls), keeps nothing.
TEST(RoutineContract, CodeGeneratorKeepsWhatTheContractKeeps) {
  std::map<std::string, Contract> contract = readroutines(readcontract());
  struct Bit {
    std::uint8_t keep;
    const char* name;
  };
  const Bit bits[] = {
      {cg05::kKeepsA, "A"}, {cg05::kKeepsX, "X"}, {cg05::kKeepsH, "c_h"}, {cg05::kKeepsReg, "c_reg"}, {cg05::kKeepsLreg, "c_lreg"},
  };
  int checked = 0;
  for (const cg05::RoutineGroup& group : cg05::kRoutineKeeps)
    co05::eachword(group.names, [&](std::string_view bare) {
      std::string name = "c_" + std::string(bare);
      auto found = contract.find(name);
      ASSERT_NE(found, contract.end()) << name << " is not in the contract";
      const Contract& c = found->second;
      ++checked;
      for (const Bit& bit : bits) {
        bool kept = mentions(c.keeps, bit.name);
        if (bit.keep == cg05::kKeepsReg && c.haskeeps && !kept)
          kept = !name.starts_with("c_i") && !name.starts_with("c_u") && !mentions(c.returns, "c_reg");
        EXPECT_EQ((group.keeps & bit.keep) != 0, kept) << name << " keeps " << bit.name << ": contract \"" << c.keeps << "\"";
      }
    });
  EXPECT_GT(checked, 100);
}

// The reader itself on the rows that need care: a family expanded, "the same", and a routine
// that takes A only through "X:A".
TEST(RoutineContract, ReaderExpandsFamiliesAndRepeats) {
  std::map<std::string, Contract> contract = readroutines(readcontract());
  ASSERT_TRUE(contract.count("c_xlgumd"));
  EXPECT_EQ(contract["c_xlgumd"].keeps, contract["c_lgadd"].keeps);
  EXPECT_TRUE(mentions(contract["c_udiv"].takes, "A"));
  EXPECT_TRUE(mentions(contract["c_xtol"].takes, "A"));
  EXPECT_TRUE(mentions(contract["c_xtol"].takes, "X"));
  EXPECT_FALSE(mentions(contract["c_lneg"].takes, "X"));
}

}  // namespace
