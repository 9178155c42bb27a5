#pragma once
// A slot file: the header (cSaveInfo: signature, thumbnail, title, date) followed by one save
// tree whose root holds the node "VeskVosk" with one child per participant of the game state.
// Exported and imported slot files have the same form.
class cSave;
class cSaveInfo;
class cStream;

// The root's one child, and its children in the order they are exchanged: saving writes them in
// this order (the tree stores them in byte order of their names) and loading restores them in it.
inline constexpr const char* kSlotGameNode = "VeskVosk";
inline constexpr const char* kSlotSystem = "System";
inline constexpr const char* kSlotSound = "Sound";
inline constexpr const char* kSlotView = "View";
inline constexpr const char* kSlotScript = "Script";
inline constexpr const char* kSlotMsg = "Msg";

// Reads the header into info and the tree into root (which is then loading). False for a file
// without the signature, and for a header or tree that cannot be read whole.
bool ReadSlotFile(cStream& bytes, cSaveInfo& info, cSave& root);

// Whether a game can be restored from a slot's tree without failing half-way: every participant
// has its node, every script file it names exists, and every count it holds is within the
// format's limits and matched by the entries it counts. Reads the game's script files, changes
// nothing.
bool CanRestoreSlot(const cSave& root);
