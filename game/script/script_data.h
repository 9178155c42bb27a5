#pragma once
#include "foundation/smart_ptr.h"

#include <cstddef>
#include <cstdint>
#include <string>

class cSave;

// One open script file: its lines, the next line to process, the line a loaded game resumes at,
// the return stack of its label calls and its read-text record. Copies share one state; a new
// object has an empty state of its own. Main thread only.
class cScriptData {
public:
    // Calls open at once, of labels within one file and of files each: deeper than any game
    // nests its calls, so passing it is a script calling itself without end. Within what a slot
    // can hold.
    static constexpr size_t kMaxCallDepth = 1000;

    cScriptData();
    ~cScriptData();
    // Defined beside the state: a copy made where the state's type is unknown would instantiate
    // a holder that frees it without running its destructor.
    cScriptData(const cScriptData&);
    cScriptData& operator=(const cScriptData&);

    // Clear, mark the file seen, then read "script/" + fileName whole and bind the read record to
    // the name. False, reported, when the file cannot be read or is empty.
    bool Load(const char* fileName);
    // No file, no lines, empty return stack, lines 0; the read record committed and unbound.
    void Clear();
    // The line at the current index, without advancing. At the end of the file a label call
    // returns to its caller first; false at the end of the file.
    bool ReadLine(std::string& line);
    void Advance();
    // Merges the read run open in this file into the record's map, as a jump would.
    void BreakReadRun();
    // Whether the current line was read in an earlier pass.
    bool IsLineRead() const;
    // The same for the line before the current one: the last line of a message that ends its
    // file.
    bool IsPreviousLineRead() const;
    void SetResumePoint();
    void RestoreResumePoint();
    // The line a loaded game resumes at; "" when it lies outside the file.
    std::string GetResumeLine() const;
    // The index of the line "#" + label (bytes compared exactly), -1 when none.
    int32_t FindLabel(const char* label) const;
    // False, reported, when the label is missing.
    bool Jump(const char* label);
    // Jump, remembering the current line for Return. False, reported, also when kMaxCallDepth
    // label calls are open.
    bool CallLabel(const char* label);
    // Back to the line of the latest label call; false when none is open.
    bool Return();
    // A call that would pass kMaxCallDepth, noted as the fault and reported; false.
    bool ReportCallTooDeep();
    // Skips one line, or one braced block with the blocks nested in it.
    bool SkipBlock();
    // Moves past the next "END" line or the next "CASE" line holding value; braced blocks are
    // skipped whole.
    bool SkipToCase(int value);
    // Moves past the next "END" line.
    bool SkipToEnd();
    // Exchanges the position with a node; loading reads the file again.
    void Serialize(cSave& node, bool loading);
    // The message, with the file name and the line, to the diagnostic trace; false.
    bool ReportError(const char* message);

    const std::string& GetFileName() const;
    int32_t GetLine() const;

    class impl;

private:
    smart_ptr<impl> m_impl;
};
