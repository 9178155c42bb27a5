#pragma once
#include <cstdlib>
#include <string>

// An environment variable put back as it was when the guard goes: set to its old value, or
// removed when it was not set. The test may change it freely meanwhile.
class EnvironmentVariable {
public:
    // Remembers the variable and leaves it as it is.
    explicit EnvironmentVariable(const char* name) : name(name)
    {
        const char* old = std::getenv(name);
        had = old != nullptr;
        saved = had ? old : "";
    }
    // Remembers the variable, then sets it, or removes it with null.
    EnvironmentVariable(const char* name, const char* value) : EnvironmentVariable(name) { Set(value); }
    ~EnvironmentVariable() { had ? setenv(name, saved.c_str(), 1) : unsetenv(name); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

    void Set(const char* value) const { value ? setenv(name, value, 1) : unsetenv(name); }

private:
    const char* name;
    bool had = false;
    std::string saved;
};
