// The extension manager against modules of test functions: which DLLs a probe lists or loads,
// the folders and path searched, path limits, a refused InitExtension, command dispatch and
// closing.
#include "kiv/ext/model/manager.h"

#include <gtest/gtest.h>

#include "fakemodules.h"

namespace kiv::ext {
namespace {

using test::calllog;
using test::fn;

// Runs an Extensions manager against a fake host whose modules are maps from entry name to test
// function, so no real DLL is needed. A test fills host.modules and host.folders, calls a search,
// load or dispatch, then compares the manager's lists with what the host recorded. The entry
// functions get no context argument, so they report through the shared calllog() and reach the
// callback lists through this pointer. SetUp must clear that log and set this pointer before a
// test loads anything.
Callbacks* lists = nullptr;

int KIVCALL checkyes(const char* processor, int type) {
  calllog().push_back("check " + std::string(processor) + " " + std::to_string(type));
  return 1;
}
int KIVCALL checkno(const char*, int) { return 0; }
const char* KIVCALL description() { return "Port viewer"; }
const char* KIVCALL help() { return "Shows the ports"; }
const char* KIVCALL nothing() { return nullptr; }
const char* KIVCALL version() { return "1.2"; }
const char* KIVCALL memname() { return "mem"; }
int KIVCALL onrequest() { return 0; }
// The value is 5: the load-at-start bit 4 with another bit set, so a manager that compared the
// whole value with 4 would fail the tests that use it.
int KIVCALL atstart() { return 4 | 1; }
int KIVCALL initok(void*, void*, void*) { return calllog().push_back("init"), 1; }
void KIVCALL status(std::uint32_t) {}
// Registers one plain and one cycle callback before refusing with 0, which leaves the manager two
// nodes to remove.
int KIVCALL initrefuses(void*, void*, void*) {
  lists->registerplain(Plain::status, fn(status));
  lists->registercb(reinterpret_cast<CycleFunction>(status));
  return 0;
}
void KIVCALL callfirst(const char* line) { calllog().push_back("first " + std::string(line)); }
void KIVCALL callsecond(const char* line) { calllog().push_back("second " + std::string(line)); }
void KIVCALL closefirst() { calllog().push_back("close first"); }
void KIVCALL closesecond() { calllog().push_back("close second"); }

using Entries = std::map<std::string, AnyFunction>;

// The smallest set of entries the tests expect a probe to list; its load type of 0 keeps it from
// being loaded at once.
Entries plain() {
  return {{"InitExtension", fn(initok)},          {"CheckExtension", fn(checkyes)},
          {"GetExtensionDescription", fn(description)}, {"GetExtensionHelp", fn(help)},
          {"GetExtensionLoadType", fn(onrequest)}};
}
// Works on its own copy of the map, so calls can be nested; a null function removes the entry
// instead of setting it.
Entries with(Entries e, const std::string& name, AnyFunction f) {
  if (f) e[name] = f;
  else e.erase(name);
  return e;
}

// Logs how many callback nodes are left when a module goes.
class Host : public test::FakeExtensionHost {
 public:
  // Must be set before the first unload, which dereferences it without a check.
  Callbacks* watch = nullptr;
  void unload(void* module) override {
    // The base helper has to run first: it writes the log entry that the next line extends with
    // the node count.
    unloadmodule(module);
    log.back() += " nodes " + std::to_string(watch->nodecount());
  }
};

constexpr const char* kProgram = "C:\\kiv\\kiv.exe";

class ManagerTest : public ::testing::Test {
 protected:
  // ext is constructed from host and cb, so both must stay declared above it; they are then also
  // destroyed after it.
  Callbacks cb;
  Host host;
  Extensions ext{host, cb};
  void SetUp() override {
    calllog().clear();
    lists = &cb;
    host.watch = &cb;
    ext.programpath = kProgram;
  }
  // Makes a module loadable but puts it in no folder; a search finds it only if host.folders names
  // it too.
  void dll(const std::string& path, Entries entries) { host.modules[path].entries = std::move(entries); }
  std::vector<std::string> availablepaths() {
    std::vector<std::string> paths;
    for (const auto& r : ext.available()) paths.push_back(r->path);
    return paths;
  }
};

// No folder has any content here, so only the patterns and the status texts are under test.
TEST_F(ManagerTest, TheStartupSearchWalksTheEightFoldersThenThePath) {
  ext.extenpath = "D:\\more";
  ext.searchatstart();
  EXPECT_EQ(host.listed,
            (std::vector<std::string>{"C:\\kiv\\IOREGS\\*.DLL", "C:\\kiv\\INTERRUPTS\\*.DLL", "C:\\kiv\\ANALYZER\\*.DLL",
                                      "C:\\kiv\\AUTOLOAD\\*.DLL", "C:\\kiv\\EXTENSIONS\\*.DLL", "C:\\kiv\\GRAPHICS\\*.DLL",
                                      "C:\\kiv\\KERNELS\\*.DLL", "C:\\kiv\\PANELS\\*.DLL", "D:\\more\\*.DLL"}));
  EXPECT_EQ(host.statuses.front(), "Searching IOREGS");
  // The status before last belongs to the last path folder and shows the whole pattern, where a
  // built-in folder shows just its name.
  EXPECT_EQ(host.statuses[host.statuses.size() - 2], "Searching D:\\more\\*.DLL");
  EXPECT_EQ(host.statuses.back(), " Command");
}

struct ProbeCase {
  const char* name;
  Entries entries;
  bool listed;
};

// Each failing case changes one entry of the complete set, so a wrong result points at that entry.
TEST_F(ManagerTest, AProbeListsOnlyADllWithEveryRequiredEntryThatAcceptsTheTarget) {
  const ProbeCase cases[] = {
      {"complete", plain(), true},
      {"no InitExtension", with(plain(), "InitExtension", nullptr), false},
      {"no CheckExtension", with(plain(), "CheckExtension", nullptr), false},
      {"no GetExtensionHelp", with(plain(), "GetExtensionHelp", nullptr), false},
      {"no GetExtensionLoadType", with(plain(), "GetExtensionLoadType", nullptr), false},
      {"CheckExtension says no", with(plain(), "CheckExtension", fn(checkno)), false},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host and manager for each case keep the lists and the live count from carrying over;
    // only the callback lists are shared.
    Host h;
    h.watch = &cb;
    Extensions e{h, cb};
    e.programpath = kProgram;
    h.modules["C:\\kiv\\PANELS\\a.dll"].entries = c.entries;
    // missing.dll has no module behind it, so every case also covers a listed file that cannot be
    // loaded.
    h.folders["C:\\kiv\\PANELS\\*.DLL"] = {"a.dll", "missing.dll"};
    e.searchfolder("PANELS");
    EXPECT_EQ(e.available().size(), c.listed ? 1u : 0u);
    EXPECT_EQ(h.live, 0);  // the probe unloads what it loaded
    EXPECT_TRUE(e.loaded().empty());
  }
}

TEST_F(ManagerTest, AProbeCopiesTheTextsAndTheIcon) {
  dll("C:\\kiv\\IOREGS\\a.dll",
      with(with(with(plain(), "GetExtensionVersion", fn(version)), "GetCommandName", fn(memname)),
           "GetCommandOptions", fn(nothing)));
  host.modules["C:\\kiv\\IOREGS\\a.dll"].icon = {1, 2, 3};
  host.folders["C:\\kiv\\IOREGS\\*.DLL"] = {"a.dll"};
  ext.searchfolder("IOREGS");
  ASSERT_EQ(ext.available().size(), 1u);
  const ExtensionRecord& r = *ext.available()[0];
  EXPECT_EQ(r.path, "C:\\kiv\\IOREGS\\a.dll");
  EXPECT_FALSE(r.onpath);
  EXPECT_EQ(r.description, "Port viewer");
  EXPECT_EQ(r.help, "Shows the ports");
  EXPECT_EQ(r.version, "1.2");
  EXPECT_EQ(r.commandname, "mem");
  // An entry that returns null leaves the text unset, just as a missing entry may.
  EXPECT_FALSE(r.commandoptions);
  EXPECT_EQ(r.icon, (std::vector<unsigned char>{1, 2, 3}));
  // One check and no "init": a probe asks whether the target suits the DLL but does not initialise
  // it.
  EXPECT_EQ(calllog(), (std::vector<std::string>{"check 68HC05 1"}));
}

TEST_F(ManagerTest, ALoadAtStartExtensionIsLoadedAndNotListed) {
  dll("C:\\kiv\\AUTOLOAD\\auto.dll", with(plain(), "GetExtensionLoadType", fn(atstart)));
  dll("C:\\kiv\\AUTOLOAD\\b.dll", plain());
  dll("C:\\kiv\\AUTOLOAD\\c.dll", plain());
  host.folders["C:\\kiv\\AUTOLOAD\\*.DLL"] = {"b.dll", "auto.dll", "c.dll"};
  ext.searchfolder("AUTOLOAD");
  // New records go to the front, so b.dll, found before c.dll, ends up behind it.
  EXPECT_EQ(availablepaths(), (std::vector<std::string>{"C:\\kiv\\AUTOLOAD\\c.dll", "C:\\kiv\\AUTOLOAD\\b.dll"}));
  ASSERT_EQ(ext.loaded().size(), 1u);
  EXPECT_TRUE(ext.loaded()[0]->atstart);
  // searchfolder writes no "Searching" text of its own; these two statuses come from loading
  // auto.dll.
  EXPECT_EQ(host.statuses, (std::vector<std::string>{"Loading: auto.dll", "Command"}));
  EXPECT_EQ(host.live, 1);  // the loaded extension stays
}

TEST_F(ManagerTest, ThePathListsADirectoryOnceAsWrittenButLoadsAtStartExtensionsAgain) {
  dll("D:\\x\\a.dll", plain());
  dll("D:\\x\\auto.dll", with(plain(), "GetExtensionLoadType", fn(atstart)));
  dll("D:\\X\\a.dll", plain());
  host.folders["D:\\x\\*.DLL"] = {"a.dll", "auto.dll"};
  host.folders["D:\\X\\*.DLL"] = {"a.dll"};
  // Three elements: a folder, the same folder with a trailing backslash, which must not be doubled
  // in the pattern, and the folder in another letter case.
  ext.extenpath = "D:\\x|D:\\x\\|D:\\X";
  ext.searchpath();
  EXPECT_EQ(host.listed, (std::vector<std::string>{"D:\\x\\*.DLL", "D:\\x\\*.DLL", "D:\\X\\*.DLL"}));
  // The second search of D:\x adds no second record for a.dll, while D:\X counts as a different
  // folder because the spelling differs.
  EXPECT_EQ(availablepaths(), (std::vector<std::string>{"D:\\X\\a.dll", "D:\\x\\a.dll"}));
  EXPECT_TRUE(ext.available()[0]->onpath);
  // auto.dll was found by both searches of D:\x and loaded each time.
  EXPECT_EQ(ext.loaded().size(), 2u);
}

TEST_F(ManagerTest, APathThatDoesNotFitTheBufferIsRefusedNotCut) {
  // "\*.DLL" is 6 characters: a folder of 253 gives a pattern of 259, the longest that fits.
  std::string fits = "D:\\" + std::string(250, 'f');
  // One character more gives a pattern of 254 + 6 = 260, so this folder must not even reach the
  // host's listing.
  std::string toolong = fits + "g";
  host.folders[fits + "\\*.DLL"] = {"a.dll", "abcd.dll"};
  dll(fits + "\\a.dll", plain());     // full path of 259 characters
  dll(fits + "\\abcd.dll", plain());  // 262: refused
  ext.extenpath = fits + "|" + toolong;
  ext.searchpath();
  EXPECT_EQ(host.listed, (std::vector<std::string>{fits + "\\*.DLL"}));
  EXPECT_EQ(availablepaths(), (std::vector<std::string>{fits + "\\a.dll"}));
  // The module exists, so the refusal comes from the length: a direct load keeps the same limit as
  // a search.
  EXPECT_FALSE(ext.loadextension(std::make_shared<ExtensionRecord>(), fits + "\\abcd.dll", false));
}

TEST_F(ManagerTest, ARefusedExtensionLosesItsCallbacksBeforeItsModuleGoes) {
  dll("C:\\kiv\\PANELS\\r.dll", with(plain(), "InitExtension", fn(initrefuses)));
  host.folders["C:\\kiv\\PANELS\\*.DLL"] = {"r.dll"};
  ext.searchfolder("PANELS");
  ASSERT_EQ(ext.available().size(), 1u);
  // This is the same function the extension registers, so cleaning up by function pointer alone
  // would remove the program's node too.
  cb.registerplain(Plain::status, fn(status));  // the program's own stays
  // Drops the load and unload of the probe, leaving those of the real load.
  host.log.clear();
  EXPECT_FALSE(ext.loadextension(ext.available()[0], ext.available()[0]->path, false));
  // The count is taken at the unload: 1 own node plus 2 from the extension, less the 2 removed.
  // Callbacks removed only afterwards would show as "nodes 3".
  EXPECT_EQ(host.log, (std::vector<std::string>{"load C:\\kiv\\PANELS\\r.dll", "unload C:\\kiv\\PANELS\\r.dll nodes 1"}));
  EXPECT_TRUE(ext.loaded().empty());
  EXPECT_EQ(ext.available().size(), 1u);
  EXPECT_FALSE(ext.loadextension(std::make_shared<ExtensionRecord>(), "C:\\nowhere.dll", false));
}

TEST_F(ManagerTest, CommandLinesGoToTheNewestExtensionWhoseNameIsAPrefix) {
  auto first = std::make_shared<ExtensionRecord>();
  // No probe filled these records, so the command names that dispatch compares are set by hand.
  first->commandname = "mem";
  auto second = std::make_shared<ExtensionRecord>();
  second->commandname = "mem";
  auto silent = std::make_shared<ExtensionRecord>();
  silent->commandname = "x";
  dll("a.dll", with(with(plain(), "CallExtension", fn(callfirst)), "CloseExtension", fn(closefirst)));
  dll("b.dll", with(with(plain(), "CallExtension", fn(callsecond)), "CloseExtension", fn(closesecond)));
  dll("c.dll", plain());
  ASSERT_TRUE(ext.loadextension(first, "a.dll", false));
  // The name need not be a whole word: "mem" matches "memory 1". Letter case counts, and a line
  // shorter than the name does not match, as the refusals below show.
  EXPECT_TRUE(ext.dispatch("memory 1"));
  ASSERT_TRUE(ext.loadextension(second, "b.dll", false));
  ASSERT_TRUE(ext.loadextension(silent, "c.dll", false));
  EXPECT_TRUE(ext.dispatch("mem 2"));
  EXPECT_TRUE(ext.dispatch("xref"));  // taken without a CallExtension entry
  EXPECT_FALSE(ext.dispatch("Mem 3"));
  EXPECT_FALSE(ext.dispatch("me"));
  EXPECT_TRUE(ext.iscommand("xref"));
  EXPECT_FALSE(ext.iscommand("go"));
  EXPECT_EQ(calllog(), (std::vector<std::string>{"init", "first memory 1", "init", "init", "second mem 2"}));
  // The newest extension comes first, so index 0 is silent, 1 is second and 2 is first. Each keeps
  // the lines it took, even without an entry to pass them to.
  EXPECT_EQ(ext.loaded()[2]->calls, (std::vector<std::string>{"memory 1"}));
  EXPECT_EQ(ext.loaded()[0]->calls, (std::vector<std::string>{"xref"}));

  calllog().clear();
  ext.closeextension(ext.loaded()[1].get());  // the second: its close entry runs, the module stays
  EXPECT_TRUE(ext.dispatch("mem 4"));
  ext.closeall();
  // After the close, "mem 4" falls through to the older extension, and closeall does not run the
  // second's close entry again.
  EXPECT_EQ(calllog(), (std::vector<std::string>{"close second", "first mem 4", "close first"}));
  EXPECT_EQ(host.live, 3);
}

}  // namespace
}  // namespace kiv::ext
