// What the shell calls of the extension interface: start-up, shutdown, command lines, the
// fire points of the callback lists and the animation link's notifications and commands.
//
// The extension interface's state (callback lists, extension manager, animation link) is one
// object for the process, as the exported functions that extensions call carry no context of
// their own; the shell starts it once its frame exists.
#pragma once

#include <cstdint>
#include <string_view>


namespace kiv::ext {

class Host;

// Sets up the animation link and runs the start-up search of the extension folders and path.
void startup(Host& shell);
// Each loaded extension's close entry, once, after the message loop.
void shutdown();
// A command line offered to the loaded extensions; true when one took it.
bool command(std::string_view line);
// Whether a loaded extension would take a line beginning so ("xref" for the project browser).
bool iscommand(std::string_view text);
void firememhooks(std::uint16_t address, int kind, int size);
void firecycle(std::uint32_t cycles);
// An event fired: the event callbacks first, the animation link last.
void fireevent(int number);
void firesession(std::string_view name, bool loaded);
void fireload(std::string_view name, int phase);
void firereset();
void fireupdate(int kind);  // 4 the data displays were refreshed, 2 memory edited
// A switch of the run state: the status callbacks come first, the animation link last.
void beforerunstate(bool running);
void afterrunstate(bool running);
// An error about to be shown in a box: true when ExecKivCommand keeps it instead.
bool keeperror(std::string_view text);
// The frame's menu commands of the extension interface; true when the id was one of them.
bool menucommand(int id);
// The go command on a thread of its own, as the export StartTargetCode runs it (nothing while
// the target runs); false before the interface is set up.
bool startgo();

}  // namespace kiv::ext
