#pragma once
// The kernel's one object; included only by its sources and their tests. The sources:
// kernel.cpp (command routing, messages, choices, values, seen marks) and kernel_save.cpp (slots
// and slot files).
#include "game/kernel/kernel.h"

#include <string>

class cSave;

class cKernel::impl : public cKernel {
public:
    bool Command(const char* word, const char* argument) override;
    bool Message(const char* name, const char* text, const char* voice, bool read) override;
    int Select(const std::vector<std::string>& lines, const char* box) override;
    bool SetValue(const char* name, int value) override;
    int Evaluate(const char* expression) override;
    void MarkSeen(const char* fileName) override;

    bool Save(int slot) override;
    bool Load(int slot) override;
    bool SaveToFile(const char* path) override;
    bool LoadFromFile(const char* path) override;
    bool GetSaveInfo(cSaveInfo& info, int slot) override;
    bool HasQuickSave() override;
    int GetLatestSlot() override;

    // The slot's file in the save folder: "quick%d.sav" with |slot| for a negative slot, else
    // "save%03d.sav".
    static std::string SaveFileName(int slot);
    // Exchanges every participant's state with the slot's "VeskVosk" node, in the order saving
    // writes them and loading restores them.
    static void ExchangeSections(cSave& node);
};
