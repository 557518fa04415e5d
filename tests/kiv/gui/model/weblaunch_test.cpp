// The web-site item's browser command: the program named in full (quoted paths never cut at
// a '-' or a blank, bare paths with blanks kept to their ".exe"), the browser's own options
// dropped, the address in place of "%1" or after the arguments.
#include "kiv/gui/model/weblaunch.h"

#include <gtest/gtest.h>

namespace {

using namespace kiv::shell;

TEST(WebLaunch, BrowserCommands) {
  struct Case {
    const char* command;
    const char* program;
    const char* line;
  };
  const char* url = "http://h/";
  const Case cases[] = {
      {"\"C:\\Program Files\\Web-Browser\\web.exe\" -nohome",
       "C:\\Program Files\\Web-Browser\\web.exe", "\"C:\\Program Files\\Web-Browser\\web.exe\" \"http://h/\""},
      {"\"C:\\Program Files\\My Browser\\b.exe\" -osint -url \"%1\"",
       "C:\\Program Files\\My Browser\\b.exe", "\"C:\\Program Files\\My Browser\\b.exe\" -osint \"http://h/\""},
      {"\"C:\\x\\b.exe\" \"%1\"", "C:\\x\\b.exe", "\"C:\\x\\b.exe\" \"http://h/\""},
      {"\"C:\\x\\b.exe\" --single-argument %1", "C:\\x\\b.exe", "\"C:\\x\\b.exe\" \"http://h/\""},
      {"C:\\Program Files\\Browser\\b.exe -nohome", "C:\\Program Files\\Browser\\b.exe",
       "\"C:\\Program Files\\Browser\\b.exe\" \"http://h/\""},
      {"C:\\Progra~1\\b.EXE", "C:\\Progra~1\\b.EXE", "\"C:\\Progra~1\\b.EXE\" \"http://h/\""},
      {"browser %1", "browser", "\"browser\" \"http://h/\""},
      {"  \"C:\\a-b\\c.exe\"  \"-x\" ", "C:\\a-b\\c.exe", "\"C:\\a-b\\c.exe\" \"-x\" \"http://h/\""},
  };
  for (const Case& c : cases) {
    std::optional<Launch> l = browserlaunch(c.command, url);
    ASSERT_TRUE(l) << c.command;
    EXPECT_EQ(l->program, c.program) << c.command;
    EXPECT_EQ(l->commandline, c.line) << c.command;
  }
}

TEST(WebLaunch, NoProgram) {
  for (const char* command : {"", "   ", "\"C:\\Program Files\\b.exe", "\"\" -x"})
    EXPECT_FALSE(browserlaunch(command, "http://h/")) << command;
  EXPECT_FALSE(browserlaunch("b.exe " + std::string(kBrowserCommandMax, 'a'), "http://h/"));
}

TEST(WebLaunch, AddressByCountry) {
  EXPECT_NE(webaddress(33), webaddress(49));
  EXPECT_NE(webaddress(33), webaddress(1));
  EXPECT_EQ(webaddress(-1), webaddress(44));
}

}  // namespace
