#include "foundation/api_ini_file.h"

#include "foundation/str_util.h"
#include "platform/profile.h"

cAPI_IniFile::cAPI_IniFile(const char* path) : path(path ? path : "") {}

void cAPI_IniFile::SetSection(const char* name)
{
    section = name ? name : "";
}

std::string cAPI_IniFile::ReadString(const char* key, const char* fallback) const
{
    return platform::GetPrivateProfileString(section, key ? key : "", fallback ? fallback : "", path);
}

int cAPI_IniFile::ReadInt(const char* key, int fallback) const
{
    return platform::GetPrivateProfileInt(section, key ? key : "", fallback, path);
}

bool cAPI_IniFile::WriteString(const char* key, const char* text)
{
    return platform::WritePrivateProfileString(section, key ? key : "", text ? text : "", path);
}

bool cAPI_IniFile::WriteInt(const char* key, int value)
{
    return WriteString(key, StrFormat("%d", value).c_str());
}
