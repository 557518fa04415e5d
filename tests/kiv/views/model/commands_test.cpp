// The command lines of the step and go dialogs, the event editors, the popups, the clicks
// and keys of the views and the project browser; the checks before them; and free text
// that the command language would read as something else, refused.
#include "kiv/views/model/commands.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::views;

// Each row fills StepGoFields by position: function, file, line, count, address. An empty error
// string means the check passes. A file and line together with an address conflict, and "0x2g" is
// refused because g is no hexadecimal digit.
TEST(StepGoDialogs, ChecksOnOk) {
  struct Case {
    int item;
    StepGoFields f;
    const char* error;
  };
  // The two entry items need a function: a file alone still counts as missing for itemsteptoentry,
  // while "init" alone is enough for itemgotoentry.
  const Case cases[] = {
      {itemgotill, {"", "m.c", "12", "", "0x200"}, "Conflicting Specification"},
      {itemgotill, {"", "", "", "", "0x2g"}, "Wrong Address Specification"},
      {itemgotill, {}, "Missing Specification"},
      {itemgotill, {"", "", "", "", "0x200"}, ""},
      {itemstepuntil, {"", "", "", "5", ""}, ""},
      {itemsteptoentry, {"", "m.c", "", "", ""}, "Missing Specification"},
      {itemgotoentry, {"init", "", "", "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(checkstepgo(c.item, c.f), c.error) << c.item;
}

TEST(StepGoDialogs, CommandText) {
  struct Case {
    int item;
    StepGoFields f;
    // A line number for the entry items. With 33 the text ends in "init():33"; with no value the
    // colon stays and nothing follows it.
    std::optional<std::uint32_t> first;
    const char* text;
  };
  // The sixth field turns step into istep. A function takes "()" before the colon and a file does
  // not, a line alone keeps its leading colon (":7"), and the line text is copied as typed, so
  // "40:" keeps its own colon.
  const Case cases[] = {
      {itemgotill, {"", "", "", "", "0x200"}, {}, "go @0x200"},
      {itemstepuntil, {"", "", "", "10", ""}, {}, "step 10"},
      {itemstepuntil, {"", "", "", "5", "", true}, {}, "istep 5"},
      {itemstepuntil, {"main", "", "12", "", ""}, {}, "step main():12"},
      {itemstepuntil, {"", "io.c", "40", "", "", true}, {}, "istep io.c:40"},
      {itemgotill, {"", "io.c", "40:", "", ""}, {}, "go io.c:40:"},
      {itemgotill, {"", "", "7", "", ""}, {}, "go :7"},
      {itemgotoentry, {"init", "", "", "", ""}, 33u, "go init():33"},
      {itemsteptoentry, {"init", "", "", "", ""}, {}, "step init():"},
  };
  for (const Case& c : cases) {
    Command cmd = stepgocommand(c.item, c.f, c.first);
    EXPECT_TRUE(cmd.ok()) << cmd.error;
    EXPECT_EQ(cmd.text, c.text);
  }
}

TEST(CodeEventEditor, ChecksAndCommands) {
  struct Case {
    CodeEventFields f;
    // Tells the check whether the address text names a symbol: "counter" passes with true, whereas
    // "count" with false is an incorrect address.
    bool symbol;
    const char* text;
    const char* error;
  };
  // The fields are the watch flag, count, function, file, address, start, end and action. The
  // texts are compared exactly, blanks included: an empty count still leaves its blank, which
  // gives "break  file.c:" two of them, and the braces are written even with no action.
  const Case cases[] = {
      {{false, "3", "main", "", "", "12", "20", ""}, false, "break /C:3 main():12:20 {}", ""},
      {{false, "", "", "file.c", "", "", "", ""}, false, "break  file.c: {}", ""},
      {{false, "", "", "", "0x1000", "", "", ""}, false, "break  @0x1000 {}", ""},
      {{true, "", "", "", "counter", "", "", "print"}, true, "watch   counter {print}", ""},
      {{false, "", "f", "", "", "4", "", "go;print x"}, false, "break  f():4 {go;print x}", ""},
      {{false, "", "", "", "", "", "", ""}, false, "", "Missing Specification"},
      {{false, "", "f", "", "0x10", "", "", ""}, false, "", "Illegal Address AND File/Func Specification"},
      {{false, "", "", "", "0x10", "1", "", ""}, false, "", "Illegal Address AND Start/End Specification"},
      {{false, "", "f", "", "", "", "9", ""}, false, "", "Missing START specification"},
      {{false, "", "", "", "count", "", "", ""}, false, "", "Incorrect Address Specification"},
      // Free text that would end the command or its block early.
      {{false, "", "f", "", "", "", "", "x}; del"}, false, "", "Illegal action \"x}; del\""},
      {{false, "", "f;del", "", "", "", "", ""}, false, "", "Illegal name \"f;del\""},
      {{false, "", "", "a b.c", "", "", "", ""}, false, "", "Illegal name \"a b.c\""},
      {{false, "", "f", "", "", "1\n", "", ""}, false, "", "Illegal name \"1\n\""},
  };
  // Text and error are both compared in each row, so a refused command must also leave its text
  // empty, and an accepted one must leave its error empty.
  for (const Case& c : cases) {
    Command cmd = codeeventcommand(c.f, c.symbol);
    EXPECT_EQ(cmd.text, c.text);
    EXPECT_EQ(cmd.error, c.error);
  }
  // Each field here would pass by itself; it is the 1100 characters of the action that push the
  // whole command over the length limit.
  CodeEventFields huge{false, "", "f", "", "", "1", "", std::string(1100, 'x')};
  EXPECT_EQ(codeeventcommand(huge, false).error, "Command too long");
}

// The first argument chooses dwatch over dbreak. As with code events, an empty count leaves a
// second blank before the name.
TEST(DataEventEditor, Command) {
  EXPECT_EQ(dataeventcommand(false, "2", "speed", "").text, "dbreak /T:A /C:2 speed {}");
  EXPECT_EQ(dataeventcommand(true, "", "s.count", "print s").text, "dwatch /T:A  s.count {print s}");
  // A lone opening brace as the action would leave the block unbalanced, so it is refused.
  EXPECT_FALSE(dataeventcommand(false, "", "x", "{").ok());
  EXPECT_EQ(suspendcommand(7), "break /s 7");
}

TEST(EventItems, PopupCommands) {
  // The flag matters for itemonoff: true gives "/s", the same form suspendcommand builds, and
  // false gives "/a". itemshow has no command line of its own and returns an empty text.
  EXPECT_EQ(eventitemcommand(itemonoff, 3, true), "break /s 3");
  EXPECT_EQ(eventitemcommand(itemonoff, 3, false), "break /a 3");
  EXPECT_EQ(eventitemcommand(itemdelete, 12, true), "del /e 12");
  EXPECT_EQ(eventitemcommand(itemshow, 12, true), "");
}

TEST(ViewClicks, LineNumberAndAddress) {
  struct Case {
    int keys;
    bool w;
    const char* text;
  };
  // The click passes two line numbers, 10 and 14. Plain clicks must use the first for break or
  // watch, and clicks with Ctrl or Shift the second for go or step; different values show a
  // mix-up.
  const Case cases[] = {
      {0, false, "break m.c:10"}, {0, true, "watch m.c:10"}, {keyctrl, false, "go m.c:14"}, {keyshift, false, "step m.c:14"},
  };
  for (const Case& c : cases) EXPECT_EQ(lineclickcommand("m.c", 10, 14, c.keys, c.w).text, c.text) << c.keys;
  // The file name goes into the command unquoted, so a semicolon in it would start a second
  // command.
  EXPECT_FALSE(lineclickcommand("a;b.c", 1, 1, 0, false).ok());
  // The command language reads a number after "@" in C notation, so the address says 0x.
  EXPECT_EQ(addressclickcommand(0x1A0, false), "break @0x1a0");
  EXPECT_EQ(addressclickcommand(0x1A0, true), "watch @0x1a0");
}

TEST(ViewKeys, SourceAndDisassembly) {
  struct Case {
    char key;
    bool running;
    std::optional<std::string> source, disassembly;
  };
  // No value and an empty string are different results here: 'x' gives no value in both views,
  // while 'w' gives an empty string in both. The disassembly function is not told whether the
  // program runs, so 's' gives "istep" there even in the running row.
  const Case cases[] = {
      {'g', false, "go", "go"},        {'G', false, "go", "tgo"},  {'s', false, "step", "istep"},
      {'s', true, "", "istep"},        {'o', false, "ostep", {}},  {'i', true, {}, "istep"},
      {'w', false, "", ""},            {'b', false, {}, ""},       {'x', false, {}, {}},
  };
  for (const Case& c : cases) {
    std::optional<std::string> want = c.source;
    // Only the 's' row with running set is changed: its empty source text becomes no value. The
    // 'w' row is not running and keeps its empty string.
    if (c.running && want == "") want.reset();  // a step while running beeps
    EXPECT_EQ(sourcekeycommand(c.key, c.running), want) << c.key;
    EXPECT_EQ(disassemblykeycommand(c.key), c.disassembly) << c.key;
  }
}

TEST(WordPopups, EvaluateAndUpdate) {
  // The prefix brings its own separator, so "eval &" joins the name with no blank between them.
  EXPECT_EQ(evalcommand("eval &", "main():i").text, "eval &main():i");
  EXPECT_EQ(formatevalcommand('x', "s.count").text, "eval /x s.count");
  // A format of 0 leaves the switch out altogether.
  EXPECT_EQ(formatevalcommand(0, "c").text, "eval c");
  EXPECT_EQ(updatecommand("s.count", "5").text, "updat s.count=5");
  EXPECT_EQ(updatecommand("msg", "\"a;b\"").text, "updat msg=\"a;b\"");  // inside a string
  // Outside a string the semicolon would end the updat command and run "go" as another one. An
  // unclosed string and a line break in a name are refused as well.
  EXPECT_FALSE(updatecommand("x", "1; go").ok());
  EXPECT_FALSE(updatecommand("x", "\"open").ok());
  EXPECT_FALSE(evalcommand("eval ", "x\ny").ok());
  struct Case {
    const char* captured;
    const char* field;
  };
  // The answer is what follows the first "=", so "a=b=c" gives "b=c". The blank after the sign is
  // kept, the line end is cut whether "\n" or "\r\n", and a text without "=" gives an empty
  // answer.
  const Case answers[] = {{"c = 'a' (97)\n", " 'a' (97)"}, {"x = 0x10\r\n", " 0x10"}, {"error\n", ""}, {"", ""}, {"a=b=c", "b=c"}};
  for (const Case& c : answers) EXPECT_EQ(answerafterequals(c.captured), c.field) << c.captured;
}

TEST(ProjectBrowser, PopupCommands) {
  EXPECT_EQ(functionitemcommand(992, "main", 4).text, "xref main()");
  EXPECT_EQ(functionitemcommand(993, "main", 4).text, "break /e main()");
  EXPECT_EQ(functionitemcommand(994, "main", 4).text, "go main():4");
  EXPECT_FALSE(functionitemcommand(990, "main", 4).ok());
  EXPECT_EQ(variableitemcommand(997, "s.inner.x").text, "eval s.inner.x");
  EXPECT_EQ(variableitemcommand(998, "s.inner.x").text, "monit s.inner.x");
  EXPECT_EQ(variableitemcommand(996, "g").text, "xref g");
  // The file name is put before the variable with a colon; when it is empty the colon goes too.
  // The items 1000, 1001 and 1002 differ in the letter after "/t:".
  EXPECT_EQ(databreaktext(1000, "m.c", "s.x").text, "/t:a m.c:s.x");
  EXPECT_EQ(databreaktext(1001, "", "s.x").text, "/t:r s.x");
  EXPECT_EQ(databreaktext(1002, "m.c", "g").text, "/t:w m.c:g");
  EXPECT_FALSE(databreaktext(999, "m.c", "g").ok());
}

}  // namespace
