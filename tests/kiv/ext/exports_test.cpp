// KIV.EXE's export list (kiv.def, from which the program's exports and the extensions' import
// library are made) against the functions that extensions are promised, grouped by the part
// of the program that owns them: each promised name is exported, and nothing else is.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Compared as a set, so the order and the groups serve only the reader. A function added to or
// taken out of kiv.def must be changed here too, or the test below fails in one direction or the
// other.
const char* const kPromised[] = {
    // the callback lists
    "RegisterCBFunction", "RegisterCBParamFunction", "UnRegisterCBFunction", "RegisterMemHook", "UnRegisterMemHook",
    "RegisterEventFunction", "RegisterLoadFunction", "RegisterResetFunction", "RegisterSessionFunction",
    "RegisterStatusFunction", "RegisterUpdateFunction", "UnRegisterEventFunction", "UnRegisterLoadFunction",
    "UnRegisterResetFunction", "UnRegisterSessionFunction", "UnRegisterStatusFunction", "UnRegisterUpdateFunction",
    // debug information
    "AnalyzeString", "CheckDebugSymbol", "GetDebugSymbol", "GetLineDebugSymbol", "GetStartDebugSymbol", "GetDebugList",
    "GetFileChain", "GetFileInfo", "GetFunctionInfo", "GetGlobalVariable", "GetVariableDescription", "GetVariableSize",
    "GetXrefsFlag", "GetCurrentStack", "GetTargetFileName", "GetSourceSelection", "GetFileList", "GetFunctionList",
    "GetVarList", "GetSizedVarList", "GetFileVariables", "GetFunctionArgs", "GetFunctionDescription",
    "GetFileLineRange", "GetFunctionStartAddress", "GetFunctionAddressRange", "GetFunctionLineRange",
    "GetLabelAddress", "GetLineAddress", "GetVarAddress", "GetVarInformation", "GetEnumValue",
    // control and target
    "ExecKivCommand", "StoreCommandError", "AddEventByCommand", "CheckEvent", "IsTargetRunning", "ExecTargetCode",
    "StartTargetCode", "AnimateTargetCode", "StepCode", "StepTargetCode", "CheckForStop", "GetStopFlag", "SetStopFlag",
    "StopExecution", "NotifyBkptChanged", "SetChronology", "GetCycleCount", "RaiseInterrupt", "LoadTargetFile",
    "ReadByte", "WriteByte", "ReadWord", "WriteWord", "ReadLong", "WriteLong", "ReadMemory", "WriteMemory",
    "GetRegisterList", "GetRegisterCode", "GetRegisterSize", "GetNamedRegisterSize", "ReadRegister",
    "ReadNamedRegister", "ReadSavedRegister", "ReadSavedNamedRegister", "ReadPC", "ReadSavedPC", "WriteRegister",
    "WriteNamedRegister", "WritePC", "GetRegistersBlockSize", "SaveRegisters", "RestoreRegisters",
    "GetTargetProcessor", "GetTargetAddressSize", "GetTargetIntSize", "GetExecutionType", "GetSectionCount",
    "GetSectionInfo", "Disassemble", "EditKivPath", "GetKivPath", "SetKivPath", "AppendToPath", "AddPath",
    "PrependToPath", "GetKivDir", "GetKivInstallDir",
    // menus and windows
    "AllocateMenuIDs", "AllocateMessageIDs", "GetMenuInsertPos", "GetExtensionsMenuInsertPos", "GetMenuPosition",
    "GetFileMenuPosition", "GetEventsMenuPosition", "GetBrowseMenuPosition", "GetDebugMenuPosition",
    "GetSetupMenuPosition", "GetTargetMenuPosition", "GetShowMenuPosition", "GetWindowsMenuPosition",
    "GetExtensionsMenuPosition", "GetHelpMenuPosition", "GetFunctionPopupMenu", "GetVariablePopupMenu",
    "GetINIFileName", "GetKivFontObject", "GetKivTextColor", "GetKivTabWidth", "GetKivColor", "SelectSourceFile",
    "SelectSourceFunction", "AddButtonToBar", "GetKivMainWindow", "GetKivMDIWindow", "GetKivBtnBarWindow",
    "SetKivWindow", "SetKivSubWindow", "SetAssemblerWindow", "SetRegistersWindow", "SetStackWindow",
    "GetKivWindowsStyle", "SetKivWindowsStyle", "AssemblerDisplay", "CommandDisplay", "RegistersDisplay",
    "StackDisplay", "ApplicationTreeDisplay", "BrowseFile", "CreateSourceBrowser", "BrowseFunction",
    "CreateFileBrowser", "CreateFunctionBrowser", "CreateMemoryCodeBrowser", "CreateMemoryDataBrowser",
    "DeleteFileBrowser", "DeleteFunctionBrowser", "DeleteSourceBrowser", "DeleteMemoryBrowser",
    "UpdateCodeMemoryWindows", "UpdateDataMemoryWindows",
    // the command core, expressions, values, events and source lines
    "docmd", "xexpr", "xfree", "Expression", "putresult", "rmevent", "GetLastBkptNum", "GetLineMatch", "GetSrcLine",
    // the shell: status bar, capture, message dialog, keys, cursors, printing
    "LeftStatus", "MiddleStatus", "RightStatus", "WinStatGauge", "WinStatGaugeAdd", "WinitFakeIo", "WinSetFakeIo",
    "WinStopFakeIo", "MyMultMessShow", "FunctionKey", "CursorStd", "CursorWait", "GetExecName", "MDIUpdate",
    "KivPrintFile",
    // memory windows, interrupt list, the dump dialogs' hook
    "KivCodeMemUpdate", "KivDataMemUpdate", "LoadInterrupts", "ShowInterrupts", "MemHookProc",
};

// The names after EXPORTS, without ordinals; ';' starts a comment.
std::set<std::string> exported() {
  // The path comes from the build as a macro. If the file cannot be opened, the loop never runs
  // and the result is an empty set, which the test checks for first.
  std::ifstream def(KIV_DEF_FILE);
  std::set<std::string> names;
  // Set once and never cleared: from the EXPORTS line to the end of the file, the first word of
  // each line counts as a name, so a further section after the exports would have its keyword
  // taken for one.
  bool exports = false;
  for (std::string line; std::getline(def, line);) {
    // Without a ';' find gives npos and substr keeps the whole line. A line that is all comment
    // becomes empty and is skipped below.
    line = line.substr(0, line.find(';'));
    std::istringstream words(line);
    std::string word;
    // Only the first word is read, which is what drops the ordinals: "docmd @12" gives "docmd".
    // Leading blanks and a carriage return at the end are whitespace to the stream, so indentation
    // and line ends do not matter.
    if (!(words >> word)) continue;
    // The rest of this line is not looked at, so a name standing beside EXPORTS would be missed;
    // names have to start on the next line.
    if (word == "EXPORTS") {
      exports = true;
    } else if (exports) {
      // A name that kiv.def lists twice is merged here without notice; only doubles in kPromised
      // are reported.
      names.insert(word);
    }
  }
  return names;
}

// Turns both lists into sets and looks up each name of one in the other, so a missing export and
// an unpromised one are told apart. The comparison is exact, including upper and lower case.
TEST(Exports, EveryPromisedFunctionAndNoOther) {
  std::set<std::string> names = exported();
  // Ends the test here, since with no names read every promised function would be reported as
  // missing and hide the real cause, the file named in the message.
  ASSERT_FALSE(names.empty()) << KIV_DEF_FILE;
  std::set<std::string> promised(std::begin(kPromised), std::end(kPromised));
  // The set drops repeated names, so it is smaller than the array as soon as one is listed twice:
  // an array of 5 with one double gives a set of 4.
  EXPECT_EQ(promised.size(), std::size(kPromised)) << "a name is listed twice";
  // EXPECT rather than ASSERT in both loops, so one run names all the differences instead of
  // stopping at the first.
  for (const std::string& name : promised) EXPECT_TRUE(names.count(name)) << name << " is not exported";
  for (const std::string& name : names) EXPECT_TRUE(promised.count(name)) << name << " is exported unpromised";
}

}  // namespace
