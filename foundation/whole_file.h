#pragma once

class cBuf;

// Every game file is read whole by its logical name: the name goes through the path map, then
// a loose file of the mapped name in the data folder is read, or else the entry of the mounted
// packs. A loose file that exists but cannot be read, or has 0 bytes, fails the read without the
// packs being asked. A mapped name that begins with separators is looked for in the data folder
// all the same (the join collapses them); one that holds a ".." component is never looked for on
// disk, only in the packs. The buffer receives exactly the file's bytes, not terminated; after a
// failure its contents are not to be used.
bool LoadWholeFile(cBuf& out, const char* name);

// The loose-file-then-pack step of LoadWholeFile; name is not used.
bool LoadMappedFile(cBuf& out, const char* name, const char* mapped);
