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
#include <sstream>
#include <string>
#include <vector>

#include "optimizer/context.h"
#include "optimizer/tables.h"

namespace {

struct Contract {
  std::string takes, keeps;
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
    Contract c{column("takes"), column("keeps")};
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
