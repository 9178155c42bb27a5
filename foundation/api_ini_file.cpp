/*
 * Reads and writes one profile file section by section, in one of two ways. Normally each call
 * goes straight through the platform's profile calls on the path. Between Hold and Commit, calls
 * work on an in-memory copy of the file's text instead. Hold loads that text and records whether
 * loading failed, and held writes edit the copy, setting heldFailed when an edit fails. Commit
 * ends the holding, then replaces the file through cAPI_File::Create, so the old file stays unless
 * every write and Close succeed.
 */
#include "foundation/api_ini_file.h"

#include "foundation/api_file.h"
#include "foundation/str_util.h"
#include "platform/files/profile.h"

#include <cstdint>

cAPI_IniFile::cAPI_IniFile(const char* path) : path(path ? path : "") {}

void cAPI_IniFile::SetSection(const char* name)
{
    section = name ? name : "";
}

std::string cAPI_IniFile::ReadString(const char* key, const char* fallback) const
{
    const char* keyText = key ? key : "";
    const char* fallbackText = fallback ? fallback : "";
    if (holding) {
        return platform::ProfileString(held, section, keyText, fallbackText);
    }
    return platform::GetPrivateProfileString(section, keyText, fallbackText, path);
}

int cAPI_IniFile::ReadInt(const char* key, int fallback) const
{
    if (holding) {
        return platform::ProfileInt(held, section, key ? key : "", fallback);
    }
    return platform::GetPrivateProfileInt(section, key ? key : "", fallback, path);
}

bool cAPI_IniFile::WriteString(const char* key, const char* text)
{
    if (!holding) {
        return platform::WritePrivateProfileString(section, key ? key : "", text ? text : "", path);
    }
    if (!platform::SetProfileValue(held, section, key ? key : "", text ? text : "")) {
        heldFailed = true;
        return false;
    }
    return true;
}

bool cAPI_IniFile::WriteInt(const char* key, int value)
{
    return WriteString(key, StrFormat("%d", value).c_str());
}

void cAPI_IniFile::Hold()
{
    holding = true;
    heldFailed = !platform::ReadProfileText(path, held);
}

bool cAPI_IniFile::Commit()
{
    if (!holding) {
        return false;
    }
    holding = false;
    std::string text;
    text.swap(held);
    // The size limit is needed because cAPI_File::Write takes a 32-bit count.
    if (heldFailed || text.size() > UINT32_MAX) {
        return false;
    }
    cAPI_File file;
    return file.Create(path.c_str()) && file.Write(text.data(), static_cast<uint32_t>(text.size())) &&
           file.Close();
}
