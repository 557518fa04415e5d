// The command line's two passes: flags of the first pass, actions and the program file of
// the second, quoted arguments, the illegal option, and names too long for their fields.
#include "kiv/gui/model/startopts.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;
using Kind = OptionAction::Kind;

TEST(StartOptions, FirstPassSetsOnlyFlags) {
  struct Case {
    const char* line;
    bool quiet, startupWindow, normal;
  };
  const Case cases[] = {
      {"", false, true, true},
      {"-b prog.abs", false, false, true},
      {"-m -i \"my cmds.in\" prog.abs", false, false, false},
      // The quoted name is stepped over as a whole, so -v after it is still seen.
      {"-i \"a -b c.in\" -v", true, true, true},
      {"-i\"x.in\"-v", true, true, true},
      {"-p a|b -s s.ses -r -v", true, true, true},
      {"-x -v", false, true, true},       // an unknown letter ends the pass silently
      {"prog.abs -v", false, true, true}, // options stop at the first other text
      {"-v -", true, true, true},          // a lone '-' at the end
      {"-v -i", true, true, true},         // an argument missing at the end
  };
  for (const Case& c : cases) {
    StartFlags f;
    prescanoptions(c.line, f);
    EXPECT_EQ(f.quiet, c.quiet) << c.line;
    EXPECT_EQ(f.showstartupwindow, c.startupWindow) << c.line;
    EXPECT_EQ(f.startnormal, c.normal) << c.line;
  }
}

TEST(StartOptions, SecondPassActionsInOrder) {
  StartFlags f;
  OptionPass pass = runoptions("-m  -i\"my cmds.in\" -p |src -r -s s.ses  prog.abs -v", f);
  EXPECT_EQ(pass.error, "");
  EXPECT_EQ(pass.program, "prog.abs -v");  // "-v" after the file belongs to the load text
  EXPECT_FALSE(f.quiet);
  EXPECT_FALSE(f.startnormal);
  const std::vector<OptionAction> expected = {
      {Kind::startfile, "my cmds.in"},
      {Kind::sourcepath, "|src"},
      {Kind::command, "remote"},
      {Kind::command, "session /l s.ses"},
  };
  EXPECT_EQ(pass.actions, expected);
}

TEST(StartOptions, UnclosedQuoteRunsToTheEnd) {
  StartFlags f;
  OptionPass pass = runoptions("-i \"open ended", f);
  ASSERT_EQ(pass.actions.size(), 1u);
  EXPECT_EQ(pass.actions[0].text, "open ended");
  EXPECT_EQ(pass.program, "");
}

TEST(StartOptions, IllegalOptionReportsTheRestAndLoadsNothing) {
  StartFlags f;
  OptionPass pass = runoptions("-v -q foo prog.abs", f);
  EXPECT_EQ(pass.error, "Illegal Option: -q foo prog.abs");
  EXPECT_EQ(pass.program, "");
  EXPECT_TRUE(f.quiet);  // options before it took effect
  pass = runoptions("-", f);
  EXPECT_EQ(pass.error, "Illegal Option: -");
}

TEST(StartOptions, NamesTooLongForTheirFieldsAreRefused) {
  struct Case {
    std::string line;
    bool refused;
  };
  const Case cases[] = {
      {"-i " + std::string(kStartFileMax, 'a') + " p", false},
      {"-i " + std::string(kStartFileMax + 1, 'a') + " p", true},
      {"-s " + std::string(498, 's') + " p", false},
      {"-s " + std::string(499, 's') + " p", true},
  };
  for (const Case& c : cases) {
    StartFlags f;
    OptionPass pass = runoptions(c.line, f);
    EXPECT_EQ(!pass.error.empty(), c.refused) << c.line.size();
    if (c.refused) {
      EXPECT_TRUE(pass.actions.empty());
      EXPECT_EQ(pass.program, "");
    } else {
      EXPECT_EQ(pass.program, "p");
    }
  }
}

}  // namespace
