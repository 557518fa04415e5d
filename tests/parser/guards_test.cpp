// Guarded headers: a header whose whole text is one #ifndef group is skipped while its macro
// is defined, and the run's outcome is the one of reading it each time. Each case runs with
// the skipping on and off under several option sets and must give the same status, output,
// diagnostics and files; the count of the skips shows which headers were taken for guarded.
#include <gtest/gtest.h>

#include "tests/parser/cptest.h"

namespace {

using cptest::runcp05;

struct GuardCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string source;
  long skips;    // with -e, compiled, and -md
  long crskips;  // with -e -cr (a line outside the group writes a line mark there)
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

// Four includes: the first compiles the header, the second (its macro defined) is the read
// watched, the last two are skipped.
std::string fourtimes(const std::string& include, const std::string& names = "v") {
  std::string s;
  for (int i = 0; i < 4; ++i) s += include + "\nint " + names + std::to_string(i) + " = __LINE__;\n";
  return s;
}

const std::string kGuarded = "#ifndef H_H\n#define H_H\nint h;\n#endif\n";

std::vector<GuardCase> cases() {
  const std::string inc = fourtimes("#include \"h.h\"");
  return {
      {"#ifndef", {{"h.h", kGuarded}}, inc, 2, 2},
      {"#if !defined(G)", {{"h.h", "#if !defined(H_H)\n#define H_H\nint h;\n#endif\n"}}, inc, 2, 2},
      {"#if !defined G", {{"h.h", "#if !defined H_H\n#define H_H\nint h;\n#endif\n"}}, inc, 2, 2},
      {"comments and blank lines around the group",
       {{"h.h", "/* the header\n   of h */\n\n#ifndef H_H /* guard */\n#define H_H\nint h;\n#endif // H_H\n\n// end\n"}}, inc, 2, 0},
      {"a comment that ends on the #ifndef line", {{"h.h", "/* a\n */ #ifndef H_H\n#define H_H\nint h;\n#endif\n"}}, inc, 2, 0},
      {"nested groups, #else and #elif inside",
       {{"h.h", "#ifndef H_H\n#define H_H\n#if 1\nint h;\n#elif 2\n#else\nint g;\n#endif\n#ifdef Q\n#endif\n#endif\n"}}, inc, 2, 2},
      {"CR LF lines and no newline at the end", {{"h.h", "#ifndef H_H\r\n#define H_H\r\nint h;\r\n#endif"}}, inc, 2, 2},
      {"found along the include path", {{"inc/h.h", kGuarded}}, fourtimes("#include <h.h>"), 2, 2},
      // Not guarded: each include reads the header.
      {"#else of the group", {{"h.h", "#ifndef H_H\n#define H_H\nint h;\n#else\nint again;\n#endif\n"}}, inc, 0, 0},
      {"#elif of the group", {{"h.h", "#ifndef H_H\n#define H_H\nint h;\n#elif X\nint again;\n#endif\n"}},
       "#define X 0\n" + inc + "#undef X\n#define X 1\n#include \"h.h\"\n", 0, 0},
      {"text after the group", {{"h.h", "#ifndef H_H\n#define H_H\nint h;\n#endif\nint after;\n"}}, inc, 0, 0},
      {"a directive before the group", {{"h.h", "#define B 1\n#ifndef H_H\n#define H_H\nint h;\n#endif\n"}}, inc, 0, 0},
      {"two groups", {{"h.h", "#ifndef H_H\n#define H_H\n#endif\n#ifndef I_H\n#define I_H\nint i;\n#endif\n"}}, inc, 0, 0},
      {"the group closed by an #endif too many",
       {{"h.h", "#ifndef H_H\n#define H_H\nint h;\n#endif\n#endif\n"}}, "#if 1\n" + inc + "#endif\n", 0, 0},
      {"a last line that joins the next", {{"h.h", "#ifndef H_H\n#define H_H\nint h;\n#endif\\\n"}}, inc, 0, 0},
      {"a comment left open", {{"h.h", "#ifndef H_H\n#define H_H\nint h;\n#endif\n/* open\n"}}, inc, 0, 0},
      {"a message inside the skipped group", {{"h.h", "#ifndef H_H\n#define H_H\n#if 0\n#else\n#else\n#endif\n#endif\n"}}, inc, 0, 0},
      {"a macro that the group never defines", {{"h.h", "#ifndef H_H\nint h;\n#endif\n"}}, inc, 0, 0},
      // The macro undefined between includes: read again, then skipped again.
      {"#undef of the macro", {{"h.h", kGuarded}},
       inc + "#undef H_H\n#define h hh\n" + fourtimes("#include \"h.h\"", "w"), 5, 5},
      // Known by its path: each spelling is watched on its own.
      {"other spellings", {{"h.h", kGuarded}, {"d/x", ""}},
       "#include \"h.h\"\n#include \"./h.h\"\n#include \"d/../h.h\"\n#include \"h.h\"\n#include \"./h.h\"\n#include \"d/../h.h\"\n"
       "#include \"h.h\"\n#include \"./h.h\"\nint end = __LINE__;\n", 4, 4},
      {"its macro defined before the first include", {{"h.h", kGuarded}}, "#define H_H\n" + inc, 3, 3},
      // A #line number in force counts on with the lines skipped.
      {"#line in force", {{"h.h", kGuarded}}, "#line 100 \"renamed.c\"\n" + inc, 2, 2},
      // Inside an #asm block the header's lines are assembly text: read each time.
      {"#asm block", {{"h.h", kGuarded}}, "#include \"h.h\"\n#include \"h.h\"\n#asm\n#include \"h.h\"\n#include \"h.h\"\n#endasm\nint x;\n", 0, 0},
  };
}

class Guards : public testing::TestWithParam<GuardCase> {};

TEST_P(Guards, SkippingGivesTheOutcomeOfReading) {
  const GuardCase& c = GetParam();
  enum Count { skips, crskips, none };
  const std::pair<std::vector<std::string>, Count> optionsets[] = {
      {{"-e"}, skips},          {{"-e", "-cr"}, crskips},           {{"-o", "t.ir"}, skips},
      {{"-x", "-o", "t.ir"}, skips}, {{"-md", "-o", "t.o"}, skips}, {{"-e", "-ge"}, skips},
      {{"-e", "-sa"}, none},  // "//" is no comment there
  };
  for (auto [options, count] : optionsets) {
    options.push_back("-iinc");
    std::string shown;
    for (const std::string& o : options) shown += o + " ";
    long skips = -1;
    cp05::RunEnvironment skipping;
    skipping.guardskips = &skips;
    skipping.keepfailed = true;
    cp05::RunEnvironment reading;
    reading.skipguarded = false;
    reading.keepfailed = true;
    auto a = runcp05(c.source, options, c.files, skipping);
    auto b = runcp05(c.source, options, c.files, reading);
    EXPECT_EQ(a.status, b.status) << shown;
    EXPECT_EQ(a.out, b.out) << shown;
    EXPECT_EQ(a.err, b.err) << shown;
    EXPECT_TRUE(a.files == b.files) << shown;
    if (count != none) {
      EXPECT_EQ(skips, count == crskips ? c.crskips : c.skips) << shown;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Guards, testing::ValuesIn(cases()), [](const testing::TestParamInfo<GuardCase>& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

// A guarded header named like the output is refused at each include, skipped or read.
TEST(Guards, AHeaderNamedLikeTheOutputIsReportedAtEachInclude) {
  const std::string source = fourtimes("#include \"h.i\"");
  cp05::RunEnvironment reading;
  reading.skipguarded = false;
  auto a = runcp05(source, {"-e", "-o", "h.i"}, {{"h.i", kGuarded}});
  auto b = runcp05(source, {"-e", "-o", "h.i"}, {{"h.i", kGuarded}}, reading);
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.err, b.err);
  EXPECT_EQ(std::count(a.err.begin(), a.err.end(), '\n'), 4) << a.err;
  EXPECT_EQ(a.files, b.files);
}

}  // namespace
