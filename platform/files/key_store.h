#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The read-only key store that answers the program's registry reads from what Linux knows,
// built on first use and never written:
//   local machine "SYSTEM\CurrentControlSet\Control\Class\<card>": value "Class" = "Display",
//     subkey "0000" with value "DriverDesc" = the adapter's driver and device (one key per DRM
//     card, or a single one naming the window system when no card is reported);
//   local machine "SOFTWARE\Microsoft\Windows\CurrentVersion\Installer\Folders": one empty
//     value per folder that an installed desktop entry starts a program in (engine paths).
// Key and value names match ignoring ASCII case. Texts are CP932; main thread only.
namespace platform {

using KeyHandle = uintptr_t;
inline constexpr KeyHandle kClassesRoot = 0x80000000u;
inline constexpr KeyHandle kCurrentUser = 0x80000001u;
inline constexpr KeyHandle kLocalMachine = 0x80000002u;

// The key at path ('\'-separated) below an open key or a root; 0 when there is none. Every key
// opened must be closed.
KeyHandle OpenKey(KeyHandle parent, std::string_view path);
// False for a handle that is not open (roots are never closed).
bool CloseKey(KeyHandle key);
// A value's stored bytes; a text value ends with its NUL.
bool QueryKeyValue(KeyHandle key, std::string_view name, std::string& bytes);
// The subkey or value name of an index, in the store's order; false past the last one.
bool EnumSubKey(KeyHandle key, uint32_t index, std::string& name);
bool EnumValueName(KeyHandle key, uint32_t index, std::string& name);

// The folders desktop entries start their programs in (the system's bytes), in the order found: the files
// of each folder in byte order of their names; each entry's Path=, else the folder of its
// Exec= program when that is an absolute path. Each folder once. Values are read with the
// format's escapes, and as their bytes stand where a Shift-JIS character's second byte is the
// backslash's; where the readings differ, the one naming a folder that holds the entry's program
// is taken, else one naming a folder, else the format's.
std::vector<std::string> ListInstallerFolders(const std::vector<std::string>& applicationFolders);
// GetUserDataHome()/applications, then each folder of
// $XDG_DATA_DIRS (or /usr/local/share:/usr/share) with /applications.
std::vector<std::string> GetApplicationFolders();

}  // namespace platform
