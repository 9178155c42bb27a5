#pragma once
#include "foundation/expression.h"
#include "foundation/str_util.h"
#include "game/kernel/kernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Stands in for the kernel while it lives: writes down every message, command, choice and
// assignment the interpreter asks for, one text per call, and keeps the variables itself.
// Commands whose word is "fail" fail; saving and loading by slot go to onSave and onLoad, and
// are not expected without them; slot headers are asked for only when emptySlots is set, and
// every slot is empty then; there is a quick save when quickSave is set.
class RecordingKernel final : public cKernel {
public:
    RecordingKernel() { cKernel::InstallForTest(this); }
    ~RecordingKernel() override { cKernel::InstallForTest(nullptr); }

    // "message NAME|BODY|VOICE|read" (or "unread").
    bool Message(const char* name, const char* text, const char* voice, bool read) override
    {
        calls.push_back(StrFormat("message %s|%s|%s|%s", name, text, voice, read ? "read" : "unread"));
        if (onMessage) {
            onMessage();
        }
        return messageResult;
    }
    // "WORD ARGUMENT".
    bool Command(const char* word, const char* argument) override
    {
        calls.push_back(StrFormat("%s %s", word, argument));
        return !StrEqual(word, "fail");
    }
    // "select SPEC: LINE|LINE|..."; answers choice.
    int Select(const std::vector<std::string>& lines, const char* box) override
    {
        std::string text = StrFormat("select %s:", box);
        for (const std::string& line : lines) {
            text += " " + line + "|";
        }
        calls.push_back(text);
        if (onSelect) {
            onSelect();
        }
        return choice;
    }
    // "set NAME=VALUE".
    bool SetValue(const char* name, int value) override
    {
        calls.push_back(StrFormat("set %s=%d", name, value));
        variables[name] = value;
        return true;
    }
    int Evaluate(const char* expression) override
    {
        int value = 0;
        auto lookup = [this](const char* name, int& found) {
            auto it = variables.find(name);
            if (it == variables.end()) {
                return false;
            }
            found = it->second;
            return true;
        };
        return EvalExpression(value, expression, lookup) ? value : 0;
    }
    void MarkSeen(const char* fileName) override { seen.emplace_back(fileName); }

    bool Save(int slot) override { return onSave ? onSave(slot) : Unexpected(); }
    bool Load(int slot) override { return onLoad ? onLoad(slot) : Unexpected(); }
    bool SaveToFile(const char*) override { return Unexpected(); }
    bool LoadFromFile(const char*) override { return Unexpected(); }
    bool GetSaveInfo(cSaveInfo&, int) override { return emptySlots ? false : Unexpected(); }
    bool HasQuickSave() override { return quickSave; }
    int GetLatestSlot() override { return emptySlots ? -1 : Unexpected(); }

    std::vector<std::string> calls;
    std::vector<std::string> seen;
    std::map<std::string, int> variables;
    int choice = 0;
    bool messageResult = true;
    bool quickSave = false;
    bool emptySlots = false;
    std::function<void()> onMessage;
    std::function<void()> onSelect;
    std::function<bool(int)> onSave;
    std::function<bool(int)> onLoad;

private:
    static bool Unexpected()
    {
        ADD_FAILURE() << "the interpreter asked the kernel to save or load";
        return false;
    }
};
