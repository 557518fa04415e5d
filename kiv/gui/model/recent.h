// What the load dialogs remember: the last loaded file and its directory, the open dialog's
// filter index, and the five most recent program files, all in the settings file; the texts
// of the recent-file menu items; the command line a load runs.
//
// Names are held whole up to the longest path Windows accepts (32,767 characters with the
// "\\?\" prefix); a longer name, from the dialog or read from the settings file, is refused
// rather than cut, since a cut name would name another file. The Windows layer
// (kiv/gui/loading.cpp) runs the dialogs and the menu; nothing here touches a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/shared/profile.h"
#include "kiv/shared/settings.h"

namespace kiv::shell {

inline constexpr std::size_t kLongestPath = 32767;
inline constexpr std::size_t kStartTextMax = 256;  // the "Start From" text

// The recent files of section Files, keys "1" to "5" (kRecentFiles) in order, ending at the first missing
// or empty key (a name longer than kLongestPath ends the list too).
std::vector<std::string> recentfiles(const Profile& p);
// Puts `name` first, drops an equal entry (case counts) and keeps at most four others in
// their order. False, and nothing written, for an empty name or one over kLongestPath.
bool pushrecentfile(Profile& p, std::string_view name);
// The name the recent-file command `id` (CM_RECENTFILE1 to CM_RECENTFILE5) loads; "ERROR.C" for a missing key.
// Unlike the settings table's recentfile, which keeps a name to its 512-character field,
// a name here is held up to the longest Windows path.
std::string recentfileof(const Profile& p, int id);
// "&1 " and the name, for the recent file at `index` (0-based).
std::string recentmenutext(int index, std::string_view name);

// After a load: [Load] File and Directory from the name split at its last ':' or '\'
// (splitchosenpath), Index as one digit.
void rememberload(Profile& p, std::string_view name, int filterindex);
// The open dialog's start: the remembered directory with a '\' added (empty when none), and
// the remembered file name (refused when longer than kLongestPath).
std::string initialdirectory(const Profile& p);
std::string initialfile(const Profile& p);

// The command line of a load; nothing for a name the load command cannot take (empty, too
// long, or holding a line end that would end the command).
std::optional<std::string> loadcommand(std::string_view name);
// The "Start From" text as kept: nothing when empty, cut to kStartTextMax characters.
std::optional<std::string> starttext(std::string_view typed);

}  // namespace kiv::shell
